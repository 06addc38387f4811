#pragma once
#include <QObject>
#include <QStringList>

#include "lang/LanguageLookup.h"

class ClockModel;

// The language file a locale asks for, by its English name ("German" for "de_DE.UTF-8"):
// the first set of LC_ALL, LC_MESSAGES and LANG, as the C library reads them. Empty for
// English, "C", "POSIX" and nothing set.
QString languageOfLocale(const QString& lcAll, const QString& lcMessages, const QString& lang);

// The language list: entry 0 "English (Default)" for the built-in texts, then one entry
// per language file of the program folder. Choosing an entry stores the choice in the
// model and hands the entry's texts to whoever retitles itself (applied()). The list is
// shown by whoever listens to listChanged(); picks come back through choose().
class LanguageList : public QObject {
    Q_OBJECT
public:
    static QString defaultEntry() { return QStringLiteral("English (Default)"); }

    explicit LanguageList(ClockModel& model, QObject* parent = nullptr);

    // Lists the language files and applies the stored choice (the model's LanguageIndex),
    // or, when `preferred` names a listed file (its name without ".lang", any case), that
    // file: the locale's language at a first start.
    void findLanguageFiles(const QString& programFolder, const QString& preferred = QString());
    // Picks entry `index` and applies it.
    void choose(int index);

    // Parallel to the entries: "English (Default)", then the full paths of the files.
    const QStringList& files() const { return files_; }
    const QStringList& entries() const { return entries_; }
    // The selected entry (the model's), or -1 for none.
    int selectedIndex() const;
    // The texts of the selected entry, as the last applied() handed them out (a view made
    // later retitles itself from them).
    const LanguageLookup& texts() const { return texts_; }

signals:
    // The entries and the selected one (-1: none), after every listing.
    void listChanged(const QStringList& entries, int selected);
    // The texts of the selected entry: every view retitles itself from them.
    void applied(const LanguageLookup& texts);

private:
    ClockModel& model_;
    QStringList entries_{defaultEntry()};
    QStringList files_{defaultEntry()};
    LanguageLookup texts_ = builtInTexts();
};
