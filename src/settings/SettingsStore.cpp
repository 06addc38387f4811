#include "settings/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Selects or clears one radio button of an exclusive group held as "which one is checked".
void applyRadio(int& checked, int button, bool on) {
    if (on)
        checked = button;
    else if (checked == button)
        checked = 0;
}

void applyUnitButton(ClockOptions& o, Units button, bool on) {
    if (on)
        o.Units = button;
    else if (o.Units == button)
        o.Units = Units::None;
}

// A stored group number that names no item of its submenu counts as missing.
int groupNumber(const IRegistryStore& store, const char* name, OptionGroup group, int fallback) {
    const auto v = store.readInteger(QString::fromLatin1(name));
    return v && isGroupItem(group, *v) ? *v : fallback;
}

// Window positions beyond what a window system can place (X11 takes 16-bit coordinates) are
// taken as that limit, so that no arithmetic on them overflows; keeping the clock on the
// screen then brings it back.
constexpr int kMaxPosition = 32767;
std::optional<int> position(const IRegistryStore& store, const char* name) {
    const auto v = store.readInteger(QString::fromLatin1(name));
    if (!v) return std::nullopt;
    return std::clamp(*v, -kMaxPosition, kMaxPosition);
}

// Any count from 7 on means the same (the notice is no longer shown); the cap leaves room
// for a lifetime of clicks without overflowing.
constexpr int kMaxMousePhobiaClicks = 1000000;

const std::pair<const char*, OptionGroup> kStoredGroups[] = {{"Transparency", OptionGroup::Transparency},
                                                             {"Zoom", OptionGroup::Zoom},
                                                             {"Clocks", OptionGroup::Clocks},
                                                             {"Marks", OptionGroup::Marks},
                                                             {"Sounds", OptionGroup::Sounds}};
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
    const LocalDateTime t = LocalDateTime::fromOleDate(d);
    if (!t.isValid()) return std::nullopt;
    return t;
}

bool saveStoredSettings(IRegistryStore& store, const StoredSettings& s) {
    const ClockOptions& o = s.options;
    if (!store.open()) return false;

    store.writeString(QStringLiteral("Language"), o.LanguageName);
    store.writeInteger(QStringLiteral("LanguageI"), std::max(0, o.LanguageIndex));

    for (const auto& [name, group] : kStoredGroups)
        if (const int v = groupValue(o, group); v >= 0) store.writeInteger(QString::fromLatin1(name), v);

    store.writeInteger(QStringLiteral("MousePhobia"), o.MousePhobiaClicks);
    store.writeInteger(QStringLiteral("Labels"), o.Labels ? 1 : 0);
    store.writeInteger(QStringLiteral("Direction"), o.ReverseDirection ? 1 : 0);
    store.writeInteger(QStringLiteral("InfoSet"), o.InformationSettings ? 1 : 0);

    for (int i = 1; i <= 16; ++i)
        store.writeInteger(QStringLiteral("rb%1").arg(i), o.WorldTimeStart == i ? 1 : 0);
    store.writeInteger(QStringLiteral("cdo"), o.DateOnly ? 1 : 0);
    store.writeInteger(QStringLiteral("RadioButton1"), o.Units == Units::Metric ? 1 : 0);
    store.writeInteger(QStringLiteral("RadioButton2"), o.Units == Units::BritishAmerican ? 1 : 0);

    store.writeBinary(QStringLiteral("DTPicker1"), encodeOleDate(o.Birthday));
    store.writeBinary(QStringLiteral("DTPicker2"), encodeOleDate(o.LastPeriod));
    store.writeBinary(QStringLiteral("DTPicker3"), encodeOleDate(o.PeriodBeforeLast));

    if (const int v = groupValue(o, OptionGroup::Arrows); v >= 0)
        store.writeInteger(QStringLiteral("ArowsColor"), v);

    if (!s.skin.isEmpty()) store.writeString(QStringLiteral("Skin"), s.skin);

    for (int i = 0; i < kTopLevelItemCount; ++i)
        store.writeInteger(QStringLiteral("Main%1").arg(i), s.topLevelChecks[static_cast<size_t>(i)].value_or(false));

    store.writeInteger(QStringLiteral("Top"), s.clockTop.value_or(0));
    store.writeInteger(QStringLiteral("Left"), s.clockLeft.value_or(0));
    if (s.infoTop && s.infoLeft) {
        store.writeInteger(QStringLiteral("Top3"), *s.infoTop);
        store.writeInteger(QStringLiteral("Left3"), *s.infoLeft);
    }
    return store.close();
}

StoredSettings loadStoredSettings(IRegistryStore& store, const ClockOptions& current, const LocalDateTime& now) {
    StoredSettings s;
    ClockOptions& o = s.options;
    o = current;
    store.open();
    auto integer = [&](const char* name, int fallback) {
        return store.readInteger(QString::fromLatin1(name)).value_or(fallback);
    };

    const int level = integer("Transparency", 0);
    s.transparencyLevel = level >= 1 && level <= 9 ? level : 0;

    switch (store.typeOf(QStringLiteral("Language"))) {
        case IRegistryStore::Type::String: o.LanguageName = *store.readString(QStringLiteral("Language")); break;
        case IRegistryStore::Type::Missing: o.LanguageName.clear(); break;
        default: o.LanguageName = QStringLiteral("__LANG__"); break;
    }
    o.LanguageIndex = integer("LanguageI", 0);

    switch (store.typeOf(QStringLiteral("Skin"))) {
        case IRegistryStore::Type::String: s.skin = *store.readString(QStringLiteral("Skin")); break;
        case IRegistryStore::Type::Missing: break;
        default: s.skin = QStringLiteral("Default"); break;
    }

    setGroupValue(o, OptionGroup::Zoom, groupNumber(store, "Zoom", OptionGroup::Zoom, 2));
    setGroupValue(o, OptionGroup::Clocks, groupNumber(store, "Clocks", OptionGroup::Clocks, 1));
    setGroupValue(o, OptionGroup::Marks, groupNumber(store, "Marks", OptionGroup::Marks, 0));
    setGroupValue(o, OptionGroup::Sounds, groupNumber(store, "Sounds", OptionGroup::Sounds, 0));

    o.MousePhobiaClicks = std::min(integer("MousePhobia", 1), kMaxMousePhobiaClicks);
    o.Labels = integer("Labels", 1) != 0;
    o.ReverseDirection = integer("Direction", 0) != 0;
    o.InformationSettings = integer("InfoSet", 1) != 0;

    // Each missing button counts as checked, so the last one wins.
    for (int i = 1; i <= 16; ++i)
        applyRadio(o.WorldTimeStart, i, store.readInteger(QStringLiteral("rb%1").arg(i)).value_or(1) != 0);
    o.DateOnly = integer("cdo", 1) != 0;
    applyUnitButton(o, Units::Metric, integer("RadioButton1", 1) != 0);
    applyUnitButton(o, Units::BritishAmerican, integer("RadioButton2", 1) != 0);

    auto picker = [&](const char* name) {
        const auto bytes = store.readBinary(QString::fromLatin1(name));
        const auto t = bytes ? decodeOleDate(*bytes) : std::nullopt;
        return t.value_or(now);
    };
    o.Birthday = picker("DTPicker1");
    o.LastPeriod = picker("DTPicker2");
    o.PeriodBeforeLast = picker("DTPicker3");

    setGroupValue(o, OptionGroup::Arrows, groupNumber(store, "ArowsColor", OptionGroup::Arrows, 0));

    for (int i = 0; i < kTopLevelItemCount; ++i)
        if (const auto v = store.readInteger(QStringLiteral("Main%1").arg(i)))
            s.topLevelChecks[static_cast<size_t>(i)] = *v != 0;

    // The four positions stop at the first one missing.
    if ((s.clockTop = position(store, "Top")))
        if ((s.clockLeft = position(store, "Left")))
            if ((s.infoTop = position(store, "Top3"))) s.infoLeft = position(store, "Left3");
    store.close();
    return s;
}

void applyStoredOptions(const StoredSettings& s, ClockOptions& o) {
    const ClockOptions& stored = s.options;
    o.LanguageName = stored.LanguageName;
    o.LanguageIndex = stored.LanguageIndex;
    o.Zoom = stored.Zoom;
    o.Clocks = stored.Clocks;
    o.Marks = stored.Marks;
    o.Sounds = stored.Sounds;
    o.MousePhobiaClicks = stored.MousePhobiaClicks;
    o.Labels = stored.Labels;
    o.ReverseDirection = stored.ReverseDirection;
    o.InformationSettings = stored.InformationSettings;
    o.WorldTimeStart = stored.WorldTimeStart;
    o.DateOnly = stored.DateOnly;
    o.Units = stored.Units;
    o.Birthday = stored.Birthday;
    o.LastPeriod = stored.LastPeriod;
    o.PeriodBeforeLast = stored.PeriodBeforeLast;
    o.Arrows = stored.Arrows;
    const auto& layout = optionMenuLayout();
    for (int i = 0; i < kTopLevelItemCount; ++i) {
        const auto& v = s.topLevelChecks[static_cast<size_t>(i)];
        const MenuEntry& e = layout[static_cast<size_t>(i)];
        // Only toggles carry a check mark of their own; submenus and commands never keep one.
        if (v && e.kind == MenuKind::Toggle) flagRef(o, e.flag) = *v;
    }
}
