#pragma once
#include <QPoint>
#include <QString>
#include <optional>

#include "options/ClockOptions.h"
#include "platform/WindowPort.h"

namespace window {

// Where the window flees when the pointer P comes inside the circle through its
// corners; nothing when the pointer is outside it.
std::optional<QPoint> fleeTarget(WindowRect window, QPoint pointer, WindowRect screen);

// The flight check of one tick: with Mousephobia on and neither Ctrl nor Alt held, a
// pointer inside the circle makes the window glide away. Returns whether it fled.
bool mousePhobiaFlight(IWindowPort& port, const ClockOptions& options);

// The notice shows while the entry is checked and fewer than seven clicks were ever made.
inline bool mousePhobiaNoticeDue(int32_t clicks, bool checked) { return checked && clicks < 7; }
QString mousePhobiaNotice();

}  // namespace window
