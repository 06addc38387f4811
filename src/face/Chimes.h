#pragma once
#include <QString>
#include <cstdint>

#include "options/ClockOptions.h"
#include "platform/SoundPlayer.h"

// Whether the elapsed world time is on a multiple of the chosen interval. Minute intervals
// hold for a whole minute, hour intervals for one second; negative times count too.
bool chimeConditionHolds(ChimeInterval interval, int64_t elapsedSeconds);

// The skin's bell: "bell.mp3" when the skin has one, else "bell.wav" (which need not exist:
// the player then rings the desktop's bell).
QString bellFile(const QString& skinFolder);

// One tick's chime check. Plays the bell once when the condition starts to hold; the latch
// keeps it from ringing again until a tick on which the condition does not hold. With
// chimes disabled nothing happens and the latch keeps its value. Returns whether it rang.
bool soundChimes(ChimeInterval interval, int64_t elapsedSeconds, bool& chimeLatch,
                 const QString& skinFolder, ISoundPlayer& player);
