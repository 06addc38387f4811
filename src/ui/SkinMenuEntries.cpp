/*
 * Fills the Skin submenu and reads or sets its check marks. Each added action carries its skin
 * name as data, and the marks on the actions are the only state kept here. Random carries empty
 * data, so the readers fall back on its caption.
 */
#include "ui/SkinMenuEntries.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include "platform/ImageDecode.h"

namespace {
constexpr int kFixedEntries = 2;  // "Default" and its separator stay
}

QString skinEntryName(const QAction* entry) {
    if (!entry) return QString();
    const QVariant name = entry->data();
    if (name.isValid() && !name.toString().isEmpty()) return name.toString();
    return withoutAccessMarkers(entry->text());
}

void rebuildSkinMenu(QMenu* menu, const QList<SkinFolderEntry>& skins, const QString& skinName,
                     const QIcon& programIcon, const std::function<void(QAction*)>& onPick) {
    // The entries (and with them their icons) of the last opening go.
    QList<QAction*> entries = menu->actions();
    // The first two entries are kept, and a menu with no more than those loses nothing.
    // deleteLater waits for the event loop, so an action still delivering its signal is not
    // destroyed under it.
    for (int i = static_cast<int>(entries.size()) - 1; i >= kFixedEntries; --i) {
        menu->removeAction(entries[i]);
        entries[i]->deleteLater();
    }
    QAction* def = menu->actions().value(0);
    if (def && !programIcon.isNull()) def->setIcon(programIcon);

    const auto add = [&](const QString& caption, const QString& name, const QIcon& icon, bool checked) {
        auto* a = new QAction(caption, menu);
        a->setData(name);
        a->setCheckable(true);
        a->setChecked(checked);
        if (!icon.isNull()) a->setIcon(icon);
        // `onPick` is copied into the connection, which outlives this call and the caller's
        // reference.
        QObject::connect(a, &QAction::triggered, menu, [a, onPick] {
            if (onPick) onPick(a);
        });
        menu->addAction(a);
        return a;
    };
    for (const SkinFolderEntry& skin : skins) {
        // An icon that cannot be read gives an entry without a picture.
        const QIcon icon = skin.iconPath.isEmpty() ? QIcon() : ImageDecode::loadIcon(skin.iconPath);
        add(skinCaption(skin.name), skin.name, icon, skin.name == skinName);
    }
    menu->addSeparator();
    add(QStringLiteral("Random"), QString(), programIcon, skinName == kRandomSkinName);

    // Counting starts at 1 so that Default's own old mark has no say. If `skinName` names a folder
    // that is gone, no entry matches and Default gets the mark.
    bool anyChecked = false;
    const QList<QAction*> now = menu->actions();
    for (int i = 1; i < now.size(); ++i) anyChecked = anyChecked || now[i]->isChecked();
    if (def) def->setChecked(!anyChecked);
}

QString checkedSkinCaption(const QMenu* menu) {
    const QList<QAction*> entries = menu->actions();
    for (const QAction* a : entries)
        if (a->isCheckable() && a->isChecked())
            return a->data().toString().isEmpty() ? withoutAccessMarkers(a->text()) : a->data().toString();
    return QStringLiteral("Default");
}

// Separators are passed over. A null `entry` clears each mark, and setChecked does not emit
// triggered, so no pick is reported.
void checkOnlySkinEntry(QMenu* menu, QAction* entry) {
    for (QAction* a : menu->actions())
        if (a->isCheckable()) a->setChecked(a == entry);
}
