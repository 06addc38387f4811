#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QSet>

#include "InfoStandIn.h"
#include "options/OptionLayout.h"
#include "LayoutMenu.h"
#include "lang/LanguageApplier.h"
#include "lang/LanguageKeys.h"

namespace {
QString menuCaption(const LayoutMenu& menu, const QString& name) {
    QAction* a = menu.action(name);
    return a ? a->text() : QStringLiteral("<missing %1>").arg(name);
}

QString controlCaption(QWidget* root, const QString& name) {
    QWidget* w = root->findChild<QWidget*>(name);
    if (!w) return QStringLiteral("<missing %1>").arg(name);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(p); t && t->indexOf(w) >= 0) return t->tabText(t->indexOf(w));
    return QStringLiteral("<no caption %1>").arg(name);
}

QString captionOf(const LayoutMenu& menu, QWidget* root, const LanguageKey& row) {
    const QString name = QString::fromLatin1(row.target);
    return row.isMenuTarget() ? menuCaption(menu, name) : controlCaption(root, name);
}

// A language file as a map of "Section/Key" to its value; names match in any case.
LanguageLookup fileOf(QHash<QString, QString> values) {
    QHash<QString, QString> lower;
    for (auto it = values.cbegin(); it != values.cend(); ++it) lower.insert(it.key().toLower(), it.value());
    return [lower](const QString& s, const QString& k, const QString& fallback) {
        return lower.value((s + QLatin1Char('/') + k).toLower(), fallback);
    };
}

struct KeyTableTest : ::testing::Test {
    LayoutMenu menu;
    InfoStandIn info;
};
}  // namespace

TEST(KeyTableData, MenuTargetsNameTheEntryAtTheirPosition) {
    const auto& top = optionMenuLayout();
    int menuRows = 0;
    for (const LanguageKey& row : languageKeyTable()) {
        if (!row.isMenuTarget()) continue;
        ++menuRows;
        ASSERT_LT(row.menuIndex, static_cast<int>(top.size())) << row.key;
        const MenuEntry& entry = top[static_cast<size_t>(row.menuIndex)];
        const char* name = entry.name;
        if (row.subIndex >= 0) {
            ASSERT_LT(row.subIndex, static_cast<int>(entry.children.size())) << row.key;
            name = entry.children[static_cast<size_t>(row.subIndex)].name;
            EXPECT_NE(entry.children[static_cast<size_t>(row.subIndex)].kind, MenuKind::Separator) << row.key;
        }
        EXPECT_STREQ(name, row.target) << row.section << "/" << row.key;
    }
    EXPECT_EQ(menuRows, 58);
    EXPECT_EQ(languageKeyTable().size(), 166u);
}

TEST(KeyTableData, KeysAreUniqueExceptTheSharedPeriodLabel) {
    QHash<QString, int> seen;
    for (const LanguageKey& row : languageKeyTable())
        ++seen[(QString::fromLatin1(row.section) + '/' + QString::fromLatin1(row.key)).toLower()];
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), it.key() == QLatin1String("page1/rb14") ? 2 : 1) << it.key().toStdString();
}

TEST_F(KeyTableTest, EveryTargetIsReachedAndSwitchingBackRestoresEveryBuiltInText) {
    applyLanguage(
        [](const QString& s, const QString& k, const QString&) { return QStringLiteral("T:%1/%2").arg(s, k); },
        &menu.root, info.root.get());
    for (const LanguageKey& row : languageKeyTable())
        EXPECT_EQ(captionOf(menu, info.root.get(), row), QStringLiteral("T:%1/%2").arg(row.section, row.key))
            << row.target;
    // rb14 titles both the radio button and the picker's label.
    EXPECT_EQ(controlCaption(info.root.get(), QStringLiteral("Label151")), QStringLiteral("T:Page1/rb14"));

    applyLanguage(builtInTexts(), &menu.root, info.root.get());
    for (const LanguageKey& row : languageKeyTable())
        EXPECT_EQ(captionOf(menu, info.root.get(), row), row.defaultText()) << row.target;
}

TEST_F(KeyTableTest, BuiltInTextsReplaceTheInitialCaptions) {
    applyLanguage(builtInTexts(), &menu.root, info.root.get());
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
    for (const auto& c : menuCases) EXPECT_EQ(menuCaption(menu, c.name), QString::fromUtf8(c.text)) << c.name;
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
    for (const auto& c : controlCases)
        EXPECT_EQ(controlCaption(info.root.get(), c.name), QString::fromUtf8(c.text)) << c.name;
}

TEST_F(KeyTableTest, TextsWithoutKeysStayAsTheyAre) {
    applyLanguage([](const QString&, const QString&, const QString&) { return QStringLiteral("Translated"); }, &menu.root,
                  info.root.get());
    for (const char* name : {"N101", "N901", "Auto1", "Magnifyer1", "N502", "N2001", "Default1"})
        EXPECT_NE(menuCaption(menu, name), QStringLiteral("Translated")) << name;
    EXPECT_EQ(menuCaption(menu, "N301"), QStringLiteral("30%"));
    EXPECT_EQ(menuCaption(menu, "N1001"), QStringLiteral("100%"));
    for (QAction* a : menu.root.actions()) {
        if (a->isSeparator()) {
            EXPECT_TRUE(a->text().isEmpty());
        }
    }
    EXPECT_EQ(info.root->windowTitle(), QStringLiteral("Information / Settings"));
    EXPECT_EQ(info.unitsWord->text(), QStringLiteral("km, kg, l"));
    EXPECT_EQ(info.languageBox->itemText(0), QStringLiteral("English (Default)"));
    EXPECT_EQ(info.dateOnlyBox->toolTip(), QStringLiteral("Ignore the time of day"));
}

TEST_F(KeyTableTest, AFileWithOnlyExitChangesOnlyExit) {
    applyLanguage(fileOf({{QStringLiteral("menu/EXIT"), QStringLiteral("Beenden")}}), &menu.root, info.root.get());
    for (const LanguageKey& row : languageKeyTable()) {
        const bool isExit = QLatin1String(row.target) == QLatin1String("Exit1");
        EXPECT_EQ(captionOf(menu, info.root.get(), row), isExit ? QStringLiteral("Beenden") : row.defaultText())
            << row.target;
    }
}

TEST_F(KeyTableTest, AnEmptyValueGivesAnEmptyCaptionAndMissingTargetsAreSkipped) {
    applyLanguage(fileOf({{QStringLiteral("Main/bbtn1"), QString()}, {QStringLiteral("Menu/Zoom"), QString()}}),
                  &menu.root, nullptr);
    EXPECT_EQ(menuCaption(menu, "Zoom1"), QString());
    applyLanguage(fileOf({{QStringLiteral("Main/bbtn1"), QString()}}), nullptr, info.root.get());
    EXPECT_EQ(controlCaption(info.root.get(), "BitBtn1"), QString());
}
