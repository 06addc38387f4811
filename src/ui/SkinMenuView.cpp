#include "ui/SkinMenuView.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVariant>

#include "options/ClockModel.h"
#include "platform/ImageDecode.h"
#include "platform/ShownText.h"

SkinMenuView::SkinMenuView(const ClockModel& model, QMenu* skinMenu, QAction* defaultEntry, QObject* parent)
    : QObject(parent), model_(model), menu_(skinMenu), default_(defaultEntry) {
    // Every change of the model, a skin switched to among them (setSkin always tells).
    connect(&model_, &ClockModel::optionsChanged, this, &SkinMenuView::showChosen);
    // The option menu reports a click on "Default" (Qt flipped its mark before): the mark
    // shows the model again, also when the click changed nothing.
    if (default_) connect(default_, &QAction::triggered, this, &SkinMenuView::showChosen);
    showChosen();
}

QString SkinMenuView::caption(const QString& folderName) {
    QString text = shownText(folderName);
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void SkinMenuView::rebuild(const QList<SkinFolderEntry>& skins, const QIcon& programIcon) {
    // The entries (and with them their icons) of the last opening go, and the separator
    // before Random with them.
    const QList<QAction*> old = menu_->actions();
    for (qsizetype i = 2; i < old.size(); ++i) {
        menu_->removeAction(old[i]);
        old[i]->deleteLater();
    }
    entries_.clear();
    if (default_ && !programIcon.isNull()) default_->setIcon(programIcon);

    const auto add = [&](const QString& text, const QString& name, const QIcon& icon) {
        auto* a = new QAction(text, menu_);
        a->setData(name);
        a->setCheckable(true);
        if (!icon.isNull()) a->setIcon(icon);
        connect(a, &QAction::triggered, this, [this, name] {
            const QPointer<SkinMenuView> alive(this);
            emit skinChosen(name);
            // Also when the skin stayed (a click on the checked entry, which Qt unchecked).
            if (alive) showChosen();
        });
        menu_->addAction(a);
        entries_ << a;
    };
    for (const SkinFolderEntry& skin : skins) {
        // An icon that cannot be read gives an entry without a picture.
        const QIcon icon = skin.iconPath.isEmpty() ? QIcon() : ImageDecode::loadIcon(skin.iconPath);
        add(caption(skin.name), skin.name, icon);
    }
    menu_->addSeparator();
    add(QStringLiteral("Random"), kRandomSkinName, programIcon);
    showChosen();
}

QAction* SkinMenuView::entryFor(const QString& skinName) const {
    if (skinName.isEmpty()) return default_;
    for (QAction* a : entries_)
        if (a->data().toString() == skinName) return a;
    return nullptr;
}

void SkinMenuView::showChosen() {
    QAction* chosen = entryFor(model_.skinName());
    if (!chosen) chosen = default_;
    if (default_) default_->setChecked(chosen == default_);
    for (QAction* a : entries_) a->setChecked(a == chosen);
}
