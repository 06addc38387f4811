#pragma once
#include <QString>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "options/ClockOptions.h"

// The option menu written down once: names, initial captions, kinds, positions (separators
// counted) and what each entry edits. The menu, the registry store, Defs.ini and the
// language key table all take their fields, numbers and positions from here.

enum class MenuKind { Submenu, Toggle, GroupItem, Command, Separator };

// What an entry does beyond changing the options, for the entries that do more.
enum class MenuCommand {
    None,
    CountMousePhobiaClick,  // "Mousephobia": the click count and its notice
    ShowAbout,
    OpenSettingsFile,
    SaveSettingsFile,
    Exit,
};

// The option a group submenu holds, read and written as the index of its checked item
// (separators counted; -1 for none). Made from a member pointer by groupField<>().
struct GroupField {
    int (*get)(const ClockOptions&) = nullptr;
    void (*set)(ClockOptions&, int) = nullptr;
    explicit operator bool() const { return get != nullptr; }
};

template <auto Field>
GroupField groupField() {
    using Value = std::remove_cvref_t<decltype(std::declval<ClockOptions&>().*Field)>;
    return {[](const ClockOptions& o) { return static_cast<int>(o.*Field); },
            [](ClockOptions& o, int index) { o.*Field = static_cast<Value>(index); }};
}

struct MenuEntry {
    const char* name;     // component name, never changes
    const char* caption;  // initial caption
    MenuKind kind;
    bool ClockOptions::*toggle = nullptr;  // a toggle: the option it flips
    // A group submenu and each of its items: the option the group holds. The Skin submenu
    // has none (the skin is the model's own, chosen by name).
    GroupField group{};
    int position = -1;  // a group item: its index in the submenu, the number the group stores
    MenuCommand command = MenuCommand::None;
    std::vector<MenuEntry> children{};

    // Whether position `index` of this submenu is an item of its group (not a separator or
    // a toggle).
    bool isGroupItemAt(int index) const;
    // The index of the group's checked item; -1 for none, and for a submenu without a group.
    int checkedIndex(const ClockOptions& options) const;
    // Selects item `index` of the group as a click on it would; a position that is not an
    // item of the group leaves none selected.
    void check(ClockOptions& options, int index) const;
};

// The 30 top-level entries of the option menu in order, with their submenus.
const std::vector<MenuEntry>& optionMenuLayout();

// The entry (or submenu) of that object name anywhere in the layout, or null.
const MenuEntry* findMenuEntry(std::string_view name);
// The same for a name that the program's own tables give: one the layout lacks is a fault
// of those tables (std::logic_error).
const MenuEntry& menuEntry(std::string_view name);

constexpr int kTopLevelItemCount = 30;
