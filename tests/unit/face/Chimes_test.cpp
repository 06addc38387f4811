/*
 * Tests when chimes are due, which bell file is chosen and how the player behaves when a bell can
 * or cannot sound. The chime tests pass elapsed seconds directly and use a silent player, so they
 * need no clock or sound. The SdlSoundPlayer tests write short WAV files into a temporary folder
 * and run the real player program on an SDL driver picked through the environment. They set that
 * variable before constructing the player and unset it only after the player's scope has closed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>
#include <sys/wait.h>

#include "face/Chimes.h"
#include "platform/SdlSoundPlayer.h"

namespace {

// A failed ASSERT_TRUE returns from this function only; the calling test goes on with the failure
// recorded.
void touch(const QString& path, const QByteArray& data = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A mono 16-bit WAV of a sine tone.
QByteArray sineWav(int rate, double seconds, double hz) {
    const int samples = static_cast<int>(rate * seconds);
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate));
        pcm.append(static_cast<char>(v & 0xFF));
        pcm.append(static_cast<char>((v >> 8) & 0xFF));
    }
    // Copies the bytes as they lie in memory, which matches WAV on a little-endian host.
    auto u32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const auto size = static_cast<uint32_t>(pcm.size());
    // The RIFF size counts all that follows its own field: the remaining 36 header bytes and the
    // data. At 22050 Hz, 0.2 seconds are 4410 samples, so 8820 data bytes and a RIFF size of 8856.
    QByteArray wav = "RIFF" + u32(36 + size) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                     u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(size);
    return wav + pcm;
}

const QString kPlayer = QStringLiteral(ORVANTA_BELL_PLAYER);

// Waits until `done` holds, for at most `ms`.
template <class Done>
bool eventually(Done done, int ms = 5000) {
    // Sleeps between checks without running the event loop, so `done` must not depend on queued Qt
    // events. A condition that already holds returns at once.
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.hasExpired(ms)) return false;
        QThread::msleep(10);
    }
    return true;
}

}  // namespace

TEST(Chimes, ConditionsOnElapsedSeconds) {
    struct Case {
        ChimeInterval interval;
        int64_t elapsed;
        bool holds;
    };
    // The short intervals are expected to hold through the whole matching minute: 659 / 60 = 10, a
    // multiple of 5, while 660 gives 11. The hourly chime is already off at 7201. For negative
    // times -359 / 60 is cut to -5, which matches, and -240 gives -4, which does not.
    const Case cases[] = {
        {ChimeInterval::Every5Minutes, 600, true},   {ChimeInterval::Every5Minutes, 659, true},
        {ChimeInterval::Every5Minutes, 660, false},  {ChimeInterval::Every10Minutes, 1200, true},
        {ChimeInterval::Every10Minutes, 900, false}, {ChimeInterval::Every15Minutes, 36000, true},
        {ChimeInterval::Every15Minutes, 36001, true}, {ChimeInterval::Every15Minutes, 36899, false},
        {ChimeInterval::Every30Minutes, 1800, true}, {ChimeInterval::Every30Minutes, 900, false},
        {ChimeInterval::EveryHour, 7200, true},      {ChimeInterval::EveryHour, 7201, false},
        {ChimeInterval::Every3Hours, 10800, true},   {ChimeInterval::Every3Hours, 7200, false},
        {ChimeInterval::Every6Hours, 21600, true},   {ChimeInterval::Every6Hours, 10800, false},
        {ChimeInterval::OnlyMiddayMidnight, 43200, true},
        {ChimeInterval::OnlyMiddayMidnight, 21600, false},
        // A start in the future: negative times, divisions cut toward zero.
        {ChimeInterval::Every5Minutes, -300, true},  {ChimeInterval::Every5Minutes, -359, true},
        {ChimeInterval::Every5Minutes, -240, false}, {ChimeInterval::EveryHour, -3600, true},
        {ChimeInterval::EveryHour, -3599, false},
        // Beyond 32 bits: the world time of the oldest starts.
        {ChimeInterval::EveryHour, int64_t{64000000000} * 3600, true},
        {ChimeInterval::Disabled, 0, false},         {ChimeInterval::None, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chimeConditionHolds(c.interval, c.elapsed), c.holds)
            << static_cast<int>(c.interval) << " at " << c.elapsed;
}

TEST(Chimes, LatchRingsOncePerMatchingMinute) {
    SilentSoundPlayer player;
    bool latch = false;
    // 10:00:00 to 10:15:00 in ticks of a second, quarter-hour chimes on a midnight start.
    std::vector<int64_t> rang;
    // The condition holds on every tick from 36000 to 36059, so only the latch carried from call
    // to call keeps this to one bell.
    for (int64_t e = 36000 - 5; e <= 36000 + 15 * 60; ++e)
        if (soundChimes(ChimeInterval::Every15Minutes, e, latch, QStringLiteral("/skin/"), player))
            rang.push_back(e);
    // The second bell falls on the last tick of the loop and shows that the latch was cleared in
    // between.
    EXPECT_EQ(rang, (std::vector<int64_t>{36000, 36900}));
    EXPECT_EQ(player.count, 2);
    EXPECT_EQ(player.lastPath, QStringLiteral("/skin/bell.wav"));
}

TEST(Chimes, DisabledKeepsTheLatchAcrossASwitch) {
    SilentSoundPlayer player;
    // Left set before the chimes were disabled: no bell in that minute after switching on.
    bool latch = true;
    // 601 and 602 lie in the same matching minute. Had the disabled call cleared the latch, the
    // next call would ring.
    EXPECT_FALSE(soundChimes(ChimeInterval::Disabled, 601, latch, "/s/", player));
    EXPECT_TRUE(latch);
    EXPECT_FALSE(soundChimes(ChimeInterval::Every5Minutes, 602, latch, "/s/", player));
    // Clear: the next tick inside the minute rings.
    latch = false;
    // The disabled call must not set the latch either, or the bell expected at 602 would stay
    // silent.
    EXPECT_FALSE(soundChimes(ChimeInterval::Disabled, 601, latch, "/s/", player));
    EXPECT_TRUE(soundChimes(ChimeInterval::Every5Minutes, 602, latch, "/s/", player));
    EXPECT_EQ(player.count, 1);
}

TEST(Chimes, BellFilePrefersMp3) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_EQ(bellFile(folder), folder + "bell.wav") << "named even when missing";
    touch(folder + "bell.wav");
    EXPECT_EQ(bellFile(folder), folder + "bell.wav");
    // The mixed case shows that the name is matched without regard to case and returned as it is
    // spelt on disk.
    touch(folder + "Bell.MP3");
    EXPECT_EQ(bellFile(folder), folder + "Bell.MP3");
    EXPECT_EQ(bellFile(dir.path()), folder + "Bell.MP3") << "folder without a separator";
}

TEST(SdlSoundPlayer, PlaysWhatItCanAndRingsTheDesktopBellOtherwise) {
    // SDL's dummy driver stands for a working device, whatever this machine has.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir dir;
    const QString good = dir.filePath("bell.wav");
    const QString broken = dir.filePath("broken.wav");
    touch(good, sineWav(22050, 0.2, 440));
    touch(broken, "RIFF not really a sound");

    // Declared outside the player's scope because the callback holds a reference to it.
    int desktopBells = 0;
    {
        SdlSoundPlayer player([&] { ++desktopBells; }, kPlayer);
        player.play(good);
        ASSERT_TRUE(player.waitIdle(5000));
        EXPECT_EQ(player.playedCount(), 1);
        player.play(good);  // the bell still sounding is halted for the new one
        ASSERT_TRUE(player.waitIdle(5000));
        EXPECT_EQ(player.playedCount(), 2);
        // A FIFO (also behind a link) never blocks the worker: only a regular file is read.
        const QString fifo = dir.filePath("fifo.wav");
        // Opening a FIFO without a writer for reading would block, and waitIdle() below would then
        // time out.
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(fifo, dir.filePath("link.wav")));
        for (const QString& path : {broken, dir.filePath("missing.wav"), fifo, dir.filePath("link.wav")}) {
            player.play(path);
            ASSERT_TRUE(player.waitIdle(5000)) << path.toStdString();
        }
        EXPECT_EQ(player.playedCount(), 2);
        // One fallback for each path in the loop: broken, missing, the FIFO and the link to it.
        // The played count stays at 2.
        EXPECT_EQ(player.bellCount(), 4);
        // The callback reaches this thread as an event, so the counter is read only after events
        // have been processed.
        QCoreApplication::processEvents();
        EXPECT_EQ(desktopBells, 4) << "the desktop bell rings on the GUI thread";
    }
    qunsetenv("SDL_AUDIODRIVER");
}

TEST(SdlSoundPlayer, AHeldPlayerPlaysTheLastBellOnceReleased) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir dir;
    const QString first = dir.filePath("first.wav"), last = dir.filePath("last.wav");
    touch(first, sineWav(22050, 0.1, 440));
    touch(last, sineWav(22050, 0.1, 660));
    {
        SdlSoundPlayer player({}, kPlayer);
        // Held before the first play(), otherwise that bell could start at once and the count
        // below would be 2.
        player.setHeld(true);
        player.play(first);
        player.play(last);
        // This wait is meant to run out, so it is kept short.
        EXPECT_FALSE(player.waitIdle(300)) << "a held bell waits";
        EXPECT_EQ(player.playedCount(), 0);
        player.setHeld(false);
        ASSERT_TRUE(player.waitIdle(5000));
        EXPECT_EQ(player.playedCount(), 1) << "one bell, not a queue of them";
        EXPECT_EQ(player.bellCount(), 0);
    }
    qunsetenv("SDL_AUDIODRIVER");
}

// Where no bell can sound, the desktop's bell rings instead: a machine without sound (a
// driver that does not exist stands for it) or an installation without the player program.
TEST(SdlSoundPlayer, WithoutADeviceOrThePlayerTheDesktopBellRings) {
    QTemporaryDir dir;
    const QString good = dir.filePath("bell.wav");
    touch(good, sineWav(22050, 0.1, 440));
    // Each case breaks one thing only: the driver with a real player program, then the program
    // with a working driver. The WAV is valid in both, so the file cannot be the cause of the
    // fallback.
    const struct {
        const char* driver;
        QString player;
    } cases[] = {{"no-such-driver", kPlayer}, {"dummy", dir.filePath("no-such-player")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        qputenv("SDL_AUDIODRIVER", c.driver);
        int desktopBells = 0;
        {
            SdlSoundPlayer player([&] { ++desktopBells; }, c.player);
            player.play(good);
            ASSERT_TRUE(player.waitIdle(5000));
            EXPECT_EQ(player.playedCount(), 0);
            EXPECT_FALSE(player.sounding());
            QCoreApplication::processEvents();
            EXPECT_EQ(desktopBells, 1);
        }
    }
    qunsetenv("SDL_AUDIODRIVER");
}

TEST(SdlSoundPlayer, TheBellsProcessLastsAsLongAsTheBell) {
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir dir;
    const QString shortBell = dir.filePath("short.wav"), longBell = dir.filePath("long.wav");
    touch(shortBell, sineWav(22050, 0.2, 440));
    // Much longer than the 5 second waits, so the bell is still sounding when sounding() is
    // checked.
    touch(longBell, sineWav(22050, 30, 440));
    {
        SdlSoundPlayer player({}, kPlayer);
        player.play(shortBell);
        ASSERT_TRUE(player.waitIdle(5000));
        EXPECT_EQ(player.playedCount(), 1);
        // waitIdle() does not wait for a bell to end, as the long bell below shows, so the end of
        // the process is polled for separately.
        EXPECT_TRUE(eventually([&] { return !player.sounding(); })) << "the player ends with its bell";
        player.play(longBell);
        ASSERT_TRUE(player.waitIdle(5000));
        EXPECT_TRUE(player.sounding());
    }
    // The clock's end halts a bell still sounding: no player outlives it (none is left a
    // child of this test, nor running).
    errno = 0;
    // With WNOHANG, waitpid() returns 0 for a running child and its pid for one that has ended but
    // was not reaped. Only -1 with ECHILD means that no child is left at all.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    qunsetenv("SDL_AUDIODRIVER");
}
