#pragma once
#include <QLabel>

// A label that acts as a link: it reports a click, and the pointer entering and leaving it.
// Reachable with Tab and pressed with Enter or Space; a screen reader sees a link it can press.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    // A press and a release of the left button, both on the label.
    void clicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool pressed_ = false;
};
