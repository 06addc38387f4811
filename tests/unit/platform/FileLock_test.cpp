#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/FileLock.h"

// One holder at a time, also within one process; letting go removes the file, and the next
// one locks a file of its own at the same path.
TEST(FileLock, OneHolderAtATimeAndNoFileLeftBehind) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/x.lock");
    FileLock first(path);
    FileLock second(path);
    ASSERT_EQ(first.tryLock(), FileLock::Result::Locked);
    EXPECT_EQ(readFile(path).trimmed().toLongLong(), static_cast<qlonglong>(::getpid())) << "names its holder";
    EXPECT_EQ(second.tryLock(), FileLock::Result::HeldElsewhere);
    EXPECT_TRUE(second.problem().contains(QStringLiteral("held by another process"))) << second.problem().toStdString();

    first.unlock();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(second.tryLock(), FileLock::Result::Locked);
    EXPECT_TRUE(second.problem().isEmpty());
    EXPECT_EQ(first.tryLock(), FileLock::Result::HeldElsewhere);

    // A file put in its place meanwhile is not ours to remove.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(writeFile(path, "someone else's\n"));
    second.unlock();
    EXPECT_EQ(readFile(path), QByteArray("someone else's\n"));
}
