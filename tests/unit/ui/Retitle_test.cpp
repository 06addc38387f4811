// Languages on the real views: the option menu and the information window retitle
// themselves from a language's texts, each finding its targets by object name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include "lang/LanguageKeys.h"
#include "lang/LanguageList.h"
#include "options/ClockModel.h"
#include "platform/Clock.h"
#include "ui/InfoWindow.h"
#include "ui/OptionMenu.h"
#include "ui/TabStrip.h"
#include "ui/WorldTimePage.h"
#include "PrintQString.h"

namespace {
// A language file as a map of "Section/Key" to its value; names match in any case.
LanguageLookup fileOf(QHash<QString, QString> values) {
    QHash<QString, QString> lower;
    for (auto it = values.cbegin(); it != values.cend(); ++it) lower.insert(it.key().toLower(), it.value());
    return [lower](const QString& s, const QString& k, const QString& fallback) {
        return lower.value((s + QLatin1Char('/') + k).toLower(), fallback);
    };
}

// Every key answered with its own name.
const LanguageLookup kKeyNames = [](const QString& s, const QString& k, const QString&) {
    return QStringLiteral("T:%1/%2").arg(s, k);
};

struct RetitleTest : ::testing::Test {
    QWidget owner;
    ClockModel model;
    OptionMenu menu{model, &owner};
    FixedClock clock{{2020, 1, 1, 10, 30, 15}};
    InfoWindow info{model, &clock};

    void retitle(const LanguageLookup& texts) {
        menu.retitle(texts);
        info.retitle(texts);
    }
    QString menuCaption(const QString& name) const {
        QAction* a = menu.action(name);
        return a ? a->text() : QStringLiteral("<missing %1>").arg(name);
    }
    QString controlCaption(const QString& name) {
        auto* tabs = info.findChild<TabStrip*>("PageControl1");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->page(i)->objectName() == name) return tabs->tabButton(i)->text();
        QWidget* w = info.findChild<QWidget*>(name);
        if (!w) return QStringLiteral("<missing %1>").arg(name);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
        return QStringLiteral("<no caption %1>").arg(name);
    }
    QString captionOf(const LanguageKey& row) {
        const QString name = QString::fromLatin1(row.target);
        return row.isMenuTarget() ? menuCaption(name) : controlCaption(name);
    }
};
}  // namespace

// Every row of the key table reaches its menu entry or control of the real views, and the
// built-in texts bring every caption back.
TEST_F(RetitleTest, EveryTargetIsReachedAndSwitchingBackRestoresEveryBuiltInText) {
    retitle(kKeyNames);
    for (const LanguageKey& row : languageKeyTable())
        EXPECT_EQ(captionOf(row), QStringLiteral("T:%1/%2").arg(row.section, row.key)) << row.target;
    // rb14 titles both the radio button and the picker's label.
    EXPECT_EQ(controlCaption("Label151"), QStringLiteral("T:Page1/rb14"));

    retitle(builtInTexts());
    for (const LanguageKey& row : languageKeyTable()) EXPECT_EQ(captionOf(row), row.defaultText()) << row.target;
}

// The menu finds each entry by its name, wherever it stands: with the entries moved about
// (one more at the top, a submenu's entries in another order) every menu row still reaches
// its own entry.
TEST_F(RetitleTest, TheMenuRetitlesByObjectNameNotByPosition) {
    QMenu* top = menu.menu();
    top->insertAction(top->actions().value(0), new QAction(QStringLiteral("Inserted"), top));
    QMenu* clocks = menu.submenu("Clocks1");
    ASSERT_NE(clocks, nullptr);
    const QList<QAction*> entries = clocks->actions();
    for (QAction* a : entries) clocks->removeAction(a);
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) clocks->addAction(*it);

    menu.retitle(kKeyNames);
    int menuRows = 0;
    for (const LanguageKey& row : languageKeyTable()) {
        if (!row.isMenuTarget()) continue;
        ++menuRows;
        EXPECT_EQ(menuCaption(row.target), QStringLiteral("T:%1/%2").arg(row.section, row.key)) << row.target;
    }
    EXPECT_EQ(menuRows, 58);
    EXPECT_EQ(top->actions().value(0)->text(), "Inserted");
    // The menu's retitle leaves the window alone, and the window's leaves the menu.
    EXPECT_EQ(controlCaption("BitBtn1"), "Exit!");
    info.retitle(fileOf({{"Menu/Exit", "Ende"}, {"Main/bbtn1", "Schluss!"}}));
    EXPECT_EQ(menuCaption("Exit1"), "T:Menu/Exit");
    EXPECT_EQ(controlCaption("BitBtn1"), "Schluss!");
}

TEST_F(RetitleTest, BuiltInTextsReplaceTheInitialCaptions) {
    retitle(builtInTexts());
    const struct {
        const char* name;
        const char* text;
    } menuCases[] = {
        {"NoTransparent1", "Transparency"},
        {"MouseTransparent1", "Mousephobia (Press Ctrl for fearlessness)"},
        {"Quad1", "Squares"},
        {"Line1", "Lines"},
        {"every5minutes1", "Every 5 Minutes"},
        {"Every10minutes1", "Every 10 Minutes"},
        {"Every15minutes1", "Every 15 Minutes"},
        {"Every30minutes1", "Every 30 Minutes"},
        {"Every3Hours1", "Every 3rd Hour"},
        {"Every6Hours1", "Every 6th Hour"},
        {"IS1", "Great Information / Settings"},
        {"About1", "About"},
    };
    for (const auto& c : menuCases) EXPECT_EQ(menuCaption(c.name), QString::fromUtf8(c.text)) << c.name;
    const struct {
        const char* name;
        const char* text;
    } controlCases[] = {
        {"BitBtn1", "Exit!"},
        {"GroupBox1", "Start of World's Time"},
        {"GroupBox2", "Units"},
        {"Label150", "Before the Last Female Period"},
        {"Label151", "Last Female Period"},
        {"rb4", "First Artificial Satellite"},
        {"TabSheet1", "Options"},
        {"TabSheet10", "Kitchen"},
        {"Label153", "Bumblebee path:"},
    };
    for (const auto& c : controlCases) EXPECT_EQ(controlCaption(c.name), QString::fromUtf8(c.text)) << c.name;
}

TEST_F(RetitleTest, TextsWithoutKeysStayAsTheyAre) {
    const QString units = controlCaption("Label144");
    const QString tip = info.findChild<QWidget*>("cdo")->toolTip();
    retitle([](const QString&, const QString&, const QString&) { return QStringLiteral("Translated"); });
    for (const char* name : {"N101", "N901", "Auto1", "Magnifyer1", "N502", "N2001", "Default1"})
        EXPECT_NE(menuCaption(name), QStringLiteral("Translated")) << name;
    EXPECT_EQ(menuCaption("N301"), QStringLiteral("30%"));
    EXPECT_EQ(menuCaption("N1001"), QStringLiteral("100%"));
    for (QAction* a : menu.menu()->actions())
        if (a->isSeparator()) {
            EXPECT_TRUE(a->text().isEmpty());
        }
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Information / Settings"));
    EXPECT_EQ(controlCaption("Label144"), units);
    EXPECT_EQ(info.findChild<QComboBox*>("CBLang")->itemText(0), QStringLiteral("English (Default)"));
    EXPECT_EQ(info.findChild<QWidget*>("cdo")->toolTip(), tip);
}

TEST_F(RetitleTest, AFileWithOnlyExitChangesOnlyExit) {
    retitle(fileOf({{QStringLiteral("menu/EXIT"), QStringLiteral("Beenden")}}));
    for (const LanguageKey& row : languageKeyTable()) {
        const bool isExit = QLatin1String(row.target) == QLatin1String("Exit1");
        EXPECT_EQ(captionOf(row), isExit ? QStringLiteral("Beenden") : row.defaultText()) << row.target;
    }
}

TEST_F(RetitleTest, AnEmptyValueGivesAnEmptyCaptionAndMarkupStaysText) {
    retitle(fileOf({{QStringLiteral("Main/bbtn1"), QString()},
                    {QStringLiteral("Menu/Zoom"), QString()},
                    {QStringLiteral("Main/lb43"), QStringLiteral("<table><tr><td><img src=\"/etc/hostname\"></td></tr></table>")}}));
    EXPECT_EQ(menuCaption("Zoom1"), QString());
    EXPECT_EQ(controlCaption("BitBtn1"), QString());
    auto* warning = info.findChild<QLabel*>("Label143");
    EXPECT_EQ(warning->textFormat(), Qt::PlainText);
    EXPECT_TRUE(warning->text().startsWith("<table>"));
}

// A translator's tab would push the rest of an entry into the menu's shortcut column, and an
// override would turn around what follows it: both stay inside their own text.
TEST_F(RetitleTest, ControlsAndOverridesInAValueChangeNoLayout) {
    const QString rlo(QChar(0x202E));
    retitle(fileOf({{QStringLiteral("menu/EXIT"), QStringLiteral("Quit\tnow")},
                    {QStringLiteral("Main/bbtn1"), "Exit" + rlo + "tixe"}}));
    EXPECT_EQ(menuCaption("Exit1"), QStringLiteral("Quit now"));
    EXPECT_EQ(controlCaption("BitBtn1"), QString(QChar(0x2068)) + "Exit" + rlo + "tixe" + QChar(0x202C) + QChar(0x2069));
}

// The language list and both views as the controller joins them: a pick retitles the menu
// and the window at once, and English brings every text back.
TEST_F(RetitleTest, ALanguagePickRetitlesBothViews) {
    QTemporaryDir folder;
    {
        QFile f(folder.filePath("de.lang"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Main]\nLanguage=Deutsch\nbbtn1=Schluss!\n[Menu]\nExit=Beenden\nSound3=Alle 10 Minuten\n"
                "[Page1]\nrb1=Geburtstag\nName=Optionen\n");
    }
    LanguageList list(model);
    WorldTimePage* page = info.worldTimePage();
    QObject::connect(&list, &LanguageList::applied, &menu, &OptionMenu::retitle);
    QObject::connect(&list, &LanguageList::applied, &info, &InfoWindow::retitle);
    QObject::connect(&list, &LanguageList::listChanged, page, &WorldTimePage::showLanguages);
    QObject::connect(page, &WorldTimePage::languageChosen, &list, &LanguageList::choose);
    list.findLanguageFiles(folder.path());
    auto* combo = info.findChild<QComboBox*>("CBLang");
    ASSERT_EQ(combo->count(), 2);

    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(menuCaption("Exit1"), "Beenden");
    EXPECT_EQ(menuCaption("Every10minutes1"), "Alle 10 Minuten");
    EXPECT_EQ(controlCaption("BitBtn1"), "Schluss!");
    EXPECT_EQ(controlCaption("TabSheet1"), "Optionen");
    // The birthday field is named after its new caption, for screen readers.
    EXPECT_EQ(info.findChild<QWidget*>("DateTimePicker1")->accessibleName(), "Geburtstag");
    EXPECT_EQ(model.options().LanguageIndex, 1);

    combo->setCurrentIndex(0);
    emit combo->activated(0);
    for (const LanguageKey& row : languageKeyTable()) EXPECT_EQ(captionOf(row), row.defaultText()) << row.target;
    EXPECT_EQ(info.findChild<QWidget*>("DateTimePicker1")->accessibleName(), "Birthday");
    EXPECT_EQ(model.options().LanguageIndex, 0);
}
