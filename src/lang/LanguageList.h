#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "options/ClockModel.h"

class QMenu;
class QWidget;

// The language list: entry 0 "English (Default)" for the built-in texts, then one entry
// per language file of the program folder. Choosing an entry retitles the option menu and
// the information window at once. The list is shown by whoever listens to listChanged();
// picks come back through choose().
class LanguageList : public QObject {
    Q_OBJECT
public:
    static QString defaultEntry() { return QStringLiteral("English (Default)"); }

    explicit LanguageList(ClockModel& model, QObject* parent = nullptr);

    // Where the texts go: the option menu and the information window (either may be null).
    void setTargets(QMenu* menu, QWidget* infoWindow);

    // Lists the language files and applies the stored choice (options.LanguageIndex).
    void findLanguageFiles(const QString& programFolder);
    // Picks entry `index` and applies it.
    void choose(int index);
    // Applies the selected entry: every key is read again, from the file or its default.
    void applySelected();

    // Parallel to the entries: "English (Default)", then the full paths of the files.
    const QStringList& files() const { return files_; }
    const QStringList& entries() const { return entries_; }
    // The selected entry, or -1 for none.
    int selectedIndex() const { return selected_; }

signals:
    // The entries and the selected one (-1: none), after every listing.
    void listChanged(const QStringList& entries, int selected);
    // The texts of the selected entry went onto the menu and the information window.
    void applied();

private:
    ClockModel& model_;
    QMenu* menu_ = nullptr;
    QPointer<QWidget> info_;
    QStringList entries_{defaultEntry()};
    QStringList files_{defaultEntry()};
    int selected_ = -1;
};
