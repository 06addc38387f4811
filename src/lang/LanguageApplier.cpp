/*
 * Puts one language's texts onto a menu and an info window. applyLanguage walks the key table,
 * asks the lookup for each row's text with the row's default as fallback, and sends it to a menu
 * action found by position or a widget found by object name. A window that implements
 * CaptionTargets receives its captions itself; others go through the standard widget search. A row
 * whose target is not found is passed over, and the rest still apply.
 */
#include "lang/LanguageApplier.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "lang/LanguageKeys.h"

LanguageLookup builtInTexts() {
    return [](const QString&, const QString&, const QString& fallback) { return fallback; };
}

namespace {
QAction* actionAt(const QMenu* menu, int index) {
    const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>{};
    return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}

// Positions count separators, as in the layout table the menu is built from.
QAction* menuTarget(QMenu* menu, const LanguageKey& row) {
    QAction* top = actionAt(menu, row.menuIndex);
    // A negative subIndex names the top-level action itself.
    if (row.subIndex < 0 || !top) return top;
    // An action without a submenu gives a null menu here, which actionAt turns into nullptr.
    return actionAt(top->menu(), row.subIndex);
}
}  // namespace

bool setControlCaption(QWidget* root, const QString& name, const QString& text) {
    if (auto* targets = dynamic_cast<CaptionTargets*>(root)) return targets->setCaption(name, text);
    return setStandardCaption(root, name, text);
}

bool setStandardCaption(QWidget* root, const QString& name, const QString& text) {
    if (!root) return false;
    // findChild searches descendants only, so the root's own name is compared first.
    QWidget* w = root->objectName() == name ? root : root->findChild<QWidget*>(name);
    if (!w) return false;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A language file's text is shown as written, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
        return true;
    }
    // A tab sheet: its caption lives in the tab widget that holds it as a page.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // QTabWidget keeps its pages in an inner stack, so the direct parent is not enough.
        // indexOf gives -1 when w is only nested within a page, and the climb goes on.
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            const int index = tabs->indexOf(w);
            if (index >= 0) {
                tabs->setTabText(index, text);
                return true;
            }
        }
    }
    return false;
}

void applyLanguage(const LanguageLookup& read, QMenu* menu, QWidget* infoWindow) {
    for (const LanguageKey& row : languageKeyTable()) {
        const QString text =
            read(QString::fromLatin1(row.section), QString::fromLatin1(row.key), row.defaultText());
        if (row.isMenuTarget()) {
            if (!menu) continue;
            if (QAction* a = menuTarget(menu, row)) a->setText(text);
        } else {
            setControlCaption(infoWindow, QString::fromLatin1(row.target), text);
        }
    }
    // Called once, after the last row, not per caption.
    if (auto* targets = dynamic_cast<CaptionTargets*>(infoWindow)) targets->captionsChanged();
}
