#include <gtest/gtest.h>

#include <cstring>

#include "options/OptionLayout.h"

namespace {
const MenuEntry* entryNamed(const std::vector<MenuEntry>& entries, const char* name) {
    for (const MenuEntry& e : entries) {
        if (std::strcmp(e.name, name) == 0) return &e;
        if (const MenuEntry* child = entryNamed(e.children, name)) return child;
    }
    return nullptr;
}
}  // namespace

TEST(OptionLayout, GroupPositionsCountSeparatorsAndToggles) {
    EXPECT_EQ(static_cast<int>(optionMenuLayout().size()), kTopLevelItemCount);
    EXPECT_EQ(groupItemCount(OptionGroup::Clocks), 17);
    EXPECT_FALSE(isGroupItem(OptionGroup::Clocks, 4));
    EXPECT_FALSE(isGroupItem(OptionGroup::Marks, 7));
    EXPECT_TRUE(isGroupItem(OptionGroup::Sounds, 9));
}

TEST(OptionLayout, NumericFormOutsideItemsSelectsNothing) {
    ClockOptions o;
    setGroupValue(o, OptionGroup::Clocks, 4);  // a separator
    EXPECT_EQ(o.Clocks, ClockCycle::None);
    setGroupValue(o, OptionGroup::Marks, 7);  // the Labels toggle
    EXPECT_EQ(o.Marks, MarkStyle::None);
    setGroupValue(o, OptionGroup::Zoom, 7);
    EXPECT_EQ(o.Zoom, -1);
    setGroupValue(o, OptionGroup::Sounds, 8);
    EXPECT_EQ(o.Sounds, ChimeInterval::Every6Hours);
    EXPECT_EQ(groupValue(o, OptionGroup::Sounds), 8);
}

// Every entry that does more than change an option names what it does, and only those do.
TEST(OptionLayout, EntriesCarryTheirCommands) {
    const struct {
        const char* entry;
        MenuCommand command;
    } rows[] = {
        {"StayonTop1", MenuCommand::ApplyStayOnTop},
        {"MouseTransparent1", MenuCommand::CountMousePhobiaClick},
        {"IS1", MenuCommand::ShowInformationWindow},
        {"Autostart1", MenuCommand::UpdateAutostart},
        {"About1", MenuCommand::ShowAbout},
        {"OpenSettings1", MenuCommand::OpenSettingsFile},
        {"SaveSettings1", MenuCommand::SaveSettingsFile},
        {"Exit1", MenuCommand::Exit},
        {"Date1", MenuCommand::None},
        {"N301", MenuCommand::None},
        {"Default1", MenuCommand::None},
    };
    for (const auto& r : rows) {
        const MenuEntry* e = entryNamed(optionMenuLayout(), r.entry);
        ASSERT_NE(e, nullptr) << r.entry;
        EXPECT_EQ(e->command, r.command) << r.entry;
    }
    int commands = 0;
    for (const MenuEntry& e : optionMenuLayout()) {
        if (e.kind == MenuKind::Command) {
            EXPECT_NE(e.command, MenuCommand::None) << e.name;
        }
        commands += e.command != MenuCommand::None;
    }
    EXPECT_EQ(commands, 8);
}
