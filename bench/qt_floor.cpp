// The toolkit's floor: the least a Qt Widgets clock costs before any clock work. A frameless
// 265 x 265 window that repaints a disc and one hand once a second, measured by
// bench/figures.sh next to the clock and xclock.
#include <QApplication>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {
class Floor : public QWidget {
public:
    Floor() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
        setWindowTitle(QStringLiteral("QtFloor"));
        setFixedSize(265, 265);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        timer->start(1000);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setBrush(QColor(20, 30, 90));
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
        const double a = QTime::currentTime().second() * M_PI / 30;
        p.setPen(QPen(Qt::red, 3));
        p.drawLine(QPointF(132.5, 132.5), QPointF(132.5 + 110 * std::sin(a), 132.5 - 110 * std::cos(a)));
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Floor floor;
    floor.show();
    return QApplication::exec();
}
