/*
 * Hands a link to the installed hook if there is one, otherwise to QDesktopServices; setting an
 * empty hook restores the latter.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace Shell {
namespace {
OpenHook& hook() {
    static OpenHook h;
    return h;
}
}  // namespace

void setOpenHook(OpenHook h) { hook() = std::move(h); }

void openLink(const QString& link) {
    if (hook()) {
        hook()(link);
        return;
    }
    QDesktopServices::openUrl(QUrl(link));
}
}  // namespace Shell
