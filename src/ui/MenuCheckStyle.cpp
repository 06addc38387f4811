/*
 * Draws a menu entry in two passes: the base style paints it with icon and check mark removed,
 * then the box and the picture are painted on top. Both functions rely on kPictureColumn: the
 * entry grows by the same 20 pixels by which its caption is shifted, so the caption still fits.
 * Other controls are drawn by the base style unchanged.
 */
#include "ui/MenuCheckStyle.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>
#include <QStyleOptionMenuItem>

QSize MenuCheckStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem) s.rwidth() += kPictureColumn;
    return s;
}

void MenuCheckStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::Separator) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base style draws the background and the caption, moved right to make room; the
    // check box and the picture are drawn here, side by side in the first column.
    QStyleOptionMenuItem plain(*item);
    plain.icon = QIcon();
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.maxIconWidth += kPictureColumn;
    QProxyStyle::drawControl(element, &plain, painter, widget);

    const int side = pixelMetric(PM_SmallIconSize, option, widget);
    // With 16-pixel icons in an entry from y 0 to 23, the centre is 11 and top is 11 - 8 + 1 = 4,
    // leaving four rows above and below.
    const int top = item->rect.center().y() - side / 2 + 1;
    if (item->checkType != QStyleOptionMenuItem::NotCheckable) {
        QStyleOptionButton box;
        box.QStyleOption::operator=(*option);
        const int boxSide = std::min(side, pixelMetric(PM_IndicatorWidth, option, widget));
        box.rect = QRect(item->rect.left() + 4, item->rect.center().y() - boxSide / 2 + 1, boxSide, boxSide);
        // Only these flags are passed on, so a highlighted entry does not highlight its box.
        box.state = (item->state & State_Enabled) | (item->checked ? State_On : State_Off);
        drawPrimitive(PE_IndicatorCheckBox, &box, painter, widget);
    }
    if (item->icon.isNull()) return;
    // In an entry starting at x 0 the box begins at 4 and the picture at 22.
    const QRect picture(item->rect.left() + kPictureColumn + 2, top, side, side);
    const QIcon::Mode mode = !(item->state & State_Enabled)  ? QIcon::Disabled
                             : (item->state & State_Selected) ? QIcon::Active
                                                              : QIcon::Normal;
    item->icon.paint(painter, picture, Qt::AlignCenter, mode);
}
