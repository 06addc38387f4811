#pragma once
#include <QAction>
#include <QMenu>
#include <vector>

#include "options/OptionLayout.h"

// The option menu as the layout table describes it, built with plain Qt menus: the
// language code finds its entries by position and the tests find them by name.
struct LayoutMenu {
    QMenu root;

    LayoutMenu() { add(&root, optionMenuLayout()); }

    QAction* action(const char* name) const { return root.findChild<QAction*>(QLatin1String(name)); }
    QAction* action(const QString& name) const { return root.findChild<QAction*>(name); }

private:
    static void add(QMenu* menu, const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            QAction* a = nullptr;
            if (e.kind == MenuKind::Separator) {
                a = menu->addSeparator();
            } else if (e.kind == MenuKind::Submenu) {
                QMenu* sub = menu->addMenu(QString::fromUtf8(e.caption));
                a = sub->menuAction();
                add(sub, e.children);
            } else {
                a = menu->addAction(QString::fromUtf8(e.caption));
            }
            a->setObjectName(QString::fromLatin1(e.name));
        }
    }
};
