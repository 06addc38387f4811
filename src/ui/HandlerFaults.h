#pragma once
#include <QString>

class QWidget;

// Faults thrown by event handlers and timers, reported in the standard error box: the
// program goes on, and while a box is open a fault that comes again (a tick that fails on
// every run) is logged, not stacked in a second box.
class HandlerFaults {
public:
    // Runs `deliver` (returning bool); a fault it throws is reported and counts as unhandled.
    template <typename Deliver>
    bool run(Deliver&& deliver, QWidget* parent = nullptr) {
        try {
            return deliver();
        } catch (const std::exception& e) {
            report(parent, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(parent, QStringLiteral("Unknown error"));
        }
        return false;
    }
    void report(QWidget* parent, const QString& what);
    bool reporting() const { return reporting_; }

private:
    bool reporting_ = false;
};
