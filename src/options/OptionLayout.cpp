/*
 * Builds the option menu as a tree of entries and finds entries in it by name. The tree is made
 * once, on first use, and every lookup walks that same tree. Group items are numbered by their
 * place among all children of their submenu, and that number is what the group's field in
 * ClockOptions holds, so the order of the rows carries meaning. Reading and checking a choice go
 * through the submenu's entry, which knows both the field and the children.
 */
#include "options/OptionLayout.h"

#include <stdexcept>
#include <string>

namespace {
using K = MenuKind;
using C = MenuCommand;
using O = ClockOptions;

// A separator takes up a place among the children, so the items after it are numbered one higher.
MenuEntry sep(const char* name) { return {.name = name, .caption = "-", .kind = K::Separator}; }
// Holds a pointer to the member rather than a value, so the one shared table works with any
// ClockOptions object.
MenuEntry toggle(const char* name, const char* caption, bool O::*field, C command = C::None) {
    return {.name = name, .caption = caption, .kind = K::Toggle, .toggle = field, .command = command};
}
// The group and position stay unset here; submenu() fills them in, since only it knows the place
// of the item.
MenuEntry item(const char* name, const char* caption) { return {.name = name, .caption = caption, .kind = K::GroupItem}; }
MenuEntry command(const char* name, const char* caption, C command) {
    return {.name = name, .caption = caption, .kind = K::Command, .command = command};
}
// A submenu; its group items learn the group's field and their own position.
MenuEntry submenu(const char* name, const char* caption, GroupField group, std::vector<MenuEntry> children) {
    // The index also counts separators and toggles, though only group items store it. In Marks,
    // "Skin Native" is 0 and the separator 1, so "Dots" gets 2, the value of MarkStyle::Dots.
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].kind != K::GroupItem) continue;
        children[i].group = group;
        children[i].position = static_cast<int>(i);
    }
    // The submenu carries the group as well, because checkedIndex() and check() need the field and
    // the children in one entry.
    return {.name = name, .caption = caption, .kind = K::Submenu, .group = group, .children = std::move(children)};
}

// Inserting, removing or moving a row ahead of a group item changes its number: the enums in
// ClockOptions.h would no longer match, and stored choices would mean another item. Rows added
// behind the last group item are harmless to the numbering. Names are lookup keys and have to be
// unique across the whole tree, as a search stops at the first match.
std::vector<MenuEntry> build() {
    std::vector<MenuEntry> m;
    // The ten items come first, so the position is the tens digit of the percentage: "30%" is 3.
    // The toggles share the submenu but stand behind the items and belong to no group.
    m.push_back(submenu("ransparency1", "Transparency", groupField<&O::Transparency>(),
                        {item("NoTransparent1", "No Transparency"),
                         item("N101", "10%"),
                         item("N201", "20%"),
                         item("N301", "30%"),
                         item("N401", "40%"),
                         item("N501", "50%"),
                         item("N601", "60%"),
                         item("N701", "70%"),
                         item("N801", "80%"),
                         item("N901", "90%"),
                         sep("N2"),
                         toggle("Auto1", "Auto", &O::AutoTransparency),
                         sep("N18"),
                         toggle("Magnifyer1", "Magnifyer", &O::Magnifyer)}));
    // No separators here, so positions run 0 to 4; the default Zoom of 2 is "100%".
    m.push_back(submenu("Zoom1", "Zoom", groupField<&O::Zoom>(),
                        {item("N502", "50%"),
                         item("N751", "75%"),
                         item("N1001", "100%"),
                         item("N1501", "150%"),
                         item("N2001", "200%")}));
    m.push_back(toggle("StayonTop1", "Stay on Top", &O::StayOnTop));
    // The one toggle that carries a command besides its field.
    m.push_back(toggle("MouseTransparent1", "Mousephobia (press Ctrl for fearlessness)", &O::MousePhobia,
                       C::CountMousePhobiaClick));
    m.push_back(sep("N1"));
    // The skins' own entries are the Skin submenu's view's (ui/SkinMenuView).
    m.push_back(submenu("Skin1", "Skin", GroupField{}, {item("Default1", "Default"), sep("N4")}));
    m.push_back(toggle("Date1", "Date", &O::Date));
    m.push_back(toggle("Name1", "Name", &O::Name));
    m.push_back(sep("N7"));
    m.push_back(toggle("Seconds1", "Seconds", &O::Seconds));
    // Six items in a row, matching ArrowColor 0 to 5.
    m.push_back(submenu("Arows1", "Arrows", groupField<&O::Arrows>(),
                        {item("Color1", "Colored"),
                         item("Silver1", "Silver"),
                         item("Gold1", "Gold"),
                         item("Sky1", "Sky"),
                         item("Black1", "Black"),
                         item("White1", "White")}));
    m.push_back(toggle("ShadowedArows1", "Shadowed Arrows", &O::ShadowedArrows));
    m.push_back(toggle("ShortArrows1", "Short Arrows", &O::ShortArrows));
    m.push_back(toggle("hinArrows1", "Thin Arrows", &O::ThinArrows));
    m.push_back(sep("N8"));
    // The separators take places 4, 6 and 15, which is why ClockCycle skips those values: "708
    // Hours" is 5, "Mercury's Day" 7 and "Female Period" 16.
    m.push_back(submenu("Clocks1", "Clocks", groupField<&O::Clocks>(),
                        {item("N6H", "6 Hours (Quarter Sun Day)"),
                         item("N12H", "12 Hours (Half Sun Day)"),
                         item("N24H", "24 Hours (One Sun Day)"),
                         item("N168H", "168 Hours (One Week)"),
                         sep("N9"),
                         item("N708H", "708 Hours (Moon Month)"),
                         sep("N10"),
                         item("MercurysDay1", "Mercury's Day"),
                         item("VenerasDay1", "Venera's Day"),
                         item("MarsDay1", "Mars' Day"),
                         item("JupitersDay1", "Jupiter's Day"),
                         item("SaturnsDay1", "Saturn's Day"),
                         item("UransDay1", "Uran's Day"),
                         item("NeptunsDay1", "Neptun's Day"),
                         item("PlutosDay1", "Pluto's Day"),
                         sep("N11"),
                         item("FemalePeriod1", "Female Period")}));
    m.push_back(submenu("Marks1", "Marks", groupField<&O::Marks>(),
                        {item("SkinNative1", "Skin Native"),
                         sep("N12"),
                         item("Dots1", "Dots"),
                         item("N13", "Circle"),
                         item("Quad1", "Square"),
                         item("Line1", "Line"),
                         sep("N14"),
                         toggle("Labels1", "Labels", &O::Labels)}));
    m.push_back(toggle("Direction1", "Reverse Direction", &O::ReverseDirection));
    m.push_back(sep("N16"));
    // The separator at 1 is the gap in ChimeInterval between Disabled (0) and Every5Minutes (2).
    m.push_back(submenu("Sound1", "Sound", groupField<&O::Sounds>(),
                        {item("Disable1", "Disable"),
                         sep("N17"),
                         item("every5minutes1", "Every 5 minutes"),
                         item("Every10minutes1", "Every 10 minutes"),
                         item("Every15minutes1", "Every 15 minutes"),
                         item("Every30minutes1", "Every 30 minutes"),
                         item("EveryHour1", "Every Hour"),
                         item("Every3Hours1", "Every 3 Hours"),
                         item("Every6Hours1", "Every 6 Hours"),
                         item("OnlyMidday1", "Only Midday/Midnight")}));
    m.push_back(sep("N3"));
    m.push_back(toggle("Autostart1", "Autostart", &O::Autostart));
    m.push_back(sep("N6"));
    m.push_back(command("About1", "About", C::ShowAbout));
    m.push_back(sep("N15"));
    m.push_back(toggle("IS1", "Information / Settings", &O::InformationSettings));
    m.push_back(command("OpenSettings1", "Open Settings...", C::OpenSettingsFile));
    m.push_back(command("SaveSettings1", "Save Settings...", C::SaveSettingsFile));
    m.push_back(sep("N5"));
    m.push_back(command("Exit1", "Exit", C::Exit));
    return m;
}

// Depth first: an entry is compared before its children, and its children before the next sibling.
// The result points into `entries`, so it is valid only while that vector stays unchanged.
const MenuEntry* findIn(const std::vector<MenuEntry>& entries, std::string_view name) {
    for (const MenuEntry& e : entries) {
        if (name == e.name) return &e;
        if (const MenuEntry* inner = findIn(e.children, name)) return inner;
    }
    return nullptr;
}
}  // namespace

// In Marks, index 1 (a separator) and index 7 (the Labels toggle) are in range but give false. The
// test for a negative index has to come before the cast, which would turn -1 into a huge number.
bool MenuEntry::isGroupItemAt(int index) const {
    if (!group || index < 0 || index >= static_cast<int>(children.size())) return false;
    return children[static_cast<size_t>(index)].kind == MenuKind::GroupItem;
}

// Gives the field's value without testing that an item stands there; -1 also when the entry has no
// group, as with the Skin submenu.
int MenuEntry::checkedIndex(const ClockOptions& options) const { return group ? group.get(options) : -1; }

// An index that is no group item unchecks the whole group by storing -1. Call it on the submenu:
// an item knows the group too but has no children, so each index would count as invalid there.
void MenuEntry::check(ClockOptions& options, int index) const {
    if (group) group.set(options, isGroupItemAt(index) ? index : -1);
}

// A local static is built on the first call and lives until the program ends, so pointers and
// references to its entries can be kept.
const std::vector<MenuEntry>& optionMenuLayout() {
    static const std::vector<MenuEntry> layout = build();
    return layout;
}

const MenuEntry* findMenuEntry(std::string_view name) { return findIn(optionMenuLayout(), name); }

// For names that must exist: a misspelt one throws, where findMenuEntry() returns null for the
// caller to test.
const MenuEntry& menuEntry(std::string_view name) {
    if (const MenuEntry* e = findMenuEntry(name)) return *e;
    throw std::logic_error("the option menu has no entry named " + std::string(name));
}
