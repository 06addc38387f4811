#include "platform/SingleInstance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

#include "platform/Logging.h"

namespace {
constexpr char kShowRequest[] = "show\n";

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Letters, digits, ".", "_" and "-" stay; any other character (a surrogate pair counts as
// one) becomes "_". By hand: the pattern engine costs the start half a megabyte of code.
QString fileNamePart(const QString& text) {
    QString part;
    part.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || isAsciiDigit(c) ||
                          c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
        part += safe ? c : QLatin1Char('_');
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    return part;
}
}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& display, QObject* parent) : QObject(parent) {
    // The runtime folder is the user's own (mode 0700; Qt makes a private one when
    // $XDG_RUNTIME_DIR is unset), so no other user can take or fake the socket.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    basePath_ = folder + QLatin1Char('/') + fileNamePart(name) + QLatin1Char('-') + fileNamePart(display);
}

SingleInstance::~SingleInstance() { release(); }

void SingleInstance::release() {
    // close() removes the socket's file.
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

SingleInstance::Claim SingleInstance::claim() {
    lock_ = std::make_unique<QLockFile>(basePath_ + QStringLiteral(".lock"));
    // A lock left by a process that is gone is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(basePath_);
        if (!server_->listen(basePath_))
            qCDebug(lcDesktop) << "a second start cannot reach this one:" << server_->errorString();
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
        return Claim::First;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
        // No lock can be made here at all (a read-only runtime folder): run on rather than not at all.
        qCDebug(lcDesktop) << "no single-instance lock at" << basePath_;
        lock_.reset();
        return Claim::First;
    }
    lock_.reset();
    // The first one may still be starting: it listens right after taking the lock.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(basePath_);
        if (socket.waitForConnected(200)) {
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(2000);
            socket.disconnectFromServer();
            if (sent) return Claim::AlreadyRunning;
        }
        QThread::msleep(100);
    }
    return Claim::Unreachable;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().startsWith(QByteArray(kShowRequest).trimmed())) emit showRequested();
        });
    }
}

QString SingleInstance::withoutScreenNumber(QString x11Display) {
    const qsizetype dot = x11Display.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && dot + 1 < x11Display.size() &&
        std::all_of(x11Display.cbegin() + dot + 1, x11Display.cend(), isAsciiDigit))
        x11Display.truncate(dot);
    return x11Display;
}

QString SingleInstance::currentDisplay() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // ":0" and ":0.0" are one display; the screen number does not matter here.
        QString display = withoutScreenNumber(qEnvironmentVariable("DISPLAY"));
        if (display.startsWith(QLatin1String("unix:"))) display.remove(0, 4);
        return display;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        return display.isEmpty() ? QStringLiteral("wayland-0") : display;
    }
    return platform;
}
