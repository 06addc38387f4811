// How long a chime takes from the tick's request to the bell sounding: the first bell of a
// fresh player (loading the sound library, opening the device) and a later one after the
// device was closed again. SDL's dummy driver stands for a device unless SDL_AUDIODRIVER is
// set. Usage: bell_latency [rounds]   (prints the medians and ranges in milliseconds)
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/SdlSoundPlayer.h"

namespace {
QByteArray sineWav(int rate, double seconds) {
    const int samples = static_cast<int>(rate * seconds);
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / rate));
        pcm.append(static_cast<char>(v & 0xFF));
        pcm.append(static_cast<char>((v >> 8) & 0xFF));
    }
    auto u32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const auto size = static_cast<uint32_t>(pcm.size());
    return "RIFF" + u32(36 + size) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(static_cast<uint32_t>(rate)) +
           u32(static_cast<uint32_t>(rate) * 2) + u16(2) + u16(16) + "data" + u32(size) + pcm;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("%s: median %.1f ms (%.1f to %.1f), %zu bells\n", what, v[v.size() / 2], v.front(), v.back(), v.size());
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir dir;
    const QString bell = dir.filePath("bell.wav");
    QFile f(bell);
    if (!f.open(QIODevice::WriteOnly) || f.write(sineWav(44100, 0.3)) < 0) return 1;
    f.close();
    std::vector<double> first, later;
    for (int i = 0; i < rounds; ++i) {
        SdlSoundPlayer player({}, QStringLiteral(ORVANTA_BELL_PLAYER));
        auto t0 = std::chrono::steady_clock::now();
        player.play(bell);
        if (!player.waitIdle(10000)) return 1;
        first.push_back(msSince(t0));
        // The device closes once the bell has been quiet a while; a later chime opens it again.
        QThread::msleep(2500);
        t0 = std::chrono::steady_clock::now();
        player.play(bell);
        if (!player.waitIdle(10000)) return 1;
        later.push_back(msSince(t0));
        if (player.playedCount() != 2) {
            std::fprintf(stderr, "the bell did not sound (%d of 2)\n", player.playedCount());
            return 1;
        }
    }
    report("first bell", first);
    report("later bell", later);
    return 0;
}
