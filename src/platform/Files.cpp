#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace {

// A folder's file names by their case-folded form. A skin's still layers are looked for under
// names that do not exist at every tick of a layer timer; each such miss would list the folder.
struct Listing {
    QDateTime modified;
    QHash<QString, QString> byFoldedName;
};

// A folder changed within this time may change again within one tick of its clock, unseen
// in its time of change: its listing is kept once it has settled.
constexpr qint64 kSettledMs = 2000;
constexpr qsizetype kMaxListings = 32;

std::mutex listingsMutex;
QHash<QString, Listing> listings;

QString findInListing(const QString& folder, const QString& name) {
    const QFileInfo info(folder);
    if (!info.isDir()) return QString();
    const QDateTime modified = info.lastModified();
    const QString key = name.toCaseFolded();
    std::lock_guard lock(listingsMutex);
    if (const auto it = listings.constFind(folder); it != listings.cend() && it->modified == modified) {
        const QString entry = it->byFoldedName.value(key);
        return entry.isEmpty() ? QString() : folder + entry;
    }
    Listing listing{modified, {}};
    // In the listing's order, the first of names that differ in case only is found.
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString folded = entry.toCaseFolded();
        if (!listing.byFoldedName.contains(folded)) listing.byFoldedName.insert(folded, entry);
    }
    const QString entry = listing.byFoldedName.value(key);
    if (modified.isValid() && modified.msecsTo(QDateTime::currentDateTimeUtc()) > kSettledMs) {
        if (listings.size() >= kMaxListings) listings.clear();
        listings.insert(folder, std::move(listing));
    }
    return entry.isEmpty() ? QString() : folder + entry;
}

}  // namespace

namespace Files {

QString findNoCase(const QString& folder, const QString& name) {
    const QString exact = folder + name;
    if (QFileInfo(exact).isFile()) return exact;
    return findInListing(folder, name);
}

bool existsNoCase(const QString& folder, const QString& name) {
    return !findNoCase(folder, name).isEmpty();
}

QString programFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

QString dataFolder() {
    const QString installed = QDir::cleanPath(programFolder() + QStringLiteral("../share/orvanta"));
    if (QFileInfo(installed).isDir()) return installed + QLatin1Char('/');
    return programFolder();
}

}  // namespace Files
