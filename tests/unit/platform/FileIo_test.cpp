/*
 * Checks the file reading and atomic writing of FileIo against real files in a temporary folder
 * that each test makes for itself. The read tests pair each kind of path with the status and bytes
 * it must give. The write tests look at the content afterwards and then list the folder through
 * `leftovers`, so a temporary file that outlives a save, or one removed by mistake, shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "PrintQString.h"
#include "platform/FileIo.h"

using FileIo::ReadStatus;

namespace {
// Files beside `path` other than the ones named: what a write left behind.
QStringList leftovers(const QString& folder, const QStringList& expected) {
    // Hidden is needed because temporary names such as `.b.reg.tmp-x3` start with a dot; System
    // adds entries like fifos and broken links.
    QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // An expected name that is absent passes unnoticed here, so the tests check the content of
    // those files separately.
    for (const QString& name : expected) found.removeAll(name);
    return found;
}

}  // namespace

TEST(FileIo, ReadsRegularFilesWithinTheLimitOnly) {
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    ASSERT_TRUE(writeFile(d + "small", "hello"));
    ASSERT_TRUE(writeFile(d + "exact", QByteArray(64, 'x')));
    // Sparse, so its size is far over the 64-byte limit while it takes up hardly any disk space.
    ASSERT_TRUE(makeSparseFile(d + "huge", 600LL * 1024 * 1024));
    // With no writer at the other end, a plain blocking open of this fifo for reading would wait
    // forever.
    ASSERT_EQ(mkfifo(QFile::encodeName(d + "fifo").constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(d + "small", d + "link"));
    ASSERT_TRUE(QFile::link("/dev/zero", d + "zero"));
    ASSERT_TRUE(QFile::link(d + "gone", d + "dangling"));
    ASSERT_TRUE(QFile::link(d + "loop2", d + "loop1"));
    ASSERT_TRUE(QFile::link(d + "loop1", d + "loop2"));
    ASSERT_TRUE(QDir(d).mkdir("folder"));

    // The limit is inclusive: "exact" holds 64 bytes and is read whole at a limit of 64. A link
    // counts as what it leads to, so one to a missing file is Missing, while one to a device, or a
    // loop, is NotRegular.
    const struct {
        const char* name;
        ReadStatus status;
        QByteArray bytes;
    } cases[] = {
        {"small", ReadStatus::Ok, "hello"},
        {"exact", ReadStatus::Ok, QByteArray(64, 'x')},
        {"link", ReadStatus::Ok, "hello"},
        {"missing", ReadStatus::Missing, {}},
        {"dangling", ReadStatus::Missing, {}},
        {"huge", ReadStatus::TooLarge, {}},
        {"fifo", ReadStatus::NotRegular, {}},
        {"zero", ReadStatus::NotRegular, {}},
        {"loop1", ReadStatus::NotRegular, {}},
        {"folder", ReadStatus::NotRegular, {}},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that a failed read has to empty the buffer, not just leave it
        // alone.
        QByteArray bytes = "stale";
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(FileIo::readRegularFile(d + c.name, 64, bytes), c.status) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_LT(clock.elapsed(), 5000) << c.name << " must not block";
    }
    // Here the number is how much to read, not a ceiling: the 600 MB file gives its first 26
    // bytes, not TooLarge.
    QByteArray start;
    EXPECT_EQ(FileIo::readFileStart(d + "huge", 26, start), ReadStatus::Ok);
    EXPECT_EQ(start.size(), 26);
    EXPECT_EQ(FileIo::readFileStart(d + "fifo", 26, start), ReadStatus::NotRegular);
}

TEST(FileIo, AFileWeMayNotReadIsReportedAsSuch) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/secret";
    ASSERT_TRUE(writeFile(path, "x"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    // Root may read a file whatever its mode, so the read is made inside `asPlainUser`.
    EXPECT_TRUE(asPlainUser([&] {
        QByteArray bytes;
        return FileIo::readRegularFile(path, 64, bytes) == ReadStatus::NoPermission && bytes.isEmpty();
    }));
}

TEST(FileIo, AWriteReplacesTheFileThroughItsLinkAndKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    ASSERT_TRUE(QDir(d).mkdir("own"));
    ASSERT_TRUE(writeFile(d + "own/target", "old"));
    ASSERT_TRUE(QFile::setPermissions(d + "own/target", QFile::ReadOwner | QFile::WriteOwner));
    // The target is relative to the folder of the link, not to the working directory.
    ASSERT_TRUE(QFile::link("own/target", d + "link"));

    QString error;
    ASSERT_TRUE(FileIo::writeAtomically(d + "link", "new", &error)) << error.toStdString();
    // A rename onto the link's own path would have put a regular file in its place and left the
    // target old.
    EXPECT_TRUE(QFileInfo(d + "link").isSymLink());
    EXPECT_EQ(readFile(d + "own/target"), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(d + "own/target").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(leftovers(d, {"own", "link"}), QStringList());
    // Both folders are listed, as a temporary file could lie beside the link or beside the target.
    EXPECT_EQ(leftovers(d + "own", {"target"}), QStringList());

    ASSERT_TRUE(FileIo::writeAtomically(d + "fresh", "made", &error)) << error.toStdString();
    EXPECT_EQ(readFile(d + "fresh"), QByteArray("made"));
}

TEST(FileIo, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    const QByteArray old(100, 'o');
    ASSERT_TRUE(writeFile(d + "store", old));
    QString error;
    {
        // The old 100 bytes fit under this limit and the new 5000 do not, so the write fails
        // partway; the limit ends with the block.
        const FileSizeLimit fullDisk(1000);
        EXPECT_FALSE(FileIo::writeAtomically(d + "store", QByteArray(5000, 'n'), &error));
        EXPECT_FALSE(FileIo::writeAtomically(d + "new", QByteArray(5000, 'n')));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(d + "store"), old);
    EXPECT_EQ(leftovers(d, {"store"}), QStringList());
    // No folder to write into.
    EXPECT_FALSE(FileIo::writeAtomically(d + "none/store", "x", &error));
    EXPECT_FALSE(FileIo::writeAtomically(QString(), "x", &error));
}

// A save killed before its rename leaves a temporary file; the next save of that file takes
// it away, and only its own, whatever characters the file's name holds.
TEST(FileIo, AWriteRemovesItsOwnLeftoversOnly) {
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    for (const char* name : {".a[1].reg.tmp-x1", ".a1.reg.tmp-x2", ".b.reg.tmp-x3"}) ASSERT_TRUE(writeFile(d + name, "old"));
    ASSERT_TRUE(FileIo::writeAtomically(d + "a[1].reg", "new"));
    EXPECT_EQ(readFile(d + "a[1].reg"), QByteArray("new"));
    // Taken as a wildcard, `a[1].reg` would match `a1.reg` and not itself, removing x2 and leaving
    // x1.
    EXPECT_EQ(leftovers(d, {"a[1].reg"}), QStringList({".a1.reg.tmp-x2", ".b.reg.tmp-x3"}));
}
