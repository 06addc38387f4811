/*
 * Checks how clocks that share one settings file divide the right to write it. A SettingsFileLock
 * hands out a store for the settings path and takes its lock from a file of the same name plus
 * ".lock". The first holder saves, while a second one alive at the same time only reads. The end
 * or death of a holder frees the lock, and a thing at that path which is no lock file leaves
 * saving allowed.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PrintQString.h"

#include "settings/SettingsFileLock.h"

namespace {
// Writes a value and commits, as a save does.
bool store(RegFileStore& s, int zoom) {
    // The chain stops at the first step that fails, so false can come from opening, writing or
    // committing.
    return s.open() && s.writeInteger("Zoom", zoom) && s.close();
}
}  // namespace

TEST(SettingsFileLock, ASecondClockReadsTheSettingsAndNeverWritesThem) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Quenlis/Orvanta.reg";
    SettingsFileLock first(path);
    EXPECT_FALSE(first.readOnly());
    EXPECT_EQ(first.store().path(), path);
    ASSERT_TRUE(store(first.store(), 3)) << "the folder is made and the file written";
    const QByteArray written = readFile(path);

    {
        SettingsFileLock second(path);
        ASSERT_TRUE(second.readOnly());
        ASSERT_TRUE(second.store().open());
        EXPECT_EQ(second.store().readInteger("Zoom"), 3);
        // The 4 differs from the stored 3, so a write that slipped through would change the bytes
        // compared below.
        EXPECT_FALSE(store(second.store(), 4)) << "a save writes nothing and says so";
        EXPECT_TRUE(second.store().failure().contains("Another Orvanta clock")) << second.store().failure().toStdString();
        EXPECT_EQ(readFile(path), written);
    }

    ASSERT_TRUE(store(first.store(), 1));
    EXPECT_NE(readFile(path), written) << "the first clock writes on";
}

TEST(SettingsFileLock, TheLockPassesOnWhenItsHolderEndsOrDied) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvanta.reg";
    { SettingsFileLock ended(path); }
    EXPECT_FALSE(SettingsFileLock(path).readOnly()) << "a clock that ended left the lock";

    // A clock that died leaves its lock file behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit and never deletes the lock, because the QLockFile destructor would
    // unlock and remove the file that has to stay behind. Its exit code tells the parent whether
    // tryLock, which does not wait here, got the lock.
    if (child == 0) {
        auto* lock = new QLockFile(path + ".lock");
        _exit(lock->tryLock(0) ? 0 : 1);
    }
    int status = 0;
    // Until the child is reaped its process id stays taken, and a check for a living holder could
    // still find it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(path + ".lock"));
    SettingsFileLock next(path);
    EXPECT_FALSE(next.readOnly());
    EXPECT_TRUE(store(next.store(), 2));
    EXPECT_FALSE(readFile(path).isEmpty());
}

// A FIFO or a folder at the lock's path is no other clock: the start does not wait for it,
// this clock stores its settings, says truly why it holds no lock, and leaves the thing there.
TEST(SettingsFileLock, SomethingElseAtTheLocksPathNeitherBlocksNorStopsSaving) {
    const struct {
        const char* what;
        bool (*make)(const QString&);
        const char* words;
    } cases[] = {
        {"FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "is a FIFO, not a lock file"},
        {"folder", [](const QString& p) { return QDir().mkdir(p); }, "is a folder, not a lock file"},
        {"link", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
         "is a symbolic link, not a lock file"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Orvanta.reg";
        ASSERT_TRUE(c.make(path + ".lock")) << c.what;
        SettingsFileLock settings(path);
        EXPECT_FALSE(settings.readOnly()) << c.what;
        EXPECT_TRUE(settings.unlockedBecause().contains(c.words)) << c.what << ": " << settings.unlockedBecause().toStdString();
        EXPECT_FALSE(settings.unlockedBecause().contains("Another")) << c.what;
        EXPECT_TRUE(store(settings.store(), 2)) << c.what;
        EXPECT_TRUE(readFile(path).contains("Zoom")) << c.what;
        // isFile follows links, so isSymLink is asked too: only a regular file put at the lock's
        // path fails here.
        EXPECT_FALSE(QFileInfo(path + ".lock").isFile() && !QFileInfo(path + ".lock").isSymLink()) << c.what;
    }
}
