#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

// Widget tests need an application object; the offscreen platform needs no display.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Nothing a test does may touch the user's own settings or autostart entry.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", qPrintable(home.path() + "/config"), 1);
    setenv("HOME", qPrintable(home.path()), 1);
    // Nor see skins installed on the machine or in the user's data folder.
    setenv("XDG_DATA_HOME", qPrintable(home.path() + "/data"), 1);
    setenv("XDG_DATA_DIRS", qPrintable(home.path() + "/system-data"), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
