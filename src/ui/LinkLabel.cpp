#include "ui/LinkLabel.h"

#include <QMouseEvent>

void LinkLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    // Dragging off the label before letting go is no click.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(e);
    if (click) emit clicked();
}

void LinkLabel::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    emit entered();
}

void LinkLabel::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    emit left();
}
