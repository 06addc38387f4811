#include "ui/MenuCheckStyle.h"

#include <QPainter>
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
    // The base style draws the entry without its picture, so it draws the check box, and
    // with a wider first column, so the caption leaves room for the picture.
    QStyleOptionMenuItem plain(*item);
    plain.icon = QIcon();
    plain.maxIconWidth += kPictureColumn;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (item->icon.isNull()) return;
    const int side = pixelMetric(PM_SmallIconSize, option, widget);
    const QRect picture(item->rect.left() + kPictureColumn + 2, item->rect.center().y() - side / 2 + 1, side, side);
    const QIcon::Mode mode = !(item->state & State_Enabled)  ? QIcon::Disabled
                             : (item->state & State_Selected) ? QIcon::Active
                                                              : QIcon::Normal;
    item->icon.paint(painter, picture, Qt::AlignCenter, mode);
}
