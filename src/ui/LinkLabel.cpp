/*
 * Turns a text label into something that can be clicked by mouse, keyboard or screen reader, each
 * route ending in the same clicked() signal. A mouse click spans two events: the press notes in
 * pressed_ whether it was the left button, and the release uses and clears that note. The first
 * label built registers the accessibility factory for the whole application.
 */
#include "ui/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// The label as a link: its text is its name, and "press" clicks it.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QString text(QAccessible::Text t) const override {
        // A name set with setAccessibleName() wins; without one the label's own text is read out.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) emit static_cast<LinkLabel*>(widget())->clicked();
    }
};

QAccessibleInterface* linkAccessibility(const QString&, QObject* object) {
    // Null for other objects lets Qt go on to the remaining factories.
    if (auto* link = qobject_cast<LinkLabel*>(object)) return new AccessibleLink(link);
    return nullptr;
}
}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(linkAccessibility);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    // Tab reaches it; a click opens it without taking the focus from the default button.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        e->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void LinkLabel::mousePressEvent(QMouseEvent* e) {
    // Pressing another button while the left one is held clears this, and the left release then
    // counts as no click.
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
