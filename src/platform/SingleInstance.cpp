#include "platform/SingleInstance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include "platform/Logging.h"

namespace {
constexpr char kShowRequest[] = "show\n";

QString fileNamePart(QString text) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return text.replace(unsafe, QStringLiteral("_"));
}
}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& display, QObject* parent) : QObject(parent) {
    // The runtime folder is the user's own (mode 0700; Qt makes a private one when
    // $XDG_RUNTIME_DIR is unset), so no other user can take or fake the socket.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    basePath_ = folder + QLatin1Char('/') + fileNamePart(name) + QLatin1Char('-') + fileNamePart(display);
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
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

QString SingleInstance::currentDisplay() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        QString display = qEnvironmentVariable("DISPLAY");
        // ":0" and ":0.0" are one display; the screen number does not matter here.
        static const QRegularExpression screen(QStringLiteral("\\.\\d+$"));
        display.remove(screen);
        if (display.startsWith(QLatin1String("unix:"))) display.remove(0, 4);
        return display;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        return display.isEmpty() ? QStringLiteral("wayland-0") : display;
    }
    return platform;
}
