#pragma once
#include <cstdint>

#include "options/ClockOptions.h"
#include "platform/Random.h"

// The six colours of hands and marks, as colour values red + 256*green + 65536*blue.
struct HandPalette {
    uint32_t HourColor = 0;
    uint32_t HourCoreColor = 0;
    uint32_t MinuteColor = 0;
    uint32_t MinuteCoreColor = 0;
    uint32_t SecondColor = 0;
    uint32_t SecondCoreColor = 0;
    bool operator==(const HandPalette&) const = default;
};

// The palette of a hand colour scheme with this tick's shimmer. The random numbers are
// drawn per hand: red outer, red core, green outer, green core, blue outer, blue core;
// hour, then minute, then second. Colored (and no scheme at all) draws nothing.
HandPalette computeHandPalette(ArrowColor arrows, IRandom& random);
