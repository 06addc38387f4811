#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "SkinFixtures.h"
#include "platform/SoundPlayer.h"
#include "skins/LayerAnimator.h"
#include "skins/SkinCatalog.h"
#include "skins/SkinInUse.h"

using namespace fixtures;

namespace {

void makeSkin(const QString& folder, bool withMask = true) {
    QDir().mkpath(folder);
    if (withMask) writeFile(folder + QStringLiteral("/Mask.bmp"), solidBmp(4, 4, {0, 0, 0}));
}

// The user's own skins, the program's and the system's: the user's win a clash of names,
// only folders with a mask count, and the list is sorted without regard to case.
TEST(SkinFolders, UserSkinsBesideInstalledOnesAndWinningAClash) {
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("user/")), program = dir.filePath(QStringLiteral("prog/Skins/")),
                  system = dir.filePath(QStringLiteral("system/"));
    makeSkin(user + QStringLiteral("Lantern"));
    makeSkin(user + QStringLiteral("mine"));
    makeSkin(user + QStringLiteral("NoMask"), false);
    makeSkin(program + QStringLiteral("Lantern"));
    makeSkin(program + QStringLiteral("Orrery"));
    makeSkin(system + QStringLiteral("Slate"));
    makeSkin(system + QStringLiteral("NoMask"));

    const QList<SkinFolderEntry> skins = listSkinFolders({user, program, system});
    QStringList names, folders;
    for (const SkinFolderEntry& s : skins) {
        names << s.name;
        folders << s.folder;
    }
    EXPECT_EQ(names, (QStringList{"Lantern", "mine", "NoMask", "Orrery", "Slate"}));
    EXPECT_EQ(folders[0], user + QStringLiteral("Lantern/"));
    EXPECT_EQ(folders[2], system + QStringLiteral("NoMask/"));

    LayerAnimator layers;
    SilentSoundPlayer sound;
    SkinInUse skin(layers, sound);
    skin.setProgramFolder(dir.filePath(QStringLiteral("prog")));
    skin.setSkinRoots({user, program, system});
    EXPECT_EQ(skin.installedSkinFolder(QStringLiteral("Lantern")), user + QStringLiteral("Lantern/"));
    EXPECT_EQ(skin.installedSkinFolder(QStringLiteral("Orrery")), program + QStringLiteral("Orrery/"));
    EXPECT_EQ(skin.installedSkinFolder(QStringLiteral("NoMask")), system + QStringLiteral("NoMask/"));
}

// The roots come from the XDG data folders: the user's first, then the program folder's
// "Skins", then each system data folder; the program installed under a system data folder
// is listed once.
TEST(SkinFolders, RootsFollowTheXdgDataFolders) {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home")), sys1 = dir.filePath(QStringLiteral("sys1")),
                  share = dir.filePath(QStringLiteral("share")), sys2 = dir.filePath(QStringLiteral("sys2")),
                  program = share + QStringLiteral("/orvanta/");
    for (const QString& d : {home, sys1, sys2, program + QStringLiteral("Skins")}) QDir().mkpath(d);
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME"), oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", home.toUtf8());
    qputenv("XDG_DATA_DIRS", (sys1 + QLatin1Char(':') + share + QLatin1Char(':') + sys2).toUtf8());
    const QStringList roots = skinRoots(program);
    qputenv("XDG_DATA_HOME", oldHome);
    qputenv("XDG_DATA_DIRS", oldDirs);

    EXPECT_EQ(roots, (QStringList{home + QStringLiteral("/orvanta/Skins/"), program + QStringLiteral("Skins/"),
                                  sys1 + QStringLiteral("/orvanta/Skins/"), sys2 + QStringLiteral("/orvanta/Skins/")}));
}

}  // namespace
