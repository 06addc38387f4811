#pragma once
#include <QProxyStyle>

// For a menu whose checkable entries carry pictures (the Skin submenu). The usual styles
// show such an entry's check only as a faint frame round its picture; this one draws the
// check box in a column of its own and the picture beside it, so the checked entry is
// plain to see.
class MenuCheckStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kPictureColumn = 20;

    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
