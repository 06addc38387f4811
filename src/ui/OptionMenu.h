#pragma once
#include <QHash>
#include <QObject>
#include <QString>

#include "lang/LanguageLookup.h"
#include "options/ClockOptions.h"
#include "options/OptionLayout.h"

class QAction;
class QMenu;
class QWidget;

// The option menu (object name "PopupMenu1"), built from the layout table. It is a view
// of ClockOptions: syncFrom() sets every check mark from the options, and a click reports
// the entry, which the controller turns into a change of the options and a sync.
class OptionMenu : public QObject {
    Q_OBJECT
public:
    explicit OptionMenu(QWidget* owner);
    ~OptionMenu() override;

    QMenu* menu() const { return menu_; }
    QAction* action(const QString& name) const { return actions_.value(name, nullptr); }
    QMenu* submenu(const QString& name) const { return submenus_.value(name, nullptr); }
    // Item `index` of a submenu, separators counted; null outside it.
    QAction* submenuAction(const QString& submenuName, int index) const;

    // Check marks follow the options (the Skin group is left to the skin code).
    void syncFrom(const ClockOptions& options);
    // Every menu row of the language key table retitles the entry (or submenu) named by its
    // target; every key is read, so nothing of an earlier language survives.
    void retitle(const LanguageLookup& texts);

    const MenuEntry* entryOf(const QAction* action) const { return entries_.value(action, nullptr); }

signals:
    // The user picked an entry: its layout row and its action.
    void entryTriggered(const MenuEntry* entry, QAction* action);
    // The menu is about to open (before it is shown).
    void aboutToShow();

private:
    void addEntries(QMenu* menu, const std::vector<MenuEntry>& entries, QWidget* owner);

    QMenu* menu_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> submenus_;
    QHash<const QAction*, const MenuEntry*> entries_;
};
