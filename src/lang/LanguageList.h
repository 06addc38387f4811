#pragma once
#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include "options/ClockOptions.h"

class QMenu;
class QWidget;

// The language list: entry 0 "English (Default)" for the built-in texts, then one entry
// per language file of the program folder. Picking an entry retitles the option menu and
// the information window at once. The list control CBLang lives in the information
// window; without one the choice is kept here alone.
class LanguageList {
public:
    static QString defaultEntry() { return QStringLiteral("English (Default)"); }

    explicit LanguageList(ClockOptions& options) : options_(options) {}

    // Where texts go; CBLang is looked up by name inside the information window and
    // its picks are routed to CBLangClick.
    void setTargets(QMenu* menu, QWidget* infoWindow);

    // Lists the language files and applies the stored choice (Options.LanguageIndex).
    void FindLanguageFiles(const QString& programFolder);
    // Applies the selected entry: every key is read again, from the file or its default.
    void CBLangClick();

    // Parallel to the entries: "English (Default)", then the full paths of the files.
    const QStringList& LanguageFiles() const { return files_; }
    const QStringList& entries() const { return entries_; }
    // The selected entry, or -1 for none.
    int selectedIndex() const { return selected_; }
    QComboBox* CBLang() const { return combo_; }

private:
    void showInList();

    ClockOptions& options_;
    QMenu* menu_ = nullptr;
    QPointer<QWidget> info_;
    QPointer<QComboBox> combo_;
    QStringList entries_{defaultEntry()};
    QStringList files_{defaultEntry()};
    int selected_ = -1;
};
