#include <QApplication>
#include <exception>
#include <memory>

#include "ui/AppIcons.h"
#include "ui/ClockWindow.h"
#include "platform/Dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setWindowIcon(AppIcons::programIcon());
    // The clock window decides when the program ends, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    int status = 0;
    try {
        auto form = std::make_unique<ClockWindow>();
        form->FormCreate();
        status = QApplication::exec();
        form.reset();
    } catch (const std::exception& e) {
        Dialogs::showException(nullptr, QString::fromLocal8Bit(e.what()));
        return 1;
    }
    return status;
}
