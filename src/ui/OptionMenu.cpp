#include "ui/OptionMenu.h"

#include "ui/MenuCheckStyle.h"
#include "lang/LanguageKeys.h"
#include "platform/Logging.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

OptionMenu::OptionMenu(const ClockModel& model, QWidget* owner)
    : QObject(owner), model_(model), menu_(new QMenu(owner)) {
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    addEntries(menu_, optionMenuLayout(), owner);
    if (QAction* is1 = action(QStringLiteral("IS1"))) menu_->setDefaultAction(is1);
    // The skins' pictures would hide which skin is checked. The style lives with the
    // application: a widget does not own its style and may use it while it is destroyed.
    if (QMenu* skins = submenu(QStringLiteral("Skin1"))) {
        static MenuCheckStyle* const style = [] {
            auto* s = new MenuCheckStyle;
            s->setParent(QCoreApplication::instance());
            return s;
        }();
        skins->setStyle(style);
    }
    connect(menu_, &QMenu::aboutToShow, this, &OptionMenu::aboutToShow);
    connect(&model_, &ClockModel::optionsChanged, this, &OptionMenu::showOptions);
    connect(&model_, &ClockModel::zoomShownChanged, this, &OptionMenu::showOptions);
    showOptions();
}

OptionMenu::~OptionMenu() = default;

void OptionMenu::addEntries(QMenu* menu, const std::vector<MenuEntry>& entries, QWidget* owner) {
    for (const MenuEntry& e : entries) {
        QAction* a = nullptr;
        if (e.kind == MenuKind::Separator) {
            a = menu->addSeparator();
        } else if (e.kind == MenuKind::Submenu) {
            QMenu* sub = menu->addMenu(QString::fromUtf8(e.caption));
            sub->setObjectName(QString::fromLatin1(e.name));
            submenus_.insert(QString::fromLatin1(e.name), sub);
            a = sub->menuAction();
            addEntries(sub, e.children, owner);
        } else {
            a = menu->addAction(QString::fromUtf8(e.caption));
            a->setCheckable(e.kind == MenuKind::Toggle || e.kind == MenuKind::GroupItem);
            connect(a, &QAction::triggered, this, [this, a] {
                const MenuEntry* entry = entries_.value(a, nullptr);
                if (!entry) return;
                const QPointer<OptionMenu> alive(this);
                emit entryTriggered(entry, a);
                // Qt flipped the mark before the report; a click that changed nothing (the
                // checked item of a group) must not leave it so.
                if (alive) showOptions();
            });
        }
        a->setObjectName(QString::fromLatin1(e.name));
        actions_.insert(QString::fromLatin1(e.name), a);
        entries_.insert(a, &e);
    }
    // Ctrl+O and Ctrl+S work while the clock window has the focus.
    if (QAction* open = actions_.value(QStringLiteral("OpenSettings1")); open && open->shortcut().isEmpty()) {
        open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        open->setShortcutContext(Qt::WindowShortcut);
        owner->addAction(open);
    }
    if (QAction* save = actions_.value(QStringLiteral("SaveSettings1")); save && save->shortcut().isEmpty()) {
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        save->setShortcutContext(Qt::WindowShortcut);
        owner->addAction(save);
    }
}

QAction* OptionMenu::submenuAction(const QString& submenuName, int index) const {
    QMenu* sub = submenu(submenuName);
    if (!sub) return nullptr;
    const auto list = sub->actions();
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

void OptionMenu::showOptions() {
    // The Zoom submenu ticks the size shown, which the screen may have made smaller than chosen.
    ClockOptions options = model_.options();
    options.Zoom = model_.zoomShown();
    for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it) {
        QAction* a = const_cast<QAction*>(it.key());
        const MenuEntry* e = it.value();
        if (e->kind == MenuKind::Toggle)
            a->setChecked(options.*e->toggle);
        else if (e->kind == MenuKind::GroupItem && e->group)
            a->setChecked(e->group.get(options) == e->position);
    }
}

void OptionMenu::retitle(const LanguageLookup& texts) {
    for (const LanguageKey& row : languageKeyTable()) {
        if (!row.isMenuTarget()) continue;
        // A submenu's entry is its menu action, named as the submenu.
        if (QAction* a = action(QString::fromLatin1(row.target)))
            a->setText(textOf(texts, row));
        else
            qCDebug(lcLang) << "no menu entry named" << row.target;
    }
}
