/*
 * Checks the option menu's layout table against the ClockOptions fields it edits. Some tests look
 * entries up by name and drive their accessors on fresh options; others walk the flattened table,
 * so that an entry added later is covered too. Lists of expected rows are paired with totals,
 * which makes a new toggle or command fail until its row or count is updated.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "options/OptionLayout.h"

namespace {
// Every entry of the layout, submenus' entries included, in the menu's order.
void collect(const std::vector<MenuEntry>& entries, std::vector<const MenuEntry*>& out) {
    // A submenu comes before its own entries. The stored pointers refer to the table itself, so
    // they last only as long as it does.
    for (const MenuEntry& e : entries) {
        out.push_back(&e);
        collect(e.children, out);
    }
}
std::vector<const MenuEntry*> allEntries() {
    std::vector<const MenuEntry*> out;
    collect(optionMenuLayout(), out);
    return out;
}
}  // namespace

// Positions are indices into a submenu's children, with separators and toggles counted. In Clocks1
// index 4 is a separator, so N708H right after it has position 5, not 4. An unknown name gives
// null from findMenuEntry but throws from menuEntry, so a mistyped name in these tests cannot go
// unnoticed.
TEST(OptionLayout, GroupPositionsCountSeparatorsAndToggles) {
    EXPECT_EQ(static_cast<int>(optionMenuLayout().size()), kTopLevelItemCount);
    EXPECT_EQ(menuEntry("Clocks1").children.size(), 17u);
    EXPECT_FALSE(menuEntry("Clocks1").isGroupItemAt(4));
    EXPECT_FALSE(menuEntry("Marks1").isGroupItemAt(7));
    EXPECT_TRUE(menuEntry("Sound1").isGroupItemAt(9));
    EXPECT_EQ(menuEntry("N708H").position, 5);
    EXPECT_EQ(menuEntry("Labels1").position, -1) << "a toggle inside a submenu is no item of its group";
    EXPECT_EQ(findMenuEntry("NoSuchEntry"), nullptr);
    EXPECT_THROW(menuEntry("NoSuchEntry"), std::logic_error);
}

TEST(OptionLayout, NumericFormOutsideItemsSelectsNothing) {
    ClockOptions o;
    menuEntry("Clocks1").check(o, 4);  // a separator
    EXPECT_EQ(o.Clocks, ClockCycle::None);
    menuEntry("Marks1").check(o, 7);  // the Labels toggle
    EXPECT_EQ(o.Marks, MarkStyle::None);
    menuEntry("Zoom1").check(o, 7);
    EXPECT_EQ(o.Zoom, -1);
    // The counterpart to the cases above: position 8 is a real item, so check stores its value and
    // checkedIndex reads the same 8 back.
    menuEntry("Sound1").check(o, 8);
    EXPECT_EQ(o.Sounds, ChimeInterval::Every6Hours);
    EXPECT_EQ(menuEntry("Sound1").checkedIndex(o), 8);
    // The Skin submenu holds no option: it neither reads nor writes one.
    const ClockOptions before = o;
    // The copy already holds the sound chosen above, so the comparison would also notice a check
    // that resets an option set earlier.
    menuEntry("Skin1").check(o, 0);
    EXPECT_EQ(o, before);
    EXPECT_EQ(menuEntry("Skin1").checkedIndex(o), -1);
}

// An item's position is the number its option takes: the names (data that language files
// and the store key on) and the option's values line up.
TEST(OptionLayout, EachGroupItemSelectsItsOwnValue) {
    const struct {
        const char* item;
        bool (*selected)(const ClockOptions&);
    } rows[] = {
        {"N901", [](const ClockOptions& o) { return o.Transparency == 9; }},
        {"N2001", [](const ClockOptions& o) { return o.Zoom == 4; }},
        {"White1", [](const ClockOptions& o) { return o.Arrows == ArrowColor::White; }},
        {"N708H", [](const ClockOptions& o) { return o.Clocks == ClockCycle::MoonMonth; }},
        {"MarsDay1", [](const ClockOptions& o) { return o.Clocks == ClockCycle::MarsDay; }},
        {"FemalePeriod1", [](const ClockOptions& o) { return o.Clocks == ClockCycle::FemalePeriod; }},
        {"Quad1", [](const ClockOptions& o) { return o.Marks == MarkStyle::Square; }},
        {"every5minutes1", [](const ClockOptions& o) { return o.Sounds == ChimeInterval::Every5Minutes; }},
        {"OnlyMidday1", [](const ClockOptions& o) { return o.Sounds == ChimeInterval::OnlyMiddayMidnight; }},
    };
    // Two checks are needed per row. The get and set round trip alone would pass if both used the
    // wrong field; the row's own predicate reads the intended one. For N901, set writes position 9
    // and Transparency must then be 9. The ASSERT stops the test before an empty group is called.
    for (const auto& r : rows) {
        const MenuEntry& e = menuEntry(r.item);
        ASSERT_TRUE(e.group) << r.item;
        ClockOptions o;
        e.group.set(o, e.position);
        EXPECT_TRUE(r.selected(o)) << r.item;
        EXPECT_EQ(e.group.get(o), e.position) << r.item;
    }
    // Every item of a group submenu shares the submenu's field and stands where it says.
    for (const MenuEntry* sub : allEntries()) {
        // A submenu without a group has no field that its items could share, so it is passed over.
        if (sub->kind != MenuKind::Submenu || !sub->group) continue;
        for (size_t i = 0; i < sub->children.size(); ++i) {
            const MenuEntry& child = sub->children[i];
            if (child.kind != MenuKind::GroupItem) continue;
            EXPECT_EQ(child.position, static_cast<int>(i)) << child.name;
            ClockOptions o;
            // Written through the submenu and read through the child: the numbers agree only if
            // both accessors reach the same field. Each item starts from fresh options, so no
            // earlier selection can stand in for its own.
            sub->check(o, child.position);
            EXPECT_EQ(child.group.get(o), child.position) << child.name;
        }
    }
}

// Each toggle flips its own option, and no two toggles share one.
TEST(OptionLayout, TogglesEditTheirOwnOption) {
    using O = ClockOptions;
    const struct {
        const char* name;
        bool O::*field;
    } rows[] = {
        {"Auto1", &O::AutoTransparency}, {"Magnifyer1", &O::Magnifyer},
        {"StayonTop1", &O::StayOnTop},   {"MouseTransparent1", &O::MousePhobia},
        {"Date1", &O::Date},             {"Name1", &O::Name},
        {"Seconds1", &O::Seconds},       {"ShadowedArows1", &O::ShadowedArrows},
        {"ShortArrows1", &O::ShortArrows}, {"hinArrows1", &O::ThinArrows},
        {"Labels1", &O::Labels},         {"Direction1", &O::ReverseDirection},
        {"Autostart1", &O::Autostart},   {"IS1", &O::InformationSettings},
    };
    for (const auto& r : rows) {
        const MenuEntry& e = menuEntry(r.name);
        EXPECT_EQ(e.kind, MenuKind::Toggle) << r.name;
        EXPECT_TRUE(e.toggle == r.field) << r.name;
    }
    // Member pointers can be compared for equality but have no ordering, so a plain vector is
    // searched instead of using a set.
    std::vector<bool ClockOptions::*> fields;
    for (const MenuEntry* e : allEntries()) {
        if (e->kind != MenuKind::Toggle) continue;
        // Stops here on a null pointer, since an entry without a field edits nothing.
        ASSERT_TRUE(e->toggle != nullptr) << e->name;
        for (bool ClockOptions::*other : fields) EXPECT_FALSE(e->toggle == other) << e->name;
        fields.push_back(e->toggle);
    }
    // The rows name 14 different fields and no field occurs twice in the table, so equal sizes
    // mean that the rows cover every toggle. A new toggle needs a row here.
    EXPECT_EQ(fields.size(), std::size(rows));
}

// Every entry that does more than change an option names what it does, and only those do.
TEST(OptionLayout, EntriesCarryTheirCommands) {
    const struct {
        const char* entry;
        MenuCommand command;
    } rows[] = {
        {"MouseTransparent1", MenuCommand::CountMousePhobiaClick},
        {"About1", MenuCommand::ShowAbout},
        {"OpenSettings1", MenuCommand::OpenSettingsFile},
        {"SaveSettings1", MenuCommand::SaveSettingsFile},
        {"Exit1", MenuCommand::Exit},
        // The window, the information window and the autostart entry follow the model.
        {"StayonTop1", MenuCommand::None},
        {"IS1", MenuCommand::None},
        {"Autostart1", MenuCommand::None},
        {"Date1", MenuCommand::None},
        {"N301", MenuCommand::None},
        {"Default1", MenuCommand::None},
    };
    for (const auto& r : rows) EXPECT_EQ(menuEntry(r.entry).command, r.command) << r.entry;
    int commands = 0;
    for (const MenuEntry* e : allEntries()) {
        if (e->kind == MenuKind::Command) {
            EXPECT_NE(e->command, MenuCommand::None) << e->name;
        }
        // Entries of every kind are counted, because a command is not tied to MenuKind::Command:
        // MouseTransparent1 is a toggle and carries one too. The comparison adds 1 or 0, and the
        // total of 5 matches the first five rows.
        commands += e->command != MenuCommand::None;
    }
    EXPECT_EQ(commands, 5);
}

// Separators are included, so they need names of their own as well. The set compares the text of
// the names, and insert reports false in second when a name is already there. Lookup by name
// depends on this, as a duplicate would make it ambiguous.
TEST(OptionLayout, EntryNamesAreUnique) {
    std::set<std::string_view> seen;
    for (const MenuEntry* e : allEntries()) EXPECT_TRUE(seen.insert(e->name).second) << e->name;
}
