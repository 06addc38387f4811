// What the live lens costs on a face tick, on a real display: reading what lies beneath a
// clock of 265 or 530 pixels with one, three or ten windows beneath it. bench/lens_figures.sh
// runs it on an Xvfb of its own, without and with xcompmgr, and hands in the server's process
// id so that the server's share is counted too:
//   QT_QPA_PLATFORM=xcb ORVANTA_XSERVER_PID=<pid> build-bench/bench/lens_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <memory>
#include <vector>

#include "face/FaceComposer.h"
#include "platform/Bitmap24.h"
#include "platform/X11ScreenSource.h"

namespace {

class Plain : public QWidget {
public:
    Plain(QColor colour, QRect at) : colour_(colour) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setGeometry(at);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

void settle() {
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

// CPU nanoseconds of every thread of a process (its schedstat counters); 0 when unknown.
int64_t cpuNs(const QByteArray& pid) {
    if (pid.isEmpty()) return 0;
    int64_t sum = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(QString::fromLatin1(pid));
    for (const QString& t : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly)) sum += f.readAll().split(' ').value(0).toLongLong();
    }
    return sum;
}

// One face tick's reading: args are the clock's size and the number of windows beneath it,
// each further right than the one below it, so that every one shows a strip of the lens (and
// the desktop the leftmost strip).
void BM_LensTick(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const QRect clock(200, 100, size, size);
    const int lensLeft = clock.x() + size / 6, lensWidth = 2 * size / 3;
    std::vector<std::unique_ptr<Plain>> beneath;
    for (int i = 0; i < count; ++i) {
        const int left = lensLeft + lensWidth * (i + 1) / (count + 1);
        beneath.push_back(std::make_unique<Plain>(QColor::fromHsv(i * 36, 200, 220),
                                                  QRect(left, clock.y() - 30, size, size + 60)));
        beneath.back()->show();
    }
    Plain ours(Qt::black, clock);
    ours.show();
    settle();

    X11ScreenSource source;
    Bitmap24 image(QGuiApplication::primaryScreen()->size().width(), QGuiApplication::primaryScreen()->size().height());
    const QRect area = magnifierSourceArea({clock.x(), clock.y(), size, size}, QSize(size, size),
                                           QSize(image.width(), image.height()));
    if (!source.canReadBeneath(ours.winId())) {
        state.SkipWithError(source.whyUnavailable().toUtf8().constData());
        return;
    }
    source.readBeneath(ours.winId(), area, image);  // the pixmaps are named once
    const QByteArray server = qgetenv("ORVANTA_XSERVER_PID");
    const int64_t server0 = cpuNs(server);
    // The area moves by a pixel each time: a reading over an unchanged desktop would ask the
    // server for nothing, and this measures the reading that follows a change.
    int shift = 0;
    for (auto _ : state) {
        if (source.readBeneath(ours.winId(), area.translated(shift ^= 1, 0), image) != BeneathRead::Done)
            state.SkipWithError("not read");
    }
    const double ticks = static_cast<double>(state.iterations());
    if (!server.isEmpty()) state.counters["server_ms"] = static_cast<double>(cpuNs(server) - server0) / 1e6 / ticks;
    const X11ScreenSource::Fetched f = source.lastFetched();
    state.counters["windows"] = f.windows;
    state.counters["requests"] = f.requests;
    state.counters["pixels"] = static_cast<double>(f.pixels);
}
BENCHMARK(BM_LensTick)
    ->ArgsProduct({{265, 530}, {1, 3, 10}})
    ->ArgNames({"size", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The lens's first use, on the start path of a clock with the lens on: the Composite set-up
// just before the window shows, then the first reading (stack, pixmaps, damage, pixels).
void BM_LensFirstUse(benchmark::State& state) {
    const QRect clock(200, 100, 265, 265);
    Plain beneath(Qt::darkCyan, clock.adjusted(-40, -40, 40, 40));
    beneath.show();
    Plain ours(Qt::black, clock);
    ours.show();
    settle();
    Bitmap24 image(QGuiApplication::primaryScreen()->size().width(), QGuiApplication::primaryScreen()->size().height());
    const QRect area = magnifierSourceArea({clock.x(), clock.y(), 265, 265}, QSize(265, 265),
                                           QSize(image.width(), image.height()));
    for (auto _ : state) {
        X11ScreenSource source;
        if (!source.canReadBeneath(ours.winId()) || source.readBeneath(ours.winId(), area, image) != BeneathRead::Done)
            state.SkipWithError("not read");
    }
}
BENCHMARK(BM_LensFirstUse)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
