#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/IniFile.h"

namespace {

IniFile ini(const char* text) { return IniFile::fromBytes(QByteArray(text)); }

TEST(IniFile, ReadsByTheProfileRules) {
    const IniFile f = ini(
        "; a comment=not a key\n"
        "  [ Main ]  \n"
        "  Left =  10  \n"
        "Name=\"  quoted  \"\n"
        "Single='x'\n"
        "Half=\"open\n"
        "noequals\n"
        "left=99\n"
        "[main]\n"
        "Top=5\n");
    EXPECT_EQ(f.readInteger("MAIN", "LEFT", -1), 10);  // case-insensitive, first key wins
    EXPECT_EQ(f.readString("main", "name"), "  quoted  ");  // one pair of quotes, inner blanks kept
    EXPECT_EQ(f.readString("main", "single"), "x");
    EXPECT_EQ(f.readString("main", "half"), "\"open");
    EXPECT_FALSE(f.valueExists("main", "noequals"));
    EXPECT_FALSE(f.valueExists("main", "; a comment"));
    // A repeated section is not searched: the first one wins, as with the profile functions.
    EXPECT_EQ(f.readInteger("main", "top", -7), -7);
    EXPECT_EQ(f.readString("nosuch", "key", "def"), "def");
    EXPECT_EQ(f.keys("Main"), QStringList({"Left", "Name", "Single", "Half", "left"}));
}

TEST(IniFile, IntegerRule) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},           {"42", 42},         {" -7 ", -7},        {"+3", 3},
        {"0x1", 1},         {"0X1f", 31},       {"0xFFFFFFFF", -1},  {"-0x10", -16},
        {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},           {"0x100000000", std::nullopt},
        {"abc", std::nullopt}, {"12abc", std::nullopt}, {"", std::nullopt}, {"0x", std::nullopt},
        {"1.5", std::nullopt}, {"--1", std::nullopt}, {"$1F", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(IniFile::parseInteger(QString::fromLatin1(c.text)), c.value) << c.text;
    // A non-number gives the caller's default.
    EXPECT_EQ(ini("[A]\nk=letters\n").readInteger("a", "k", 6), 6);
}

TEST(IniFile, WritesInPlaceAndKeepsTheRest) {
    IniFile f = ini("; head\r\n[One]\r\nA = 1\r\n\r\n[Two]\r\nB=2\r\n");
    f.writeInteger("one", "a", 5);     // in place
    f.writeString("ONE", "New", "x");  // appended to its section, before the blank line
    f.writeString("Three", "C", "3");  // new section at the end
    f.writeString("two", "B", "multi\nline");
    EXPECT_EQ(f.toBytes(),
              QByteArray("; head\r\n[One]\r\na=5\r\nNew=x\r\n\r\n[Two]\r\nB=multi line\r\n\r\n[Three]\r\nC=3\r\n"));
    f.deleteKey("one", "new");
    f.eraseSection("two");
    EXPECT_EQ(f.toBytes(), QByteArray("; head\r\n[One]\r\na=5\r\n\r\n[Three]\r\nC=3\r\n"));
}

TEST(IniFile, StrayCarriageReturnsSurviveARoundTrip) {
    // Found by fuzzing. A CR at the very end, with no line break after it, was dropped.
    // Also: a second byte-order mark behind the file's own was taken for one and dropped.
    for (const char* text : {"[A]\r\nk=1\r\r", "[A]\rk=1\n", "k\r", "[A]\r\nk=1\nx\r",
                             "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"}) {
        const QByteArray once = IniFile::fromBytes(text).toBytes();
        EXPECT_EQ(IniFile::fromBytes(once).toBytes(), once) << text;
    }
    EXPECT_EQ(IniFile::fromBytes("[A]\r\nk=1\r\r").toBytes(), QByteArray("[A]\r\nk=1\r\r"));
    EXPECT_EQ(IniFile::fromBytes("\xEF\xBB\xBF\xEF\xBB\xBFk").toBytes(), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFk"));
}

TEST(IniFile, EncodingRoundTrips) {
    // Windows-1252 bytes (not valid UTF-8) are read as such and written back unchanged.
    const QByteArray cp = "[S]\nName=Caf\xE9 \x80\x81\nLast=1";
    IniFile a = IniFile::fromBytes(cp);
    EXPECT_EQ(a.readString("s", "name"), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC\xC2\x81"));
    EXPECT_EQ(a.toBytes(), cp);
    a.writeString("S", "Other", QString::fromUtf8("\xE2\x82\xAC"));
    EXPECT_EQ(a.toBytes().right(15), QByteArray("Last=1\nOther=\x80\n"));
    // A text that does not fit Windows-1252 makes the file UTF-8 rather than losing it.
    a.writeString("S", "Other", QString::fromUtf8("\xE6\x97\xA5"));
    EXPECT_EQ(IniFile::fromBytes(a.toBytes()).readString("s", "name"), a.readString("s", "name"));
    EXPECT_EQ(IniFile::fromBytes(a.toBytes()).readString("s", "other"), QString::fromUtf8("\xE6\x97\xA5"));
    // Found by fuzzing: when the edit removes the only invalid bytes, the rest is kept as text.
    IniFile flip = IniFile::fromBytes("[S]\nA=\xC3\xA9\nB=\xE9\n");
    const QString before = flip.readString("S", "A");
    flip.writeString("S", "B", "plain");
    EXPECT_EQ(IniFile::fromBytes(flip.toBytes()).readString("S", "A"), before);
    // UTF-8 with a byte-order mark.
    IniFile bom = IniFile::fromBytes("\xEF\xBB\xBF[S]\nk=\xC3\xA9");
    EXPECT_EQ(bom.readString("S", "k"), QString::fromUtf8("\xC3\xA9"));
    bom.writeInteger("S", "n", 1);
    EXPECT_EQ(bom.toBytes(), QByteArray("\xEF\xBB\xBF[S]\nk=\xC3\xA9\nn=1\n"));
}

TEST(IniFile, FileRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    IniFile missing(path);
    EXPECT_FALSE(missing.loaded());
    missing.writeInteger("Main", "Left", 3);
    ASSERT_TRUE(missing.save());
    IniFile back(path);
    EXPECT_TRUE(back.loaded());
    EXPECT_EQ(back.readInteger("main", "left", 0), 3);
    EXPECT_FALSE(IniFile().save());  // no path: reported, not pretended
}

}  // namespace
