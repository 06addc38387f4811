#pragma once
#include <QApplication>

// The application object of the clock. It is the one place where a fault thrown from any
// event handler or timer is caught: the user sees one error box at a time (a fault that
// persists would otherwise stack a box on every tick), and the program goes on.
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
    void report(const QString& what);
    bool reporting_ = false;
};
