#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <pwd.h>
#include <unistd.h>

#include "PrintQString.h"

#include "platform/RegFileStore.h"


TEST(RegFileStore, EveryValueTypeSurvivesARealFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Quenlis/Orvanta.reg";
    const QString tricky = QString::fromUtf8("C:\\Skins\\\"Zürich\" клок");
    const QByteArray bytes = QByteArray::fromHex("9a9999999999dd40");
    {
        RegFileStore store(path);
        ASSERT_TRUE(store.open());
        store.writeInteger("Zoom", 10);
        store.writeInteger("Left", -42);
        store.writeString("Skin", tricky);
        store.writeString("Two lines", "a\nb");
        store.writeBinary("DTPicker1", bytes);
        store.writeBinary("Empty", QByteArray());
        ASSERT_TRUE(store.close());
    }
    const QString text = QString::fromUtf8(readFile(path));
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n"));
    EXPECT_TRUE(text.contains("\"Zoom\"=dword:0000000a\n"));
    EXPECT_TRUE(text.contains("\"Left\"=dword:ffffffd6\n"));
    EXPECT_TRUE(text.contains("\"DTPicker1\"=hex:9a,99,99,99,99,99,dd,40\n"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("\"Skin\"=\"C:\\\\Skins\\\\\\\"Zürich\\\" клок\"\n")));

    RegFileStore again(path);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.readInteger("Zoom"), 10);
    EXPECT_EQ(again.readInteger("Left"), -42);
    EXPECT_EQ(again.readString("Skin"), tricky);
    EXPECT_EQ(again.readString("Two lines"), QString("a\nb"));
    EXPECT_EQ(again.readBinary("DTPicker1"), bytes);
    EXPECT_EQ(again.readBinary("Empty"), QByteArray());
    // A value read with the wrong type is not there for that type.
    EXPECT_EQ(again.readInteger("Skin"), std::nullopt);
    EXPECT_EQ(again.typeOf("Skin"), IRegistryStore::Type::String);
    EXPECT_TRUE(again.backupPath().isEmpty());
}

namespace {
QByteArray storeText(const QByteArray& lines) { return RegFileStore::serialize({}) + lines; }

// Everything in `folder` whose name starts with "Orvanta.reg.bad-".
QStringList keptAside(const QString& folder) {
    return QDir(folder).entryList({"Orvanta.reg.bad-*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
}

}  // namespace

// A file with the header is read line by line: each damaged line costs its own value, and a
// copy of the whole file is kept beside while the file itself stays until the next save.
TEST(RegFileStore, DamagedLinesCostTheirOwnValueAndTheFileIsCopiedBeside) {
    const struct {
        QByteArray text;
        std::vector<const char*> kept;
    } cases[] = {
        {storeText("\"Zoom\"=dword:00000003\n\"Top\"=dword:zzzzzzzz\n\"Left\"=dword:00000007\n"), {"Zoom", "Left"}},
        {storeText("\"Skin\"=\"unterminated\n\"Zoom\"=dword:00000003\n"), {"Zoom"}},
        {storeText("\"Bytes\"=hex:1,2,3xx\n\"Zoom\"=dword:00000003\n"), {"Zoom"}},
        {storeText("\"Zoom\"=dword:00000003\n\"Top\"=dword:0000"), {"Zoom"}},  // cut off in a value
        {storeText("[HKEY_CURRENT_USER\\Software\\Quenlis\n\"Zoom\"=dword:00000003\n"), {"Zoom"}},
        {storeText("[HKEY_CURRENT_USER\\Other]\n\"Foreign\"=dword:00000001\n"), {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Orvanta.reg";
        ASSERT_TRUE(writeFile(path, c.text));
        RegFileStore store(path);
        ASSERT_TRUE(store.open());
        EXPECT_EQ(store.values().size(), c.kept.size()) << c.text.constData();
        for (const char* name : c.kept) EXPECT_EQ(store.typeOf(name), IRegistryStore::Type::Dword) << name;
        ASSERT_FALSE(store.backupPath().isEmpty()) << c.text.constData();
        EXPECT_EQ(readFile(store.backupPath()), c.text);
        EXPECT_EQ(readFile(path), c.text) << "nothing is written before a save";
        store.writeInteger("Marks", 2);
        ASSERT_TRUE(store.close());
        EXPECT_EQ(readFile(store.backupPath()), c.text);
        RegFileStore reread(path);
        reread.open();
        EXPECT_EQ(reread.readInteger("Marks"), 2);
        for (const char* name : c.kept) EXPECT_TRUE(reread.readInteger(name).has_value()) << name;
        EXPECT_TRUE(reread.backupPath().isEmpty());
    }
}

// What cannot be read as a store at all is moved aside whole (a link as a link) and a new
// regular file takes its place at the next save; nothing it pointed to is touched.
TEST(RegFileStore, WhatIsNoStoreIsMovedAsideWholeAndReplacedByANewFile) {
    const std::vector<std::pair<const char*, std::function<bool(const QString& dir, const QString& path)>>> cases = {
        {"garbage", [](const QString&, const QString& p) { return writeFile(p, "garbage\x01\x02"); }},
        {"emptied", [](const QString&, const QString& p) { return writeFile(p, QByteArray()); }},
        {"link to another file",
         [](const QString& d, const QString& p) {
             return writeFile(d + "/passwd", "root:x:0:0::/root:/bin/sh\n") && QFile::link(d + "/passwd", p);
         }},
        {"FIFO", [](const QString&, const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"link to /dev/zero", [](const QString&, const QString& p) { return QFile::link("/dev/zero", p); }},
        // Saved through, it would make a file wherever it points.
        {"link that leads nowhere", [](const QString& d, const QString& p) { return QFile::link(d + "/gone/x.reg", p); }},
        {"500 MB", [](const QString&, const QString& p) { return makeSparseFile(p, 500LL * 1024 * 1024); }},
        {"folder", [](const QString&, const QString& p) { return QDir().mkpath(p); }},
    };
    for (const auto& [label, make] : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Orvanta.reg";
        ASSERT_TRUE(make(dir.path(), path)) << label;
        const bool wasLink = QFileInfo(path).isSymLink();
        const bool wasFolder = QFileInfo(path).isDir();
        RegFileStore store(path);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(store.open());
        EXPECT_LT(clock.elapsed(), 5000) << label;
        EXPECT_TRUE(store.values().empty()) << label;
        ASSERT_EQ(keptAside(dir.path()).size(), 1) << label;
        const QFileInfo aside(store.backupPath());
        EXPECT_EQ(aside.isSymLink(), wasLink) << label;
        EXPECT_EQ(aside.isDir(), wasFolder) << label;
        EXPECT_FALSE(QFileInfo::exists(path) || QFileInfo(path).isSymLink()) << label;

        store.writeInteger("Zoom", 3);
        ASSERT_TRUE(store.close()) << label;
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << label;
        RegFileStore reread(path);
        reread.open();
        EXPECT_EQ(reread.readInteger("Zoom"), 3) << label;
        if (QFile::exists(dir.path() + "/passwd")) {
            EXPECT_EQ(readFile(dir.path() + "/passwd"), QByteArray("root:x:0:0::/root:/bin/sh\n"));
        }
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/gone")) << label;
    }
}

// A store that reads well is saved through its link: people keep it in folders of their own.
TEST(RegFileStore, AGoodStoreBehindALinkIsSavedThroughIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/mine"));
    const QString target = dir.path() + "/mine/settings.reg";
    const QString path = dir.path() + "/Orvanta.reg";
    ASSERT_TRUE(writeFile(target, storeText("\"Zoom\"=dword:00000001\n")));
    ASSERT_TRUE(QFile::link(target, path));
    RegFileStore store(path);
    store.open();
    EXPECT_EQ(store.readInteger("Zoom"), 1);
    store.writeInteger("Zoom", 4);
    ASSERT_TRUE(store.close());
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(readFile(target).contains("\"Zoom\"=dword:00000004"));
    EXPECT_TRUE(keptAside(dir.path()).isEmpty());
}

// A store we may not read is left alone: nothing is saved over it.
TEST(RegFileStore, AStoreWeMayNotReadIsNeverSavedOver) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvanta.reg";
    const QByteArray text = storeText("\"Zoom\"=dword:00000001\n");
    ASSERT_TRUE(writeFile(path, text));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    EXPECT_TRUE(asPlainUser([&] {
        RegFileStore store(path);
        if (!store.open() || !store.savingBlocked()) return false;
        store.writeInteger("Zoom", 4);
        return !store.close();
    }));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readFile(path), text);
    EXPECT_TRUE(keptAside(dir.path()).isEmpty());
}

// A full disk: the old file stays as it was, nothing is left beside it, and the next save,
// with room again, writes what the failed one could not.
TEST(RegFileStore, ASaveOnAFullDiskKeepsTheOldFileAndIsMadeAgainByTheNext) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvanta.reg";
    const QByteArray text = storeText("\"Zoom\"=dword:00000001\n");
    ASSERT_TRUE(writeFile(path, text));
    RegFileStore store(path);
    store.open();
    store.writeString("Long", QString(4000, 'x'));
    {
        const FileSizeLimit fullDisk(1024);
        EXPECT_FALSE(store.close());
        EXPECT_TRUE(store.failure().startsWith(path + " could not be written (write: ")) << store.failure().toStdString();
    }
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Orvanta.reg"});
    EXPECT_TRUE(store.open());
    ASSERT_TRUE(store.close());
    EXPECT_TRUE(readFile(path).contains("\"Long\"=\"xxxx"));
}

TEST(RegFileStore, AcceptsWhatAnExportLooksLike) {
    std::map<QString, MemoryRegistryStore::Value> values;
    const QByteArray exported =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Foreign\"=dword:00000001\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\r\n"
        "\"Long\"=hex:01,02,\\\r\n  03\r\n\"Zoom\"=DWORD:00000004\r\n";
    // The other key's value is not ours to keep.
    ASSERT_EQ(RegFileStore::parse(exported, values), RegFileStore::ParseResult::LinesDropped);
    EXPECT_EQ(values.count("Foreign"), 0u);
    EXPECT_EQ(values["Long"].binary, QByteArray::fromHex("010203"));
    EXPECT_EQ(values["Zoom"].integer, 4);
}

// A save killed at any moment leaves the old or the new file, never a torn one.
TEST(RegFileStore, KilledSavesLeaveAParseableFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvanta.reg";
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RegFileStore store(path);
            store.open();
            for (int i = 0;; ++i) {
                for (int k = 0; k < 300; ++k)
                    store.writeString(QStringLiteral("Value%1").arg(k), QString(200, QChar('a' + i % 26)));
                store.close();
            }
        }
        usleep(static_cast<useconds_t>(2000 + round * 3100));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (!QFile::exists(path)) continue;
        std::map<QString, MemoryRegistryStore::Value> values;
        EXPECT_EQ(RegFileStore::parse(readFile(path), values), RegFileStore::ParseResult::Complete) << "round " << round;
    }
    // A file named just before a kill is cleared by the next save.
    {
        RegFileStore store(path);
        store.open();
        store.writeString(QStringLiteral("After"), QStringLiteral("kills"));
        store.close();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Orvanta.reg"});
}

// A save that cannot be made says why in a sentence for the user, and writes nothing
// anywhere; a store with nothing to save does not fail.
TEST(RegFileStore, ASaveThatCannotBeMadeSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.path() + "/Quenlis", "a file where the folder should be"));
    RegFileStore refused(dir.path() + "/refused.reg");
    refused.refuseSaving("Another clock keeps them.");
    const struct {
        const char* what;
        RegFileStore store;
        QString words;
    } cases[] = {
        {"a file in the folder's place", RegFileStore(dir.path() + "/Quenlis/Orvanta.reg"),
         "The folder " + dir.path() + "/Quenlis cannot be made"},
        {"refused", std::move(refused), "Another clock keeps them."},
    };
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (auto c : cases) {
        ASSERT_TRUE(c.store.open()) << c.what;
        EXPECT_TRUE(c.store.close()) << "nothing to save: " << c.what;
        EXPECT_TRUE(c.store.failure().isEmpty()) << c.what;
        c.store.writeInteger("Zoom", 2);
        EXPECT_FALSE(c.store.close()) << c.what;
        EXPECT_TRUE(c.store.failure().startsWith(c.words)) << c.what << ": " << c.store.failure().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// Without $HOME and $XDG_CONFIG_HOME (a relative one counts as none) the store lies in the
// home folder of the user database, never under the root folder.
TEST(RegFileStore, TheDefaultPlaceNeedsNoEnvironment) {
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    const bool hadHome = qEnvironmentVariableIsSet("HOME"), hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    const QString path = RegFileStore::defaultPath();
    if (hadHome) qputenv("HOME", home);
    if (hadConfig) qputenv("XDG_CONFIG_HOME", config); else qunsetenv("XDG_CONFIG_HOME");
    const passwd* entry = getpwuid(getuid());
    ASSERT_TRUE(entry && entry->pw_dir);
    EXPECT_EQ(path, QFile::decodeName(entry->pw_dir) + "/.config/Quenlis/Orvanta.reg");
}

// A text written in Latin-1 keeps its letters, and the file as it was is kept beside.
TEST(RegFileStore, BytesThatAreNoUtf8AreReadAsLatin1AndTheFileIsCopied) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Orvanta.reg";
    const QByteArray text = storeText("\"Skin\"=\"Caf\xe9\"\n\"Zoom\"=dword:00000002\n");
    ASSERT_TRUE(writeFile(path, text));
    RegFileStore store(path);
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.readString("Skin"), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(store.readInteger("Zoom"), 2);
    ASSERT_FALSE(store.backupPath().isEmpty());
    EXPECT_EQ(readFile(store.backupPath()), text);
}
