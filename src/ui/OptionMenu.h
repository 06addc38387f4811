#pragma once
#include <QHash>
#include <QObject>
#include <QString>

#include "lang/LanguageLookup.h"
#include "options/ClockModel.h"
#include "options/OptionLayout.h"

class QAction;
class QMenu;
class QWidget;

// The option menu (object name "PopupMenu1"), built from the layout table. It is a view of
// the model: every check mark follows the options, at once and after each of its own
// clicks, and a click reports the entry, which the controller turns into a change of the
// model. The Skin submenu's marks are its own view's (SkinMenuView).
class OptionMenu : public QObject {
    Q_OBJECT
public:
    OptionMenu(const ClockModel& model, QWidget* owner);
    ~OptionMenu() override;

    QMenu* menu() const { return menu_; }
    QAction* action(const QString& name) const { return actions_.value(name, nullptr); }
    QMenu* submenu(const QString& name) const { return submenus_.value(name, nullptr); }
    // Item `index` of a submenu, separators counted; null outside it.
    QAction* submenuAction(const QString& submenuName, int index) const;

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
    // Every check mark from the model's options.
    void showOptions();

    const ClockModel& model_;
    QMenu* menu_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> submenus_;
    QHash<const QAction*, const MenuEntry*> entries_;
};
