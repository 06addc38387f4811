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

// The positions are data that stays beside the names; they must agree with the layout table.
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

// The menu finds its entries by the rows' target names: each must name an entry (or a
// submenu) of the layout table, and no two rows retitle the same entry.
TEST(KeyTableData, EveryMenuTargetNamesAnEntryOfTheLayoutOnce) {
    QSet<QString> names;
    collectNames(optionMenuLayout(), names);
    QSet<QString> seen;
    for (const LanguageKey& row : languageKeyTable()) {
        if (!row.isMenuTarget()) continue;
        const QString target = QString::fromLatin1(row.target);
        EXPECT_TRUE(names.contains(target)) << row.section << "/" << row.key << " -> " << row.target;
        EXPECT_FALSE(seen.contains(target)) << row.target;
        seen.insert(target);
    }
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
