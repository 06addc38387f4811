#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace Dialogs {
namespace {
MessageHook& messageHook() {
    static MessageHook h;
    return h;
}

FileHook& fileHook() {
    static FileHook h;
    return h;
}

QString& lastFolder() {
    static QString folder;
    return folder;
}

// The folder of a chosen file is where the next dialog opens, for the rest of the session.
QString remembered(const QString& path) {
    if (!path.isEmpty()) lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

// A dialog closed with Escape may leave no window of ours active, and with it the
// shortcuts dead until a click: the window that was active (else the parent's) gets the keys back.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* parent)
        : target_(QApplication::activeWindow() ? QApplication::activeWindow() : parent ? parent->window() : nullptr) {}
    ~FocusReturn() {
        if (target_ && target_->isVisible()) target_->activateWindow();
    }

private:
    QPointer<QWidget> target_;
};

QString askSettingsFile(QWidget* parent, bool save) {
    const FocusReturn focusReturn(parent);
    if (fileHook()) return remembered(fileHook()(save));
    QFileDialog dialog(parent, QString(), settingsFolder());
    dialog.setObjectName(save ? QStringLiteral("SD1") : QStringLiteral("OD1"));
    dialog.setNameFilter(QStringLiteral("Orvanta Configuration File (*.orv)"));
    dialog.setDefaultSuffix(QStringLiteral("orv"));
    dialog.setSizeGripEnabled(true);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(QStringLiteral("Untitled"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return remembered(dialog.selectedFiles().first());
}
}  // namespace

QString settingsFolder() { return lastFolder().isEmpty() ? QDir::homePath() : lastFolder(); }

void setMessageHook(MessageHook h) { messageHook() = std::move(h); }
void setFileHook(FileHook h) { fileHook() = std::move(h); }
QString askSaveSettingsFile(QWidget* parent) { return askSettingsFile(parent, true); }
QString askOpenSettingsFile(QWidget* parent) { return askSettingsFile(parent, false); }

void showMessage(QWidget* parent, const QString& title, const QString& text) {
    if (messageHook()) {
        messageHook()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showNotice(QWidget* parent, const QString& title, const QString& text) {
    if (messageHook()) {
        messageHook()(title, text);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void showException(QWidget* parent, const QString& text) {
    if (messageHook()) {
        messageHook()(QStringLiteral("Error"), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvanta 2007"), text, QMessageBox::Ok, parent);
    // An error's text may quote a file: it is shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
}  // namespace Dialogs
