/*
 * Decides on a tick whether the bell rings and which file it plays. soundChimes() tests the
 * interval, rings once per run of matching ticks and hands the path from bellFile() to the player.
 * The latch belongs to the caller, who must keep it between ticks.
 */
#include "face/Chimes.h"

#include "platform/Files.h"

bool chimeConditionHolds(ChimeInterval interval, int64_t e) {
    switch (interval) {
        // Whole minutes are compared: 300 to 359 seconds are all minute 5 and hold, 360 does not.
        case ChimeInterval::Every5Minutes: return (e / 60) % 5 == 0;
        case ChimeInterval::Every10Minutes: return (e / 60) % 10 == 0;
        case ChimeInterval::Every15Minutes: return (e / 60) % 15 == 0;
        case ChimeInterval::Every30Minutes: return (e / 60) % 30 == 0;
        case ChimeInterval::EveryHour: return e % 3600 == 0;
        case ChimeInterval::Every3Hours: return e % 10800 == 0;
        case ChimeInterval::Every6Hours: return e % 21600 == 0;
        case ChimeInterval::OnlyMiddayMidnight: return e % 43200 == 0;
        case ChimeInterval::Disabled:
        case ChimeInterval::None: break;
    }
    return false;
}

QString bellFile(const QString& skinFolder) {
    QString folder = skinFolder;
    // An empty folder gets no slash, which would turn the relative name into one at the root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString mp3 = Files::findNoCase(folder, QStringLiteral("bell.mp3"));
    if (!mp3.isEmpty()) return mp3;
    const QString wav = Files::findNoCase(folder, QStringLiteral("bell.wav"));
    return wav.isEmpty() ? folder + QStringLiteral("bell.wav") : wav;
}

bool soundChimes(ChimeInterval interval, int64_t elapsedSeconds, bool& chimeLatch,
                 const QString& skinFolder, ISoundPlayer& player) {
    if (interval == ChimeInterval::Disabled) return false;
    if (!chimeConditionHolds(interval, elapsedSeconds)) {
        chimeLatch = false;
        return false;
    }
    if (chimeLatch) return false;
    chimeLatch = true;
    player.play(bellFile(skinFolder));
    return true;
}
