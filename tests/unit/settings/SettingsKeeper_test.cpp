#include <gtest/gtest.h>

#include "PrintQString.h"
#include "options/ClockModel.h"
#include "platform/RegistryStore.h"
#include "settings/SettingsKeeper.h"

// The model names the skin in use as the skin chooser does; the store keeps the words a
// stored file has always had for the Default skin and the rotation.
TEST(SettingsKeeper, StoresTheSkinInUseByTheStoresWords) {
    const struct {
        QString skinName;
        QString stored;
    } cases[] = {
        {QString(), "Default"},
        {kRandomSkinName, "Random"},
        {"Beta", "Beta"},
    };
    for (const auto& c : cases) {
        ClockModel model;
        MemoryRegistryStore store;
        SettingsKeeper keeper(model, store);
        keeper.loaded();
        model.setSkin(c.skinName, model.options());
        ASSERT_TRUE(keeper.save()) << c.skinName.toStdString();
        EXPECT_EQ(store.readString("Skin"), c.stored) << c.skinName.toStdString();
        EXPECT_FALSE(keeper.hasUnsavedChanges());
    }
}
