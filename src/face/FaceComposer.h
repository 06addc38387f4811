#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "app/ClockOptions.h"
#include "face/WorldTime.h"
#include "platform/Bitmap24.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/WindowPort.h"

// The dial rectangle in mask pixels; all four 0 means the whole image.
struct DialRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool isZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    bool operator==(const DialRect&) const = default;
};

// What one face tick reads. Layer pointers are null for absent layers.
struct FaceInputs {
    const ClockOptions* options = nullptr;
    const Bitmap24* mask = nullptr;
    const Bitmap24* mech = nullptr;
    const Bitmap24* glass = nullptr;
    const Bitmap24* box = nullptr;
    const Bitmap24* points = nullptr;
    DialRect dial;
    LocalDateTime now;
    IRandom* random = nullptr;
    QString ownerName;
    // The magnifier reads the screen behind the window.
    const Bitmap24* screen = nullptr;
    WindowRect window;
    // Called with ElapsedSeconds: the statistics step, then the chimes.
    std::function<void(int64_t)> onElapsed;
    std::function<void(int64_t)> onChimes;
};

// Composes one face into `work` (sized to the mask) and returns the world time it used.
WorldTimeResult composeFace(const FaceInputs& in, Bitmap24& work);

// Pixel pass: a non-black mask pixel becomes the key colour.
void applyMaskPass(const Bitmap24& mask, const Bitmap24* box, const Bitmap24* glass, Bitmap24& work);
