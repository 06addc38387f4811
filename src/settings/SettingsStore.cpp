#include "settings/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <variant>
#include <vector>

namespace {
constexpr int32_t kNoBound = std::numeric_limits<int32_t>::max();

// The radio groups of the information window, each held as the number of its checked
// button (0: none).
enum class RadioGroup { WorldTimeStart, Units };

int radioValue(const ClockOptions& o, RadioGroup group) {
    return group == RadioGroup::WorldTimeStart ? o.WorldTimeStart : static_cast<int>(o.Units);
}
void setRadioValue(ClockOptions& o, RadioGroup group, int button) {
    if (group == RadioGroup::WorldTimeStart)
        o.WorldTimeStart = button;
    else
        o.Units = static_cast<Units>(button);
}

// What a stored value keeps; its kind says how it is written, read and applied.

// REG_SZ. Missing: empty; of another type: `wrongType`.
struct Text {
    QString ClockOptions::*field;
    const char* wrongType;
};
// REG_DWORD, written at least `savedAtLeast`, read at most `readAtMost`.
struct Number {
    int32_t ClockOptions::*field;
    int32_t fallback;
    int32_t savedAtLeast = -kNoBound - 1;
    int32_t readAtMost = kNoBound;
};
// REG_DWORD 0 or 1.
struct Flag {
    bool ClockOptions::*field;
    bool fallback;
};
// REG_DWORD: the position of the checked item in the group's submenu, not written when none
// is checked. A number that names no item counts as missing. `heldApart`: read into the
// load's result rather than the options (the level is applied after the stored skin's
// Defs.ini, which may choose one of its own).
struct GroupNumber {
    OptionGroup group;
    int fallback;
    int StoredSettings::*heldApart = nullptr;
};
// REG_DWORD 0 or 1: whether the group holds this button. Each missing button counts as
// checked, so the last one wins; a button stored unchecked clears only itself.
struct RadioButton {
    RadioGroup group;
    int button;
};
// REG_BINARY OLE date. Missing or damaged: the load's "now".
struct Date {
    LocalDateTime ClockOptions::*field;
};
// REG_SZ, the skin by name: written from the options when not empty, read into the load's
// result; of another type it reads as "Default".
struct SkinName {};
// REG_DWORD: the check mark of a top-level menu entry, which only a toggle has. Read back,
// it wins over the toggle's option.
struct TopLevelCheck {
    int index;
};
// REG_DWORD window coordinate. The positions are read in order and stop at the first one
// missing; one is written when its partner is known too, or always (0 when unknown).
struct Position {
    std::optional<int> WindowPositions::*coordinate;
    std::optional<int> WindowPositions::*partner;
    bool alwaysSaved;
};

struct StoredValue {
    QString name;
    std::variant<Text, Number, Flag, GroupNumber, RadioButton, Date, SkinName, TopLevelCheck, Position> kind;
};

// Any count from 7 on means the same (the notice is no longer shown); the cap leaves room
// for a lifetime of clicks without overflowing.
constexpr int32_t kMaxMousePhobiaClicks = 1000000;

// Window positions beyond what a window system can place (X11 takes 16-bit coordinates) are
// taken as that limit, so that no arithmetic on them overflows; keeping the clock on the
// screen then brings it back.
constexpr int kMaxPosition = 32767;

// Every stored value once, in the order of a save.
const std::vector<StoredValue>& storedValues() {
    static const std::vector<StoredValue> table = [] {
        using O = ClockOptions;
        using W = WindowPositions;
        auto name = [](const char* n) { return QString::fromLatin1(n); };
        std::vector<StoredValue> t{
            {name("Language"), Text{.field = &O::LanguageName, .wrongType = "__LANG__"}},
            {name("LanguageI"), Number{.field = &O::LanguageIndex, .fallback = 0, .savedAtLeast = 0}},
            {name("Transparency"), GroupNumber{.group = OptionGroup::Transparency,
                                               .fallback = 0,
                                               .heldApart = &StoredSettings::transparencyLevel}},
            {name("Zoom"), GroupNumber{.group = OptionGroup::Zoom, .fallback = 2}},
            {name("Clocks"), GroupNumber{.group = OptionGroup::Clocks, .fallback = 1}},
            {name("Marks"), GroupNumber{.group = OptionGroup::Marks, .fallback = 0}},
            {name("Sounds"), GroupNumber{.group = OptionGroup::Sounds, .fallback = 0}},
            {name("MousePhobia"),
             Number{.field = &O::MousePhobiaClicks, .fallback = 1, .readAtMost = kMaxMousePhobiaClicks}},
            {name("Labels"), Flag{.field = &O::Labels, .fallback = true}},
            {name("Direction"), Flag{.field = &O::ReverseDirection, .fallback = false}},
            {name("InfoSet"), Flag{.field = &O::InformationSettings, .fallback = true}},
        };
        for (int i = 1; i <= 16; ++i)
            t.push_back({QStringLiteral("rb%1").arg(i), RadioButton{RadioGroup::WorldTimeStart, i}});
        t.push_back({name("cdo"), Flag{.field = &O::DateOnly, .fallback = true}});
        t.push_back({name("RadioButton1"), RadioButton{RadioGroup::Units, static_cast<int>(Units::Metric)}});
        t.push_back({name("RadioButton2"), RadioButton{RadioGroup::Units, static_cast<int>(Units::BritishAmerican)}});
        t.push_back({name("DTPicker1"), Date{&O::Birthday}});
        t.push_back({name("DTPicker2"), Date{&O::LastPeriod}});
        t.push_back({name("DTPicker3"), Date{&O::PeriodBeforeLast}});
        t.push_back({name("ArowsColor"), GroupNumber{.group = OptionGroup::Arrows, .fallback = 0}});
        t.push_back({name("Skin"), SkinName{}});
        for (int i = 0; i < kTopLevelItemCount; ++i) t.push_back({QStringLiteral("Main%1").arg(i), TopLevelCheck{i}});
        t.push_back({name("Top"), Position{&W::clockTop, &W::clockLeft, true}});
        t.push_back({name("Left"), Position{&W::clockLeft, &W::clockTop, true}});
        t.push_back({name("Top3"), Position{&W::infoTop, &W::infoLeft, false}});
        t.push_back({name("Left3"), Position{&W::infoLeft, &W::infoTop, false}});
        return t;
    }();
    return table;
}

const MenuEntry& topLevelEntry(int index) { return optionMenuLayout()[static_cast<size_t>(index)]; }

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// clang 14 deduces no aggregate's arguments by itself (the fuzz build).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

QByteArray encodeOleDate(const LocalDateTime& t) {
    const double d = t.toOleDate();
    uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

std::optional<LocalDateTime> decodeOleDate(const QByteArray& bytes) {
    if (bytes.size() != 8) return std::nullopt;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    double d = 0;
    std::memcpy(&d, &bits, 8);
    if (!std::isfinite(d)) return std::nullopt;
    // Far past either end it is the nearest date a field can show, not some other date.
    d = std::clamp(d, LocalDateTime::earliest().toOleDate(), LocalDateTime::latest().toOleDate());
    const LocalDateTime t = LocalDateTime::fromOleDate(d);
    if (!t.isValid()) return std::nullopt;
    return t.clamped();
}

bool saveStoredSettings(IRegistryStore& store, const ClockOptions& o, const WindowPositions& p) {
    if (!store.open()) return false;
    for (const StoredValue& v : storedValues()) {
        const QString& name = v.name;
        std::visit(Overloaded{
                       [&](const Text& k) { store.writeString(name, o.*k.field); },
                       [&](const Number& k) { store.writeInteger(name, std::max(k.savedAtLeast, o.*k.field)); },
                       [&](const Flag& k) { store.writeInteger(name, o.*k.field ? 1 : 0); },
                       [&](const GroupNumber& k) {
                           if (const int n = groupValue(o, k.group); n >= 0) store.writeInteger(name, n);
                       },
                       [&](const RadioButton& k) {
                           store.writeInteger(name, radioValue(o, k.group) == k.button ? 1 : 0);
                       },
                       [&](const Date& k) { store.writeBinary(name, encodeOleDate(o.*k.field)); },
                       [&](const SkinName&) {
                           if (!o.Skin.isEmpty()) store.writeString(name, o.Skin);
                       },
                       [&](const TopLevelCheck& k) {
                           const MenuEntry& e = topLevelEntry(k.index);
                           store.writeInteger(name, e.kind == MenuKind::Toggle && flagValue(o, e.flag) ? 1 : 0);
                       },
                       [&](const Position& k) {
                           if (p.*k.coordinate && p.*k.partner)
                               store.writeInteger(name, *(p.*k.coordinate));
                           else if (k.alwaysSaved)
                               store.writeInteger(name, (p.*k.coordinate).value_or(0));
                       },
                   },
                   v.kind);
    }
    return store.close();
}

StoredSettings loadStoredSettings(IRegistryStore& store, const ClockOptions& current, const LocalDateTime& now) {
    StoredSettings s;
    ClockOptions& o = s.options;
    o = current;
    store.open();
    bool positionsEnded = false;
    for (const StoredValue& v : storedValues()) {
        const QString& name = v.name;
        const auto integer = store.readInteger(name);
        std::visit(Overloaded{
                       [&](const Text& k) {
                           switch (store.typeOf(name)) {
                               case IRegistryStore::Type::String: o.*k.field = *store.readString(name); break;
                               case IRegistryStore::Type::Missing: (o.*k.field).clear(); break;
                               default: o.*k.field = QString::fromLatin1(k.wrongType); break;
                           }
                       },
                       [&](const Number& k) { o.*k.field = std::min(integer.value_or(k.fallback), k.readAtMost); },
                       [&](const Flag& k) { o.*k.field = integer.value_or(k.fallback ? 1 : 0) != 0; },
                       [&](const GroupNumber& k) {
                           const int n = integer && isGroupItem(k.group, *integer) ? *integer : k.fallback;
                           if (k.heldApart)
                               s.*k.heldApart = n;
                           else
                               setGroupValue(o, k.group, n);
                       },
                       [&](const RadioButton& k) {
                           if (integer.value_or(1) != 0)
                               setRadioValue(o, k.group, k.button);
                           else if (radioValue(o, k.group) == k.button)
                               setRadioValue(o, k.group, 0);
                       },
                       [&](const Date& k) {
                           const auto bytes = store.readBinary(name);
                           o.*k.field = (bytes ? decodeOleDate(*bytes) : std::nullopt).value_or(now);
                       },
                       [&](const SkinName&) {
                           switch (store.typeOf(name)) {
                               case IRegistryStore::Type::String: s.skin = *store.readString(name); break;
                               case IRegistryStore::Type::Missing: break;
                               default: s.skin = QStringLiteral("Default"); break;
                           }
                       },
                       [&](const TopLevelCheck& k) {
                           if (integer) s.topLevelChecks[static_cast<size_t>(k.index)] = *integer != 0;
                       },
                       [&](const Position& k) {
                           positionsEnded = positionsEnded || !integer;
                           if (!positionsEnded) s.*k.coordinate = std::clamp(*integer, -kMaxPosition, kMaxPosition);
                       },
                   },
                   v.kind);
    }
    s.languageStored = store.typeOf(QStringLiteral("LanguageI")) != IRegistryStore::Type::Missing;
    store.close();
    return s;
}

void applyStoredOptions(const StoredSettings& s, ClockOptions& o) {
    const ClockOptions& stored = s.options;
    for (const StoredValue& v : storedValues()) {
        std::visit(Overloaded{
                       [&](const Text& k) { o.*k.field = stored.*k.field; },
                       [&](const Number& k) { o.*k.field = stored.*k.field; },
                       [&](const Flag& k) { o.*k.field = stored.*k.field; },
                       [&](const GroupNumber& k) {
                           if (!k.heldApart) setGroupValue(o, k.group, groupValue(stored, k.group));
                       },
                       [&](const RadioButton& k) { setRadioValue(o, k.group, radioValue(stored, k.group)); },
                       [&](const Date& k) { o.*k.field = stored.*k.field; },
                       [&](const SkinName&) {},
                       [&](const TopLevelCheck& k) {
                           const auto& check = s.topLevelChecks[static_cast<size_t>(k.index)];
                           const MenuEntry& e = topLevelEntry(k.index);
                           // Only toggles carry a check mark of their own; submenus and commands never keep one.
                           if (check && e.kind == MenuKind::Toggle) flagRef(o, e.flag) = *check;
                       },
                       [&](const Position&) {},
                   },
                   v.kind);
    }
}
