#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utime.h>

#include "PrintQString.h"
#include "platform/Files.h"

namespace {

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Dates the folder some hours back, as a skin folder that has long been in place.
void settle(const QString& folder, int hours) {
    const time_t then = QDateTime::currentSecsSinceEpoch() - 3600 * hours;
    const utimbuf times{then, then};
    ASSERT_EQ(utime(QFile::encodeName(folder).constData(), &times), 0);
}

}  // namespace

// The names a lookup found or missed follow every change of the folder, also once its
// listing is kept between lookups.
TEST(Files, LookupsInAnyCaseFollowTheFolder) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    touch(folder + "BELL.WAV");
    settle(dir.path(), 2);

    EXPECT_EQ(Files::findNoCase(folder, "bell.wav"), folder + "BELL.WAV");
    EXPECT_EQ(Files::findNoCase(folder, "BELL.WAV"), folder + "BELL.WAV") << "the exact name first";
    EXPECT_TRUE(Files::findNoCase(folder, "mech_0001.bmp").isEmpty());
    EXPECT_TRUE(Files::findNoCase(folder, "mech_0001.bmp").isEmpty()) << "a miss asked again";

    touch(folder + "Mech_0001.BMP");
    EXPECT_EQ(Files::findNoCase(folder, "mech_0001.bmp"), folder + "Mech_0001.BMP") << "a file added";
    settle(dir.path(), 1);
    EXPECT_EQ(Files::findNoCase(folder, "mech_0001.bmp"), folder + "Mech_0001.BMP");

    ASSERT_TRUE(QDir(dir.path()).rename("BELL.WAV", "Bell.wav"));
    EXPECT_EQ(Files::findNoCase(folder, "bell.wav"), folder + "Bell.wav") << "a file renamed";
    ASSERT_TRUE(QFile::remove(folder + "Bell.wav"));
    EXPECT_TRUE(Files::findNoCase(folder, "bell.wav").isEmpty()) << "a file removed";
    EXPECT_FALSE(Files::existsNoCase(folder + "gone/", "bell.wav")) << "a folder that is not there";
}
