#pragma once
#include <QIcon>

// The window's own pictures, drawn in code so that no image file has to ship with it.
namespace TabArt {
// Icon `index` (0..9) of the information window's tabs, 32 x 32.
QIcon tabIcon(int index);
// The picture of the close button.
QIcon closePicture();
}  // namespace TabArt
