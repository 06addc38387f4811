#pragma once
#include <QIcon>
#include <QImage>
#include <vector>

// The program's pictures, drawn by code so that they scale cleanly and need no files.
namespace AppIcons {
// A wooden sundial on a transparent background, size × size pixels.
QImage sundial(int size);
// A small clock face in hue number `hue` of 31 (0..30).
QImage clockFace(int hue, int size = 32);
// The clock window's image list: 0-30 clock faces in 31 hues, 31 the sundial, 32×32 each.
const std::vector<QImage>& imageList();
constexpr int kSundialImage = 31;
// The program's icon in several sizes (window, tray, desktop entry).
QIcon programIcon();
}  // namespace AppIcons
