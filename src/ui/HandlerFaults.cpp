#include "ui/HandlerFaults.h"

#include "ui/Dialogs.h"
#include "platform/Logging.h"

void HandlerFaults::report(QWidget* parent, const QString& what) {
    // The box runs an event loop of its own, in which the clock goes on ticking.
    if (reporting_) {
        qCWarning(lcDesktop) << "error while an error is shown:" << what;
        return;
    }
    reporting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reporting_};
    Dialogs::showException(parent, what);
}
