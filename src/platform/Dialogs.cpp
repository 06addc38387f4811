/*
 * Shows a modal box that holds the caller in exec() until it is closed, unless a hook is set.
 */
#include "platform/Dialogs.h"

#include <QMessageBox>

namespace Dialogs {
namespace {
MessageHook& hook() {
    // Built on first use and empty until set, so boxes are the default.
    static MessageHook h;
    return h;
}
}  // namespace

// An empty function brings the boxes back.
void setMessageHook(MessageHook h) { hook() = std::move(h); }

void showMessage(QWidget* parent, const QString& title, const QString& text) {
    if (hook()) {
        hook()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void showException(QWidget* parent, const QString& text) {
    if (hook()) {
        // The hook's title differs from the box's caption below.
        hook()(QStringLiteral("Error"), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvanta 2007"), text, QMessageBox::Ok, parent);
    box.exec();
}
}  // namespace Dialogs
