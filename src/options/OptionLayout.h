#pragma once
#include <QString>
#include <vector>

#include "options/ClockOptions.h"

// The option menu written down once: names, initial captions, kinds and positions
// (separators counted). The menu, the registry store, Defs.ini and the language key
// table all take their numbers and positions from here.

enum class MenuKind { Submenu, Toggle, GroupItem, Command, Separator };

// The groups whose numeric form (index of the checked item in its submenu) is stored.
enum class OptionGroup { None, Transparency, Zoom, Skin, Arrows, Clocks, Marks, Sounds };

// Toggles that flip one flag of ClockOptions.
enum class OptionFlag {
    None,
    AutoTransparency,
    Magnifyer,
    StayOnTop,
    MousePhobia,
    Date,
    Name,
    Seconds,
    ShadowedArrows,
    ShortArrows,
    ThinArrows,
    Labels,
    ReverseDirection,
    Autostart,
    InformationSettings,
};

// What an entry does beyond changing the options, for the entries that do more.
enum class MenuCommand {
    None,
    ApplyStayOnTop,          // "Stay on Top"
    CountMousePhobiaClick,   // "Mousephobia": layer timers, the click count and its notice
    ShowInformationWindow,   // "Information / Settings"
    UpdateAutostart,         // "Autostart"
    ShowAbout,
    OpenSettingsFile,
    SaveSettingsFile,
    Exit,
};

struct MenuEntry {
    const char* name;     // component name, never changes
    const char* caption;  // initial caption
    MenuKind kind;
    bool checkedAtCreation = false;
    OptionFlag flag = OptionFlag::None;    // toggles
    OptionGroup group = OptionGroup::None;  // submenus that hold a group; group items
    MenuCommand command = MenuCommand::None;
    std::vector<MenuEntry> children;
};

// The 30 top-level entries of the option menu in order, with their submenus.
const std::vector<MenuEntry>& optionMenuLayout();

// Number of items of the submenu that holds a group (for range checks of stored numbers).
int groupItemCount(OptionGroup group);
// Whether position `index` of the group's submenu is an item of the group (not a separator or toggle).
bool isGroupItem(OptionGroup group, int index);

// The index of a group item inside its submenu (separators counted): the number the group
// stores. -1 for an entry that is no group item of the table.
int groupIndexOf(const MenuEntry* entry);

bool& flagRef(ClockOptions& options, OptionFlag flag);
bool flagValue(const ClockOptions& options, OptionFlag flag);
// The numeric form of a group option: the checked index, or -1.
int groupValue(const ClockOptions& options, OptionGroup group);
// Selects the item with that index as a click on its check mark would; a position that
// is not an item of the group leaves none selected.
void setGroupValue(ClockOptions& options, OptionGroup group, int index);

constexpr int kTopLevelItemCount = 30;
