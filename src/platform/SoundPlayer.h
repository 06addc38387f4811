#pragma once
#include <QString>

// Plays a sound file by name without waiting; when the file is missing or cannot be
// played, the desktop's bell sounds instead. Never blocks or fails towards the caller.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void play(const QString& path) = 0;
    // While held, a sound waits and plays once released; for a start that must not share
    // its time with opening the sound device.
    virtual void setHeld(bool) {}
};

// Plays nothing; for tests and machines without sound.
class SilentSoundPlayer : public ISoundPlayer {
public:
    void play(const QString& path) override {
        lastPath = path;
        ++count;
    }
    QString lastPath;
    int count = 0;
};
