#include "skins/SkinMenu.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QVariant>

#include "platform/Files.h"
#include "platform/ImageDecode.h"

namespace {
constexpr int kFixedEntries = 2;  // "Default" and its separator stay

QString skinsFolder(const QString& programFolder) {
    const QString exact = programFolder + QStringLiteral("Skins/");
    if (QDir(exact).exists()) return exact;
    const QStringList dirs = QDir(programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& d : dirs)
        if (d.compare(QLatin1String("Skins"), Qt::CaseInsensitive) == 0) return programFolder + d + QLatin1Char('/');
    return QString();
}

QString withoutMarkers(QString caption) {
    caption.replace(QLatin1String("&&"), QString(QChar(0x1)));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(0x1), QLatin1Char('&'));
    return caption;
}
}  // namespace

QList<SkinFolderEntry> listSkinFolders(const QString& programFolder) {
    QList<SkinFolderEntry> out;
    const QString root = skinsFolder(programFolder);
    if (root.isEmpty()) return out;
    QDir dir(root);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString folder = root + name + QLatin1Char('/');
        if (!Files::existsNoCase(folder, QStringLiteral("Mask.bmp"))) continue;
        out.push_back({name, Files::findNoCase(folder, QStringLiteral("Icon.ico"))});
    }
    return out;
}

QString skinCaption(const QString& folderName) {
    QString caption = folderName;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString skinEntryName(const QAction* entry) {
    if (!entry) return QString();
    const QVariant name = entry->data();
    if (name.isValid() && !name.toString().isEmpty()) return name.toString();
    return withoutMarkers(entry->text());
}

void rebuildSkinMenu(QMenu* menu, const QList<SkinFolderEntry>& skins, const QString& skinName,
                     const QIcon& programIcon, const std::function<void(QAction*)>& onPick) {
    // The entries (and with them their icons) of the last opening go.
    QList<QAction*> entries = menu->actions();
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

    bool anyChecked = false;
    const QList<QAction*> now = menu->actions();
    for (int i = 1; i < now.size(); ++i) anyChecked = anyChecked || now[i]->isChecked();
    if (def) def->setChecked(!anyChecked);
}

QString checkedSkinCaption(const QMenu* menu) {
    const QList<QAction*> entries = menu->actions();
    for (const QAction* a : entries)
        if (a->isCheckable() && a->isChecked()) return a->data().toString().isEmpty() ? withoutMarkers(a->text()) : a->data().toString();
    return QStringLiteral("Default");
}

void checkOnlySkinEntry(QMenu* menu, QAction* entry) {
    for (QAction* a : menu->actions())
        if (a->isCheckable()) a->setChecked(a == entry);
}
