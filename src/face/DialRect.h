#pragma once
#include <cstdint>

// The dial rectangle in mask pixels; all four 0 means the whole image.
struct DialRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool isZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    bool operator==(const DialRect&) const = default;
};
