#pragma once
#include <QApplication>

#include "ui/HandlerFaults.h"

// The application object of the clock: the one place where a fault thrown from any event
// handler or timer is caught (one error box at a time), and where the program's end is
// announced before Qt closes its windows.
class ClockApplication : public QApplication {
    Q_OBJECT
public:
    ClockApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

signals:
    // The program is asked to end. Sent before Qt closes the windows on its way out, so that
    // those closes are not taken for the user's.
    void quitRequested();

private:
    HandlerFaults faults_;
};
