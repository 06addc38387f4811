/*
 * Builds one table that pairs each stored name with a kind, and walks it to save, load and apply
 * the settings. std::visit picks the branch by kind, so a new row of an existing kind needs no
 * further code here, while a new kind needs a branch in all three walks. Loading changes no live
 * options: it fills a StoredSettings, which applyStoredOptions() later puts over them, leaving the
 * transparency level, the skin and the window positions to the caller. Row order matters, since
 * radio buttons, top-level marks and positions depend on the rows before them.
 */
#include "settings/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "settings/StoredValues.h"

namespace {
// Any count from 7 on means the same (the notice is no longer shown); the cap leaves room
// for a lifetime of clicks without overflowing.
constexpr int32_t kMaxMousePhobiaClicks = 1000000;

// Window positions beyond what a window system can place (X11 takes 16-bit coordinates) are
// taken as that limit, so that no arithmetic on them overflows; keeping the clock on the
// screen then brings it back.
constexpr int kMaxPosition = 32767;

// The index is not checked here; the table's own loop keeps it between 0 and kTopLevelItemCount -
// 1.
const MenuEntry& topLevelEntry(int index) { return optionMenuLayout()[static_cast<size_t>(index)]; }
}  // namespace

namespace stored {
// The table is built on the first call and shared by later ones; a local static is initialised
// once even when threads race for it.
const std::vector<Value>& values() {
    static const std::vector<Value> table = [] {
        using O = ClockOptions;
        using W = WindowPositions;
        auto name = [](const char* n) { return QString::fromLatin1(n); };
        // Rows keep a pointer to the menu entry, not a copy, so the entries must live as long as
        // the table.
        auto group = [](const char* submenu) { return &menuEntry(submenu); };
        // These rows have no file column and so stay out of ".orv" files. The bounds of a Number
        // each work in one direction: a LanguageIndex of -1 is saved as 0, and a MousePhobia of
        // 5000000 is read as 1000000.
        std::vector<Value> t{
            {name("Language"), Text{.field = &O::LanguageName, .wrongType = "__LANG__"}},
            {name("LanguageI"), Number{.field = &O::LanguageIndex, .fallback = 0, .savedAtLeast = 0}},
            {name("Transparency"), GroupNumber{.submenu = group("ransparency1"),
                                               .fallback = 0,
                                               .heldApart = &StoredSettings::transparencyLevel}},
            {name("Zoom"), GroupNumber{.submenu = group("Zoom1"), .fallback = 2}},
            {name("Clocks"), GroupNumber{.submenu = group("Clocks1"), .fallback = 1}},
            {name("Marks"), GroupNumber{.submenu = group("Marks1"), .fallback = 0}},
            {name("Sounds"), GroupNumber{.submenu = group("Sound1"), .fallback = 0}},
            {name("MousePhobia"),
             Number{.field = &O::MousePhobiaClicks, .fallback = 1, .readAtMost = kMaxMousePhobiaClicks}},
            {name("Labels"), Flag{.field = &O::Labels, .fallback = true}},
            {name("Direction"), Flag{.field = &O::ReverseDirection, .fallback = false}},
            {name("InfoSet"), Flag{.field = &O::InformationSettings, .fallback = true}},
        };
        // The information window's choices also travel through ".orv" files, with defaults
        // of their own there.
        const GroupField worldTimeStart = groupField<&O::WorldTimeStart>();
        const GroupField units = groupField<&O::Units>();
        // Only rb2 falls back to 1 in a file, so a file without these keys means button 2. In the
        // store each missing button counts as checked, which ends at button 16.
        for (int i = 1; i <= 16; ++i)
            t.push_back({QStringLiteral("rb%1").arg(i), RadioButton{worldTimeStart, i}, InFile{.fallback = i == 2 ? 1 : 0}});
        // The two defaults differ: a missing value is true in the store but 0 in a file.
        t.push_back({name("cdo"), Flag{.field = &O::DateOnly, .fallback = true}, InFile{.fallback = 0}});
        t.push_back({name("RadioButton1"), RadioButton{units, static_cast<int>(Units::Metric)}, InFile{.fallback = 0}});
        t.push_back({name("RadioButton2"), RadioButton{units, static_cast<int>(Units::BritishAmerican)},
                     InFile{.fallback = 0}});
        t.push_back({name("DTPicker1"), Date{&O::Birthday}, InFile{}});
        t.push_back({name("DTPicker2"), Date{&O::LastPeriod}, InFile{}});
        t.push_back({name("DTPicker3"), Date{&O::PeriodBeforeLast}, InFile{}});
        t.push_back({name("ArowsColor"), GroupNumber{.submenu = group("Arows1"), .fallback = 0}});
        t.push_back({name("Skin"), SkinName{}});
        // Placed after the Flag rows, so that in applyStoredOptions() a stored mark is applied
        // later than the option it shares and overrides it.
        for (int i = 0; i < kTopLevelItemCount; ++i) t.push_back({QStringLiteral("Main%1").arg(i), TopLevelCheck{i}});
        // The order of these four rows decides what a load keeps, because the first missing one
        // ends the reading of positions.
        t.push_back({name("Top"), Position{&W::clockTop, &W::clockLeft, true}});
        t.push_back({name("Left"), Position{&W::clockLeft, &W::clockTop, true}});
        t.push_back({name("Top3"), Position{&W::infoTop, &W::infoLeft, false}});
        t.push_back({name("Left3"), Position{&W::infoLeft, &W::infoTop, false}});
        return t;
    }();
    return table;
}
}  // namespace stored

using namespace stored;

// Copies the double's bits into an integer and shifts them out, lowest byte at index 0 on any
// machine: 2.5 has the bits 0x4004000000000000 and gives six zero bytes, then 04 and 40.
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
    // Without the cast to uint8_t, a byte above 7F could be sign-extended where char is signed and
    // spoil the bytes over it.
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    double d = 0;
    std::memcpy(&d, &bits, 8);
    // Must come before the clamp: NaN would pass through it unchanged, and an infinity would turn
    // into one of the end dates.
    if (!std::isfinite(d)) return std::nullopt;
    // Far past either end it is the nearest date a field can show, not some other date.
    d = std::clamp(d, LocalDateTime::earliest().toOleDate(), LocalDateTime::latest().toOleDate());
    const LocalDateTime t = LocalDateTime::fromOleDate(d);
    if (!t.isValid()) return std::nullopt;
    return t.clamped();
}

bool saveStoredSettings(IRegistryStore& store, const ClockOptions& o, const WindowPositions& p) {
    if (!store.open()) return false;
    for (const Value& v : values()) {
        const QString& name = v.name;
        std::visit(Overloaded{
                       [&](const Text& k) { store.writeString(name, o.*k.field); },
                       [&](const Number& k) { store.writeInteger(name, std::max(k.savedAtLeast, o.*k.field)); },
                       [&](const Flag& k) { store.writeInteger(name, o.*k.field ? 1 : 0); },
                       [&](const GroupNumber& k) {
                           // A negative index means that no item of the group is checked; the row
                           // is then left out.
                           if (const int n = k.submenu->checkedIndex(o); n >= 0) store.writeInteger(name, n);
                       },
                       [&](const RadioButton& k) { store.writeInteger(name, k.isChecked(o) ? 1 : 0); },
                       [&](const Date& k) { store.writeBinary(name, encodeOleDate(o.*k.field)); },
                       [&](const SkinName&) {
                           if (!o.Skin.isEmpty()) store.writeString(name, o.Skin);
                       },
                       [&](const TopLevelCheck& k) {
                           const MenuEntry& e = topLevelEntry(k.index);
                           // Entries that are no toggles are written as 0, and the kind is tested
                           // first so that e.toggle is used for toggles only.
                           store.writeInteger(name, e.kind == MenuKind::Toggle && o.*e.toggle ? 1 : 0);
                       },
                       [&](const Position& k) {
                           // With only the top known, say 40, the clock is saved as top 40 and
                           // left 0, while the information window gets neither value.
                           if (p.*k.coordinate && p.*k.partner)
                               store.writeInteger(name, *(p.*k.coordinate));
                           else if (k.alwaysSaved)
                               store.writeInteger(name, (p.*k.coordinate).value_or(0));
                       },
                   },
                   v.kind);
    }
    // The results of the single writes are not looked at; the commit in close() decides what the
    // caller is told.
    return store.close();
}

StoredSettings loadStoredSettings(IRegistryStore& store, const ClockOptions& current, const LocalDateTime& now) {
    StoredSettings s;
    ClockOptions& o = s.options;
    // The stored transparency level and skin name go into s itself, so o keeps what `current` held
    // for them.
    o = current;
    store.open();
    // Declared outside the loop because it carries over from row to row: with Top 10, no Left and
    // Top3 50, only clockTop is set.
    bool positionsEnded = false;
    for (const Value& v : values()) {
        const QString& name = v.name;
        // Read once for the kinds that hold a number; the Text, Date and SkinName branches ignore
        // it and ask the store themselves.
        const auto integer = store.readInteger(name);
        std::visit(Overloaded{
                       [&](const Text& k) {
                           // The type is asked first because the result of readString() is
                           // dereferenced without a test.
                           switch (store.typeOf(name)) {
                               case IRegistryStore::Type::String: o.*k.field = *store.readString(name); break;
                               case IRegistryStore::Type::Missing: (o.*k.field).clear(); break;
                               default: o.*k.field = QString::fromLatin1(k.wrongType); break;
                           }
                       },
                       [&](const Number& k) { o.*k.field = std::min(integer.value_or(k.fallback), k.readAtMost); },
                       [&](const Flag& k) { o.*k.field = integer.value_or(k.fallback ? 1 : 0) != 0; },
                       [&](const GroupNumber& k) {
                           // The fallback covers both a missing number and one that names no item.
                           // The result goes to the load's own field when heldApart is set,
                           // otherwise it checks the item in the options.
                           const int n = integer && k.submenu->isGroupItemAt(*integer) ? *integer : k.fallback;
                           if (k.heldApart)
                               s.*k.heldApart = n;
                           else
                               k.submenu->check(o, n);
                       },
                       [&](const RadioButton& k) { k.apply(o, integer.value_or(1) != 0); },
                       [&](const Date& k) {
                           // Missing bytes and bytes that decodeOleDate() rejects both end up as
                           // `now`.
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
                           // Left empty when nothing is stored, so that applying can tell "not
                           // stored" from "stored unchecked".
                           if (integer) s.topLevelChecks[static_cast<size_t>(k.index)] = *integer != 0;
                       },
                       [&](const Position& k) {
                           // The flag is updated before the number is used: a missing number sets
                           // it, so the dereference below is never reached without a value. A
                           // stored 40000 becomes 32767.
                           positionsEnded = positionsEnded || !integer;
                           if (!positionsEnded) s.*k.coordinate = std::clamp(*integer, -kMaxPosition, kMaxPosition);
                       },
                   },
                   v.kind);
    }
    // Goes by LanguageI, not by the language's name, and counts a value of the wrong type as
    // stored. It is asked while the key is still open.
    s.languageStored = store.typeOf(QStringLiteral("LanguageI")) != IRegistryStore::Type::Missing;
    store.close();
    return s;
}

void applyStoredOptions(const StoredSettings& s, ClockOptions& o) {
    const ClockOptions& stored = s.options;
    for (const Value& v : values()) {
        std::visit(Overloaded{
                       [&](const Text& k) { o.*k.field = stored.*k.field; },
                       [&](const Number& k) { o.*k.field = stored.*k.field; },
                       [&](const Flag& k) { o.*k.field = stored.*k.field; },
                       [&](const GroupNumber& k) {
                           // Transparency is passed over here: its level waits in
                           // s.transparencyLevel, and the one already in o stays as it is.
                           if (!k.heldApart) k.submenu->check(o, k.submenu->checkedIndex(stored));
                       },
                       [&](const RadioButton& k) { k.group.set(o, k.group.get(stored)); },
                       [&](const Date& k) { o.*k.field = stored.*k.field; },
                       [&](const SkinName&) {},
                       [&](const TopLevelCheck& k) {
                           // An empty mark leaves the option as the Flag rows above set it.
                           const auto& check = s.topLevelChecks[static_cast<size_t>(k.index)];
                           const MenuEntry& e = topLevelEntry(k.index);
                           // Only toggles carry a check mark of their own; submenus and commands never keep one.
                           if (check && e.kind == MenuKind::Toggle) o.*e.toggle = *check;
                       },
                       [&](const Position&) {},
                   },
                   v.kind);
    }
}
