#include "skins/SkinMenu.h"

#include <QAction>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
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

QStringList skinRoots(const QString& programFolder) {
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    QStringList candidates;
    // The first data location is the user's own ($XDG_DATA_HOME).
    if (!data.isEmpty()) candidates << data.first() + QStringLiteral("/orvanta/Skins/");
    const QString programSkins = skinsFolder(programFolder);
    candidates << (programSkins.isEmpty() ? programFolder + QStringLiteral("Skins/") : programSkins);
    for (qsizetype i = 1; i < data.size(); ++i) candidates << data[i] + QStringLiteral("/orvanta/Skins/");

    QStringList roots;
    QSet<QString> seen;
    for (const QString& c : candidates) {
        const QString canonical = QFileInfo(c).canonicalFilePath();
        const QString key = canonical.isEmpty() ? QDir::cleanPath(c) : canonical;
        if (seen.contains(key)) continue;
        seen.insert(key);
        roots << c;
    }
    return roots;
}

QList<SkinFolderEntry> listSkinFolders(const QStringList& roots) {
    QList<SkinFolderEntry> out;
    QSet<QString> names;
    for (const QString& root : roots) {
        const QStringList found = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& name : found) {
            if (names.contains(name)) continue;
            const QString folder = root + name + QLatin1Char('/');
            if (!Files::existsNoCase(folder, QStringLiteral("Mask.bmp"))) continue;
            names.insert(name);
            out.push_back({name, Files::findNoCase(folder, QStringLiteral("Icon.ico")), folder});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const SkinFolderEntry& a, const SkinFolderEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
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
