#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "TestSupport.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageList.h"
#include "options/ClockModel.h"

namespace {
// The list as its views see it: the entries it shows, the texts it hands out, and the
// choice it stores in the model.
struct LanguageFilesTest : ::testing::Test {
    QTemporaryDir folder;
    ClockModel model;
    LanguageList list{model};
    QStringList shown;
    int shownSelected = -2;
    LanguageLookup texts;
    int appliedCount = 0;

    void SetUp() override {
        QObject::connect(&list, &LanguageList::listChanged, [this](const QStringList& entries, int selected) {
            shown = entries;
            shownSelected = selected;
        });
        QObject::connect(&list, &LanguageList::applied, [this](const LanguageLookup& t) {
            texts = t;
            ++appliedCount;
        });
    }
    QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The text the last applied language gives the row that retitles `target`.
    QString textFor(const char* target) {
        EXPECT_TRUE(texts) << "nothing applied";
        for (const LanguageKey& row : languageKeyTable())
            if (QLatin1String(row.target) == QLatin1String(target)) return texts ? textOf(texts, row) : QString();
        ADD_FAILURE() << "no row for " << target;
        return QString();
    }
    QStringList comboItems() const { return shown; }
    void pick(int index) { list.choose(index); }
};
}  // namespace

TEST_F(LanguageFilesTest, NoFilesListsOnlyTheBuiltInEntry) {
    list.findLanguageFiles(folder.path());
    EXPECT_EQ(comboItems(), QStringList{"English (Default)"});
    EXPECT_EQ(list.files(), QStringList{"English (Default)"});
    EXPECT_EQ(shownSelected, 0);
    EXPECT_EQ(appliedCount, 1);
    EXPECT_EQ(textFor("Quad1"), QStringLiteral("Squares"));
    EXPECT_EQ(textFor("BitBtn1"), QStringLiteral("Exit!"));
    EXPECT_EQ(model.options().LanguageName, QStringLiteral("English (Default)"));
}

TEST_F(LanguageFilesTest, ListsFilesOnlyWithTheirNamesAndUnknownForNone) {
    write("b.lang", "[Main]\nLanguage=Deutsch\n");
    write("a.lang", "[Menu]\nExit=Ende\n");
    write("c.LANG", "[main]\nlanguage = Deutsch\n");
    write("notes.txt", "[Main]\nLanguage=Text\n");
    ASSERT_TRUE(QDir(folder.path()).mkdir("x.lang"));
    list.findLanguageFiles(folder.path());
    EXPECT_EQ(comboItems(), (QStringList{"English (Default)", "Unknown", "Deutsch", "Deutsch"}));
    EXPECT_EQ(list.files(),
              (QStringList{"English (Default)", QFileInfo(path("a.lang")).absoluteFilePath(),
                           QFileInfo(path("b.lang")).absoluteFilePath(), QFileInfo(path("c.LANG")).absoluteFilePath()}));
}

TEST_F(LanguageFilesTest, StoredIndexSelectsAndAppliesAndOneBeyondTheListGivesBuiltIns) {
    write("a.lang", "[Main]\nLanguage=Kurz\n[Menu]\nExit=Ende\n[Page1]\nrb14=Letzte Periode\n");
    model.edit([](ClockOptions& o) { o.LanguageIndex = 1; });
    list.findLanguageFiles(folder.path());
    EXPECT_EQ(shownSelected, 1);
    EXPECT_EQ(textFor("Exit1"), QStringLiteral("Ende"));
    EXPECT_EQ(textFor("Zoom1"), QStringLiteral("Zoom"));
    EXPECT_EQ(textFor("Label151"), QStringLiteral("Letzte Periode"));
    EXPECT_EQ(model.options().LanguageName, QStringLiteral("Kurz"));

    // The file was deleted between two runs: the stored index now points past the end.
    QFile::remove(path("a.lang"));
    list.findLanguageFiles(folder.path());
    EXPECT_EQ(shownSelected, -1);
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(textFor("Exit1"), QStringLiteral("Exit"));
    EXPECT_EQ(textFor("Label151"), QStringLiteral("Last Female Period"));
    EXPECT_EQ(model.options().LanguageIndex, 0);
    EXPECT_EQ(model.options().LanguageName, QString());
}

TEST_F(LanguageFilesTest, PickingAnEntryAppliesAtOnceAndEnglishRestoresEverything) {
    write("de.lang", "[Main]\nLanguage=Deutsch\nbbtn1=Schluss!\n[Menu]\nExit=Beenden\nSound3=Alle 10 Minuten\n");
    list.findLanguageFiles(folder.path());
    // The choice reaches the model, and whoever follows the model sees it.
    int modelChanges = 0;
    QObject::connect(&model, &ClockModel::optionsChanged, [&] { ++modelChanges; });
    pick(1);
    EXPECT_EQ(textFor("Exit1"), QStringLiteral("Beenden"));
    EXPECT_EQ(textFor("Every10minutes1"), QStringLiteral("Alle 10 Minuten"));
    EXPECT_EQ(textFor("BitBtn1"), QStringLiteral("Schluss!"));
    EXPECT_EQ(model.options().LanguageIndex, 1);
    EXPECT_EQ(model.options().LanguageName, QStringLiteral("Deutsch"));
    EXPECT_EQ(modelChanges, 1);
    pick(0);
    for (const LanguageKey& row : languageKeyTable()) EXPECT_EQ(textOf(texts, row), row.defaultText()) << row.target;
    EXPECT_EQ(model.options().LanguageIndex, 0);
    EXPECT_EQ(modelChanges, 2);
}

TEST_F(LanguageFilesTest, TextIsUtf8WhenValidElseWindows1252) {
    const struct {
        QByteArray bytes;
        QString exit;
    } cases[] = {
        {"[Menu]\r\nExit=\xD0\x92\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4\r\n", QStringLiteral(u"Выход")},
        {"\xEF\xBB\xBF[Menu]\nExit=Fermer l\xE2\x80\x99horloge\n", QStringLiteral(u"Fermer l’horloge")},
        {"[Menu]\nExit=Schlie\xDF" "en \x80 \x96\n", QStringLiteral(u"Schließen € –")},
        {"[MENU]\n  exit  =  \"  quoted  \"  \n", QStringLiteral("  quoted  ")},
        {"[Menu]\nExit=\nExit=second\n", QString()},
    };
    for (const auto& c : cases) {
        write("t.lang", c.bytes);
        const LanguageLookup file = readLanguageFile(path("t.lang"));
        EXPECT_EQ(file("Menu", "Exit", "fallback"), c.exit) << c.bytes.toStdString();
    }
    EXPECT_EQ(readLanguageFile(path("missing.lang"))("Menu", "Exit", "fallback"), QStringLiteral("fallback"));
}

// The list reads one key of each file without making a document of it; it must find what
// reading the whole file finds.
TEST_F(LanguageFilesTest, TheListedNameIsWhatTheFileSays) {
    const QByteArray cases[] = {
        "[main]\n language = \"Deutsch\" \n",
        "\xEF\xBB\xBF[Main]\r\nLanguage=Fran\xC3\xA7" "ais\r\n",
        "[Main]\nLanguage=Fran\xE7" "ais\n[Menu]\nExit=\x80\n",
        "[Menu]\nLanguage=Menu\n[Main]\nLanguage=Second section\n",
        "[Main]\nx=1\n[Other]\nLanguage=no\n[Main]\nLanguage=Late\n",
        "[Main]\nLanguage",
        "",
    };
    for (const QByteArray& bytes : cases) {
        write("t.lang", bytes);
        EXPECT_EQ(readLanguageName(path("t.lang")),
                  readLanguageFile(path("t.lang"))("Main", "Language", "Unknown")) << bytes.toStdString();
    }
}

// A text longer than any caption needs is cut, the language's name as well; shorter ones
// are handed on whole.
TEST_F(LanguageFilesTest, TextsLongerThanAnyCaptionAreCut) {
    const QByteArray huge(3 * 1024 * 1024 / 2, 'x');
    write("a.lang", "[Main]\nLanguage=" + huge + "\n[Menu]\nExit=" + huge + "\nZoom=" +
                        QByteArray(int(kMaxTextChars), 'z') + "\n");
    list.findLanguageFiles(folder.path());
    ASSERT_EQ(comboItems().size(), 2);
    EXPECT_EQ(comboItems()[1], QString(kMaxTextChars, 'x'));
    pick(1);
    EXPECT_EQ(textFor("Exit1"), QString(kMaxTextChars, 'x'));
    EXPECT_EQ(textFor("Zoom1"), QString(kMaxTextChars, 'z'));
}

// A FIFO, a link to a device or a huge file costs nothing to list or to pick, and a text
// holding markup is shown as the text it is.
TEST_F(LanguageFilesTest, FilesThatAreNoLanguageFilesAndMarkupStayHarmless) {
    write("a.lang", "[Main]\nLanguage=<b>Bold</b>\nlb43=<table><tr><td><img src=\"/etc/hostname\"></td></tr></table>\n");
    ASSERT_EQ(mkfifo(QFile::encodeName(path("b.lang")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("c.lang")));
    ASSERT_TRUE(makeSparseFile(path("d.lang"), 300LL * 1024 * 1024));
    QElapsedTimer clock;
    clock.start();
    list.findLanguageFiles(folder.path());
    // A FIFO is no file to the listing; the others are listed without being read.
    EXPECT_EQ(comboItems(), (QStringList{"English (Default)", "<b>Bold</b>", "Unknown", "Unknown"}));
    // The text is handed on as written; the window shows it as plain text (its own test).
    pick(1);
    EXPECT_TRUE(textFor("Label143").startsWith("<table>"));
    for (int i = 2; i <= 3; ++i) {
        pick(i);
        EXPECT_EQ(textFor("Exit1"), QStringLiteral("Exit")) << i;
    }
    EXPECT_LT(clock.elapsed(), 5000);
}

// The language files we ship carry every key of the table, each translated.
TEST(ShippedLanguages, EveryFileIsCompleteUtf8) {
    const QDir assets(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../../assets"));
    const QStringList names = assets.entryList({QStringLiteral("*.lang")}, QDir::Files);
    EXPECT_GE(names.size(), 3);
    for (const QString& name : names) {
        QFile f(assets.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(bytes);
        EXPECT_FALSE(utf8.hasError()) << name.toStdString();
        const LanguageLookup file = readLanguageFile(assets.filePath(name));
        EXPECT_NE(file("Main", "Language", ""), QString()) << name.toStdString();
        int same = 0;
        for (const LanguageKey& row : languageKeyTable()) {
            const QString text = file(row.section, row.key, QStringLiteral("\x01missing"));
            EXPECT_NE(text, QStringLiteral("\x01missing")) << name.toStdString() << " " << row.section << "/" << row.key;
            EXPECT_FALSE(text.trimmed().isEmpty()) << name.toStdString() << " " << row.key;
            if (text == row.defaultText()) ++same;
        }
        // Names such as "Zoom" may stay as they are; most texts must not.
        EXPECT_LT(same, 15) << name.toStdString();
    }
}

TEST(LocaleLanguage, TheFirstSetVariableNamesTheLanguageFile) {
    struct Row {
        const char *lcAll, *lcMessages, *lang, *expected;
    } rows[] = {
        {"", "", "de_DE.UTF-8", "German"},
        {"", "", "fr_CA.UTF-8@euro", "French"},
        {"", "ru_RU.UTF-8", "de_DE.UTF-8", "Russian"},   // LC_MESSAGES before LANG
        {"de_AT", "fr_FR.UTF-8", "ru_RU.UTF-8", "German"},  // LC_ALL before both
        {"", "", "en_GB.UTF-8", ""},
        {"", "", "C.UTF-8", ""},
        {"", "", "POSIX", ""},
        {"", "", "", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(languageOfLocale(r.lcAll, r.lcMessages, r.lang), QString::fromLatin1(r.expected)) << r.lang;
}

TEST_F(LanguageFilesTest, AFirstStartTakesTheLocalesShippedLanguageElseTheStoredChoiceStays) {
    for (const char* name : {"French.lang", "German.lang", "Russian.lang"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANTA_ASSETS_DIR "/") + name, path(name))) << name;
    list.findLanguageFiles(folder.path(), QStringLiteral("German"));
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_EQ(shownSelected, 2);
    EXPECT_EQ(model.options().LanguageName, QStringLiteral("Deutsch"));
    EXPECT_EQ(model.options().LanguageIndex, 2);
    EXPECT_NE(textFor("BitBtn1"), QStringLiteral("Exit!"));

    // A language without a file (or none asked for) leaves the stored choice.
    for (const QString& preferred : {QStringLiteral("Japanese"), QString()}) {
        model.edit([](ClockOptions& o) { o.LanguageIndex = 1; });
        list.findLanguageFiles(folder.path(), preferred);
        EXPECT_EQ(list.selectedIndex(), 1) << preferred.toStdString();
    }
}
