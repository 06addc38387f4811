/*
 * Copies the form's options, checked skin and window coordinates into the store behind
 * form.registry(), and reads them back under the same value names. Saving takes the options from
 * form.Options, but the skin and the MainN marks from the menu's actions. Loading works on the
 * live form: it clicks the transparency level, picks the skin, and only then fills in the other
 * options, so stored values overwrite what those two handlers left in them. The two date functions
 * turn a LocalDateTime into eight bytes and back for the DTPicker values.
 */
#include "settings/RegistryOptions.h"

#include <QAction>
#include <QMenu>
#include <cmath>
#include <cstring>

#include "app/MenuLayout.h"
#include "app/TForm1.h"

namespace {
// Qt marks a menu mnemonic with '&' in the text. Saving and loading both strip it, so "&Default"
// is stored and matched as "Default".
QString withoutAmpersands(QString text) { return text.remove(QLatin1Char('&')); }

// Selects or clears one radio button of an exclusive group held as "which one is checked".
void applyRadio(int& checked, int button, bool on) {
    // Clearing a button that is not the checked one changes nothing: with 5 checked, switching 3
    // off leaves 5, switching 5 off gives 0.
    if (on)
        checked = button;
    else if (checked == button)
        checked = 0;
}

// Follows the same rule as applyRadio, with Units::None in the place of 0.
void applyUnitButton(ClockOptions& o, Units button, bool on) {
    if (on)
        o.Units = button;
    else if (o.Units == button)
        o.Units = Units::None;
}

// A stored group number that names no item of its submenu counts as missing.
int groupNumber(IRegistryStore& reg, const char* name, OptionGroup group, int fallback) {
    const auto v = reg.readInteger(QString::fromLatin1(name));
    return v && isGroupItem(group, *v) ? *v : fallback;
}
}  // namespace

// Shifting the bits out lowest byte first makes the result independent of the machine's byte
// order: 1.0 has the bits 0x3FF0000000000000 and gives six zero bytes, then F0 and 3F.
QByteArray encodeOleDate(const LocalDateTime& t) {
    const double d = t.toOleDate();
    uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

std::optional<LocalDateTime> decodeOleDate(const QByteArray& bytes) {
    // The loop below indexes eight bytes, so any other length is turned away first.
    if (bytes.size() != 8) return std::nullopt;
    uint64_t bits = 0;
    // The cast to uint8_t comes first because char may be signed: a byte such as F0 would
    // otherwise be sign-extended and set all the higher bits.
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    double d = 0;
    std::memcpy(&d, &bits, 8);
    // Eight arbitrary bytes can spell NaN or an infinity, which have no date.
    if (!std::isfinite(d)) return std::nullopt;
    const LocalDateTime t = LocalDateTime::fromOleDate(d);
    if (!t.isValid()) return std::nullopt;
    return t;
}

void SaveRegistryOptions(TForm1& form) {
    IRegistryStore& reg = form.registry();
    ClockOptions& o = form.Options;
    if (!reg.open()) return;
    form.syncMenu();

    reg.writeString(QStringLiteral("Language"), o.LanguageName);
    // The correction goes into the live options too, not just into the written value.
    if (o.LanguageIndex < 0) o.LanguageIndex = 0;
    reg.writeInteger(QStringLiteral("LanguageI"), o.LanguageIndex);

    const std::pair<const char*, OptionGroup> groups[] = {{"Transparency", OptionGroup::Transparency},
                                                          {"Zoom", OptionGroup::Zoom},
                                                          {"Clocks", OptionGroup::Clocks},
                                                          {"Marks", OptionGroup::Marks},
                                                          {"Sounds", OptionGroup::Sounds}};
    // A negative group value is skipped, so nothing is written for that group.
    for (const auto& [name, group] : groups)
        if (const int v = groupValue(o, group); v >= 0) reg.writeInteger(QString::fromLatin1(name), v);

    reg.writeInteger(QStringLiteral("MousePhobia"), o.MousePhobiaClicks);
    reg.writeInteger(QStringLiteral("Labels"), o.Labels ? 1 : 0);
    reg.writeInteger(QStringLiteral("Direction"), o.ReverseDirection ? 1 : 0);
    reg.writeInteger(QStringLiteral("InfoSet"), o.InformationSettings ? 1 : 0);

    // One button at most gets 1 and the others an explicit 0: WorldTimeStart 3 writes 1 to rb3 and
    // 0 to the other fifteen. The zeros are needed because a load takes a missing button as
    // checked.
    for (int i = 1; i <= 16; ++i)
        reg.writeInteger(QStringLiteral("rb%1").arg(i), o.WorldTimeStart == i ? 1 : 0);
    reg.writeInteger(QStringLiteral("cdo"), o.DateOnly ? 1 : 0);
    reg.writeInteger(QStringLiteral("RadioButton1"), o.Units == Units::Metric ? 1 : 0);
    reg.writeInteger(QStringLiteral("RadioButton2"), o.Units == Units::BritishAmerican ? 1 : 0);

    reg.writeBinary(QStringLiteral("DTPicker1"), encodeOleDate(o.Birthday));
    reg.writeBinary(QStringLiteral("DTPicker2"), encodeOleDate(o.LastPeriod));
    reg.writeBinary(QStringLiteral("DTPicker3"), encodeOleDate(o.PeriodBeforeLast));

    if (const int v = groupValue(o, OptionGroup::Arrows); v >= 0)
        reg.writeInteger(QStringLiteral("ArowsColor"), v);

    if (QMenu* skins = form.PopupMenu1()->submenu(QStringLiteral("Skin1"))) {
        // The first checked entry names the skin; when none is checked, no skin is written.
        for (QAction* a : skins->actions())
            if (a->isCheckable() && a->isChecked()) {
                reg.writeString(QStringLiteral("Skin"), withoutAmpersands(a->text()));
                break;
            }
    }

    for (int i = 0; i < kTopLevelItemCount; ++i) {
        QAction* a = form.PopupMenu1()->topLevelAction(i);
        // The conditional operator binds more loosely than &&, so a null or uncheckable action is
        // written as 0.
        reg.writeInteger(QStringLiteral("Main%1").arg(i), a && a->isCheckable() && a->isChecked() ? 1 : 0);
    }

    const WindowRect clock = form.geometry();
    reg.writeInteger(QStringLiteral("Top"), clock.top);
    reg.writeInteger(QStringLiteral("Left"), clock.left);
    if (QWidget* info = form.infoWindow()) {
        reg.writeInteger(QStringLiteral("Top3"), info->y());
        reg.writeInteger(QStringLiteral("Left3"), info->x());
    }
    reg.close();
}

void LoadRegistryOptions(TForm1& form) {
    IRegistryStore& reg = form.registry();
    ClockOptions& o = form.Options;
    reg.open();  // a key that cannot be opened reads as empty: every value takes its default
    auto integer = [&](const char* name, int fallback) {
        return reg.readInteger(QString::fromLatin1(name)).value_or(fallback);
    };
    OptionMenu* menu = form.PopupMenu1();

    // The stored level runs its handler, which also applies it to the window.
    const int level = integer("Transparency", 0);
    // A level outside 1 to 9 selects entry 0: 9 stays 9, 12 becomes 0.
    if (QAction* a = menu->submenuAction(QStringLiteral("ransparency1"), level >= 1 && level <= 9 ? level : 0))
        form.clickMenu(a->objectName());

    switch (reg.typeOf(QStringLiteral("Language"))) {
        case IRegistryStore::Type::String: o.LanguageName = *reg.readString(QStringLiteral("Language")); break;
        case IRegistryStore::Type::Missing: o.LanguageName.clear(); break;
        default: o.LanguageName = QStringLiteral("__LANG__"); break;
    }
    o.LanguageIndex = integer("LanguageI", 0);

    // Runs before the search below, which sees the Skin1 actions as this call leaves them.
    form.PopupMenu1Popup();
    QString skin;
    switch (reg.typeOf(QStringLiteral("Skin"))) {
        case IRegistryStore::Type::String: skin = *reg.readString(QStringLiteral("Skin")); break;
        case IRegistryStore::Type::Missing: break;
        default: skin = QStringLiteral("Default"); break;
    }
    if (QMenu* skins = menu->submenu(QStringLiteral("Skin1"))) {
        QAction* chosen = nullptr;
        for (QAction* a : skins->actions())
            if (a->isCheckable() && withoutAmpersands(a->text()) == skin) {
                chosen = a;
                break;
            }
        // A name that matches no entry, for instance that of a skin no longer listed, falls back
        // to Default1.
        if (!chosen) chosen = menu->action(QStringLiteral("Default1"));
        // setChecked() does not emit triggered(), so the marks are set by hand and the handler is
        // called explicitly afterwards.
        for (QAction* a : skins->actions())
            if (a->isCheckable()) a->setChecked(a == chosen);
        if (chosen) form.Default1Click(chosen);
    }

    setGroupValue(o, OptionGroup::Zoom, groupNumber(reg, "Zoom", OptionGroup::Zoom, 2));
    setGroupValue(o, OptionGroup::Clocks, groupNumber(reg, "Clocks", OptionGroup::Clocks, 1));
    setGroupValue(o, OptionGroup::Marks, groupNumber(reg, "Marks", OptionGroup::Marks, 0));
    setGroupValue(o, OptionGroup::Sounds, groupNumber(reg, "Sounds", OptionGroup::Sounds, 0));

    o.MousePhobiaClicks = integer("MousePhobia", 1);
    o.Labels = integer("Labels", 1) != 0;
    o.ReverseDirection = integer("Direction", 0) != 0;
    o.InformationSettings = integer("InfoSet", 1) != 0;

    // Each missing button counts as checked, so the last one wins.
    for (int i = 1; i <= 16; ++i)
        applyRadio(o.WorldTimeStart, i, reg.readInteger(QStringLiteral("rb%1").arg(i)).value_or(1) != 0);
    o.DateOnly = integer("cdo", 1) != 0;
    // Order decides when both values are missing: Metric is set first, then replaced by
    // BritishAmerican. With 1 and 0 stored, the second call finds Metric and leaves it.
    applyUnitButton(o, Units::Metric, integer("RadioButton1", 1) != 0);
    applyUnitButton(o, Units::BritishAmerican, integer("RadioButton2", 1) != 0);

    // Read once, so all pickers without a usable date get the same moment.
    const LocalDateTime now = form.clock().now();
    auto picker = [&](const char* name) {
        const auto bytes = reg.readBinary(QString::fromLatin1(name));
        const auto t = bytes ? decodeOleDate(*bytes) : std::nullopt;
        return t.value_or(now);
    };
    o.Birthday = picker("DTPicker1");
    o.LastPeriod = picker("DTPicker2");
    o.PeriodBeforeLast = picker("DTPicker3");

    setGroupValue(o, OptionGroup::Arrows, groupNumber(reg, "ArowsColor", OptionGroup::Arrows, 0));

    const auto& layout = optionMenuLayout();
    for (int i = 0; i < kTopLevelItemCount; ++i) {
        const auto v = reg.readInteger(QStringLiteral("Main%1").arg(i));
        // The number in MainN indexes the layout directly, so reordering the top-level entries
        // would send stored marks to other options.
        const MenuEntry& e = layout[static_cast<size_t>(i)];
        // Only toggles carry a check mark of their own; submenus and commands never keep one.
        if (v && e.kind == MenuKind::Toggle) flagRef(o, e.flag) = *v != 0;
    }

    // The four positions stop at the first one missing.
    if (const auto top = reg.readInteger(QStringLiteral("Top"))) {
        // Applied before Left is known: with Left missing, the clock still takes its stored height
        // and keeps its current left edge.
        form.move(form.geometry().left, *top);
        if (const auto left = reg.readInteger(QStringLiteral("Left"))) {
            form.move(*left, *top);
            QWidget* info = form.infoWindow();
            if (const auto top3 = reg.readInteger(QStringLiteral("Top3")); top3 && info) {
                info->move(info->x(), *top3);
                if (const auto left3 = reg.readInteger(QStringLiteral("Left3"))) info->move(*left3, *top3);
            }
        }
    }
    reg.close();
    // The options above were set directly, without their menu handlers, so the menu is
    // synchronised before the form is told that loading is done.
    form.syncMenu();
    form.optionsLoaded();
}
