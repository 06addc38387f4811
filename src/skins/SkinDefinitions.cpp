#include "skins/SkinDefinitions.h"

#include "options/OptionLayout.h"
#include "platform/Files.h"
#include "platform/ImageDecode.h"
#include "platform/IniFile.h"
#include "platform/Logging.h"

namespace {

struct ListKey {
    const char* section;
    const char* submenu;  // its name in the option menu's layout
    int def;
};

// The submenu's entries are cleared first: the group and the toggles that share it.
void clearSubmenu(ClockOptions& o, const MenuEntry& submenu) {
    submenu.check(o, -1);
    for (const MenuEntry& e : submenu.children)
        if (e.kind == MenuKind::Toggle) o.*e.toggle = false;
}

// False when the position lies outside the submenu: the reading stops there.
bool readList(const IniFile& ini, ClockOptions& o, const ListKey& key) {
    const MenuEntry& submenu = menuEntry(key.submenu);
    const int v = ini.readInteger(QString::fromLatin1(key.section), QStringLiteral("Value"), key.def);
    clearSubmenu(o, submenu);
    if (v < 0 || v >= static_cast<int>(submenu.children.size())) return false;
    // A position on a separator or a toggle selects no item of the group; the toggle
    // keys read afterwards decide those entries.
    submenu.check(o, v);
    return true;
}

}  // namespace

bool readSkinDefinitions(const QString& skinFolder, ClockOptions& o, DialRect& dial) {
    const QString path = Files::findNoCase(skinFolder, QStringLiteral("Defs.ini"));
    if (path.isEmpty()) return false;
    // One that cannot be read (not a regular file, far too large) reads as an empty file:
    // every key takes its default.
    const IniFile ini(path);
    if (ini.readStatus() != FileIo::ReadStatus::Ok)
        qCDebug(lcSkins) << "skin definitions" << FileIo::describe(ini.readStatus()) << "- defaults:" << path;
    const auto flag = [&](const char* section, const char* key, bool def) {
        return ini.readBool(QString::fromLatin1(section), QString::fromLatin1(key), def);
    };
    // A dial rectangle lies within an image; a number beyond any image counts as missing,
    // so that no arithmetic on it can overflow.
    const auto coordinate = [&](const char* key) {
        const int v = ini.readInteger(QStringLiteral("Main"), QString::fromLatin1(key), 0);
        return v >= -ImageDecode::kMaxSide && v <= ImageDecode::kMaxSide ? v : 0;
    };

    if (!readList(ini, o, {"Transparency", "ransparency1", 0})) return true;
    o.AutoTransparency = flag("Transparency", "AutoValue", true);
    o.Magnifyer = flag("Transparency", "Magnifyer", false);
    if (!readList(ini, o, {"Zoom", "Zoom1", 2})) return true;
    if (!readList(ini, o, {"Arrows", "Arows1", 2})) return true;
    if (!readList(ini, o, {"Clocks", "Clocks1", 1})) return true;
    if (!readList(ini, o, {"Marks", "Marks1", 3})) return true;
    o.Labels = flag("Labels", "Value", true);
    if (!readList(ini, o, {"Sound", "Sound1", 6})) return true;
    dial.Left = coordinate("Left");
    dial.Right = coordinate("Right");
    dial.Top = coordinate("Top");
    dial.Bottom = coordinate("Bottom");
    o.StayOnTop = flag("Main", "StayOnTop", true);
    o.MousePhobia = flag("Main", "MousePhobia", false);
    o.Date = flag("Main", "Date", true);
    o.Seconds = flag("Main", "Seconds", true);
    o.ShadowedArrows = flag("Main", "ShadowedArrows", true);
    o.ShortArrows = flag("Main", "ShortArrows", false);
    o.ThinArrows = flag("Main", "ThinArrows", false);
    o.ReverseDirection = flag("Main", "ReverseDirection", false);
    o.InformationSettings = flag("Main", "InformationSettings", true);
    return true;
}
