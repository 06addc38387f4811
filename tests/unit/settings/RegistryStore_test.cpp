#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(RegFileStore, UnreadableFilesAreKeptBesideAndTheStoreStartsEmpty) {
    const QByteArray good = RegFileStore::serialize({});
    const QByteArray cases[] = {
        "garbage\x01\x02",
        QByteArray(),  // emptied
        good + "\"Zoom\"=dword:0000",  // cut off in the middle of a value
        good + "\"Zoom\"=dword:zzzzzzzz\n",
        good + "\"Skin\"=\"unterminated\n",
        good + "\"Bytes\"=hex:1,2,3xx\n",
    };
    for (const QByteArray& content : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Orvanta.reg";
        ASSERT_TRUE(writeFile(path, content));
        RegFileStore store(path);
        ASSERT_TRUE(store.open());
        EXPECT_TRUE(store.values().empty()) << content.constData();
        ASSERT_FALSE(store.backupPath().isEmpty()) << content.constData();
        EXPECT_EQ(readFile(store.backupPath()), content);
        // Nothing is written until a save; the save leaves the backup alone.
        EXPECT_EQ(readFile(path), content);
        store.writeInteger("Zoom", 3);
        ASSERT_TRUE(store.close());
        EXPECT_EQ(readFile(store.backupPath()), content);
        RegFileStore reread(path);
        reread.open();
        EXPECT_EQ(reread.readInteger("Zoom"), 3);
    }
}

TEST(RegFileStore, AcceptsWhatAnExportLooksLike) {
    std::map<QString, MemoryRegistryStore::Value> values;
    const QByteArray exported =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Foreign\"=dword:00000001\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\r\n"
        "\"Long\"=hex:01,02,\\\r\n  03\r\n\"Zoom\"=DWORD:00000004\r\n";
    ASSERT_TRUE(RegFileStore::parse(exported, values));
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
        EXPECT_TRUE(RegFileStore::parse(readFile(path), values)) << "round " << round;
    }
}
