#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "options/OptionLayout.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageLookup.h"

namespace {
// Every entry name of the layout table, submenus included.
void collectNames(const std::vector<MenuEntry>& entries, QSet<QString>& names) {
    for (const MenuEntry& e : entries) {
        names.insert(QString::fromLatin1(e.name));
        collectNames(e.children, names);
    }
}
}  // namespace

// A row targets the menu when the layout has an entry of its object name: exactly the rows
// of section "Menu", each retitling an entry (or submenu) of its own; no control of the
// information window shares a name with a menu entry.
TEST(KeyTableData, MenuRowsAreTheRowsWhoseTargetTheLayoutNames) {
    QSet<QString> names;
    collectNames(optionMenuLayout(), names);
    QSet<QString> seen;
    int menuRows = 0;
    for (const LanguageKey& row : languageKeyTable()) {
        const QString target = QString::fromLatin1(row.target);
        const bool menuSection = QLatin1String(row.section) == QLatin1String("Menu");
        EXPECT_EQ(row.isMenuTarget(), menuSection) << row.section << "/" << row.key << " -> " << row.target;
        EXPECT_EQ(names.contains(target), menuSection) << row.target;
        if (!menuSection) continue;
        ++menuRows;
        EXPECT_NE(menuEntry(row.target).kind, MenuKind::Separator) << row.target;
        EXPECT_FALSE(seen.contains(target)) << row.target;
        seen.insert(target);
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

// A row's text: the language's when it has the key, else the row's built-in text; a row
// without a built-in text of its own takes its menu entry's caption.
TEST(KeyTableData, ARowReadsItsKeyWithItsBuiltInTextAsFallback) {
    const LanguageLookup exitOnly = [](const QString& s, const QString& k, const QString& fallback) {
        return s == QLatin1String("Menu") && k == QLatin1String("Exit") ? QStringLiteral("Beenden") : fallback;
    };
    int exits = 0;
    for (const LanguageKey& row : languageKeyTable()) {
        const bool isExit = QLatin1String(row.target) == QLatin1String("Exit1");
        exits += isExit;
        EXPECT_EQ(textOf(exitOnly, row), isExit ? QStringLiteral("Beenden") : row.defaultText()) << row.target;
        EXPECT_EQ(textOf(builtInTexts(), row), row.defaultText()) << row.target;
        EXPECT_FALSE(row.defaultText().isEmpty()) << row.target;
    }
    EXPECT_EQ(exits, 1);
    for (const LanguageKey& row : languageKeyTable())
        if (QLatin1String(row.target) == QLatin1String("About1")) {
            EXPECT_EQ(row.builtIn, nullptr);
            EXPECT_EQ(row.defaultText(), QStringLiteral("About"));
        }
}
