#include <gtest/gtest.h>

#include "PrintQString.h"
#include "platform/ShownText.h"

// Texts from files as menus and labels show them: nothing in them moves the layout around
// them or shows as a box.
TEST(ShownText, ControlsAreReplacedAndDirectionsStayInsideTheText) {
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069)), rlo(QChar(0x202E)), pdf(QChar(0x202C)),
        lri(QChar(0x2066)), fffd(QChar(0xFFFD));
    const struct {
        QString from, shown;
    } cases[] = {
        {"Caf\u00e9 Orrery", "Caf\u00e9 Orrery"},
        {"Exit\tCtrl+Q", "Exit Ctrl+Q"},
        {"two\nlines\r", "two lines "},
        {QString("bell") + QChar(7) + QChar(0x7F) + QChar(0x85), "bell" + fffd + fffd + fffd},
        // An override left open is closed before the text ends, and the text is isolated.
        {"abc" + rlo + "txt.exe", fsi + "abc" + rlo + "txt.exe" + pdf + pdi},
        {"a" + lri + "b" + rlo + "c", fsi + "a" + lri + "b" + rlo + "c" + pdf + pdi + pdi},
        // A closer without its opener would close what lies around the text.
        {"x" + pdi + pdf + "y", fsi + "xy" + pdi},
        {rlo + "ok" + pdf, fsi + rlo + "ok" + pdf + pdi},
    };
    for (const auto& c : cases) EXPECT_EQ(shownText(c.from), c.shown) << c.from.toStdString();
}
