#include "options/OptionLayout.h"

namespace {
using K = MenuKind;
using G = OptionGroup;
using F = OptionFlag;
using C = MenuCommand;

MenuEntry sep(const char* name) { return {name, "-", K::Separator, false, F::None, G::None, C::None, {}}; }
MenuEntry toggle(const char* name, const char* caption, F flag, bool checked, C command = C::None) {
    return {name, caption, K::Toggle, checked, flag, G::None, command, {}};
}
MenuEntry item(const char* name, const char* caption, G group, bool checked = false) {
    return {name, caption, K::GroupItem, checked, F::None, group, C::None, {}};
}
MenuEntry command(const char* name, const char* caption, C command) {
    return {name, caption, K::Command, false, F::None, G::None, command, {}};
}
MenuEntry submenu(const char* name, const char* caption, G group, std::vector<MenuEntry> children) {
    return {name, caption, K::Submenu, false, F::None, group, C::None, std::move(children)};
}

std::vector<MenuEntry> build() {
    std::vector<MenuEntry> m;
    m.push_back(submenu("ransparency1", "Transparency", G::Transparency,
                        {item("NoTransparent1", "No Transparency", G::Transparency, true),
                         item("N101", "10%", G::Transparency),
                         item("N201", "20%", G::Transparency),
                         item("N301", "30%", G::Transparency),
                         item("N401", "40%", G::Transparency),
                         item("N501", "50%", G::Transparency),
                         item("N601", "60%", G::Transparency),
                         item("N701", "70%", G::Transparency),
                         item("N801", "80%", G::Transparency),
                         item("N901", "90%", G::Transparency),
                         sep("N2"),
                         toggle("Auto1", "Auto", F::AutoTransparency, true),
                         sep("N18"),
                         toggle("Magnifyer1", "Magnifyer", F::Magnifyer, true)}));
    m.push_back(submenu("Zoom1", "Zoom", G::Zoom,
                        {item("N502", "50%", G::Zoom),
                         item("N751", "75%", G::Zoom),
                         item("N1001", "100%", G::Zoom, true),
                         item("N1501", "150%", G::Zoom),
                         item("N2001", "200%", G::Zoom)}));
    m.push_back(toggle("StayonTop1", "Stay on Top", F::StayOnTop, true, C::ApplyStayOnTop));
    m.push_back(toggle("MouseTransparent1", "Mousephobia (press Ctrl for fearlessness)", F::MousePhobia,
                       false, C::CountMousePhobiaClick));
    m.push_back(sep("N1"));
    m.push_back(submenu("Skin1", "Skin", G::Skin,
                        {item("Default1", "Default", G::Skin, true), sep("N4")}));
    m.push_back(toggle("Date1", "Date", F::Date, true));
    m.push_back(toggle("Name1", "Name", F::Name, true));
    m.push_back(sep("N7"));
    m.push_back(toggle("Seconds1", "Seconds", F::Seconds, true));
    m.push_back(submenu("Arows1", "Arrows", G::Arrows,
                        {item("Color1", "Colored", G::Arrows),
                         item("Silver1", "Silver", G::Arrows),
                         item("Gold1", "Gold", G::Arrows),
                         item("Sky1", "Sky", G::Arrows),
                         item("Black1", "Black", G::Arrows),
                         item("White1", "White", G::Arrows)}));
    m.push_back(toggle("ShadowedArows1", "Shadowed Arrows", F::ShadowedArrows, true));
    m.push_back(toggle("ShortArrows1", "Short Arrows", F::ShortArrows, false));
    m.push_back(toggle("hinArrows1", "Thin Arrows", F::ThinArrows, false));
    m.push_back(sep("N8"));
    m.push_back(submenu("Clocks1", "Clocks", G::Clocks,
                        {item("N6H", "6 Hours (Quarter Sun Day)", G::Clocks),
                         item("N12H", "12 Hours (Half Sun Day)", G::Clocks),
                         item("N24H", "24 Hours (One Sun Day)", G::Clocks),
                         item("N168H", "168 Hours (One Week)", G::Clocks),
                         sep("N9"),
                         item("N708H", "708 Hours (Moon Month)", G::Clocks),
                         sep("N10"),
                         item("MercurysDay1", "Mercury's Day", G::Clocks),
                         item("VenerasDay1", "Venera's Day", G::Clocks),
                         item("MarsDay1", "Mars' Day", G::Clocks),
                         item("JupitersDay1", "Jupiter's Day", G::Clocks),
                         item("SaturnsDay1", "Saturn's Day", G::Clocks),
                         item("UransDay1", "Uran's Day", G::Clocks),
                         item("NeptunsDay1", "Neptun's Day", G::Clocks),
                         item("PlutosDay1", "Pluto's Day", G::Clocks),
                         sep("N11"),
                         item("FemalePeriod1", "Female Period", G::Clocks)}));
    m.push_back(submenu("Marks1", "Marks", G::Marks,
                        {item("SkinNative1", "Skin Native", G::Marks),
                         sep("N12"),
                         item("Dots1", "Dots", G::Marks),
                         item("N13", "Circle", G::Marks),
                         item("Quad1", "Square", G::Marks),
                         item("Line1", "Line", G::Marks),
                         sep("N14"),
                         toggle("Labels1", "Labels", F::Labels, true)}));
    m.push_back(toggle("Direction1", "Reverse Direction", F::ReverseDirection, false));
    m.push_back(sep("N16"));
    m.push_back(submenu("Sound1", "Sound", G::Sounds,
                        {item("Disable1", "Disable", G::Sounds, true),
                         sep("N17"),
                         item("every5minutes1", "Every 5 minutes", G::Sounds),
                         item("Every10minutes1", "Every 10 minutes", G::Sounds),
                         item("Every15minutes1", "Every 15 minutes", G::Sounds),
                         item("Every30minutes1", "Every 30 minutes", G::Sounds),
                         item("EveryHour1", "Every Hour", G::Sounds),
                         item("Every3Hours1", "Every 3 Hours", G::Sounds),
                         item("Every6Hours1", "Every 6 Hours", G::Sounds),
                         item("OnlyMidday1", "Only Midday/Midnight", G::Sounds)}));
    m.push_back(sep("N3"));
    m.push_back(toggle("Autostart1", "Autostart", F::Autostart, true, C::UpdateAutostart));
    m.push_back(sep("N6"));
    m.push_back(command("About1", "About", C::ShowAbout));
    m.push_back(sep("N15"));
    m.push_back(toggle("IS1", "Information / Settings", F::InformationSettings, true, C::ShowInformationWindow));
    m.push_back(command("OpenSettings1", "Open Settings...", C::OpenSettingsFile));
    m.push_back(command("SaveSettings1", "Save Settings...", C::SaveSettingsFile));
    m.push_back(sep("N5"));
    m.push_back(command("Exit1", "Exit", C::Exit));
    return m;
}

const MenuEntry* groupSubmenu(OptionGroup group) {
    for (const MenuEntry& e : optionMenuLayout())
        if (e.kind == MenuKind::Submenu && e.group == group) return &e;
    return nullptr;
}
}  // namespace

const std::vector<MenuEntry>& optionMenuLayout() {
    static const std::vector<MenuEntry> layout = build();
    return layout;
}

int groupItemCount(OptionGroup group) {
    const MenuEntry* s = groupSubmenu(group);
    return s ? static_cast<int>(s->children.size()) : 0;
}

bool isGroupItem(OptionGroup group, int index) {
    const MenuEntry* s = groupSubmenu(group);
    if (!s || index < 0 || index >= static_cast<int>(s->children.size())) return false;
    return s->children[static_cast<size_t>(index)].kind == MenuKind::GroupItem;
}

int groupIndexOf(const MenuEntry* entry) {
    if (!entry || entry->kind != MenuKind::GroupItem) return -1;
    const MenuEntry* s = groupSubmenu(entry->group);
    if (!s) return -1;
    for (size_t i = 0; i < s->children.size(); ++i)
        if (&s->children[i] == entry) return static_cast<int>(i);
    return -1;
}

bool& flagRef(ClockOptions& o, OptionFlag flag) {
    switch (flag) {
        case OptionFlag::AutoTransparency: return o.AutoTransparency;
        case OptionFlag::Magnifyer: return o.Magnifyer;
        case OptionFlag::StayOnTop: return o.StayOnTop;
        case OptionFlag::MousePhobia: return o.MousePhobia;
        case OptionFlag::Date: return o.Date;
        case OptionFlag::Name: return o.Name;
        case OptionFlag::Seconds: return o.Seconds;
        case OptionFlag::ShadowedArrows: return o.ShadowedArrows;
        case OptionFlag::ShortArrows: return o.ShortArrows;
        case OptionFlag::ThinArrows: return o.ThinArrows;
        case OptionFlag::Labels: return o.Labels;
        case OptionFlag::ReverseDirection: return o.ReverseDirection;
        case OptionFlag::Autostart: return o.Autostart;
        case OptionFlag::InformationSettings: return o.InformationSettings;
        case OptionFlag::None: break;
    }
    static bool unused = false;
    unused = false;
    return unused;
}

bool flagValue(const ClockOptions& o, OptionFlag flag) {
    return flagRef(const_cast<ClockOptions&>(o), flag);
}

int groupValue(const ClockOptions& o, OptionGroup group) {
    switch (group) {
        case OptionGroup::Transparency: return o.Transparency;
        case OptionGroup::Zoom: return o.Zoom;
        case OptionGroup::Arrows: return static_cast<int>(o.Arrows);
        case OptionGroup::Clocks: return static_cast<int>(o.Clocks);
        case OptionGroup::Marks: return static_cast<int>(o.Marks);
        case OptionGroup::Sounds: return static_cast<int>(o.Sounds);
        case OptionGroup::Skin:
        case OptionGroup::None: break;
    }
    return -1;
}

void setGroupValue(ClockOptions& o, OptionGroup group, int index) {
    const int v = isGroupItem(group, index) ? index : -1;
    switch (group) {
        case OptionGroup::Transparency: o.Transparency = v; break;
        case OptionGroup::Zoom: o.Zoom = v; break;
        case OptionGroup::Arrows: o.Arrows = static_cast<ArrowColor>(v); break;
        case OptionGroup::Clocks: o.Clocks = static_cast<ClockCycle>(v); break;
        case OptionGroup::Marks: o.Marks = static_cast<MarkStyle>(v); break;
        case OptionGroup::Sounds: o.Sounds = static_cast<ChimeInterval>(v); break;
        case OptionGroup::Skin:
        case OptionGroup::None: break;
    }
}
