#pragma once
#include <QString>
#include <memory>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/RegistryStore.h"
#include "platform/ScreenSource.h"
#include "platform/SoundPlayer.h"

// What the clock is given from outside; anything left null gets the real thing.
struct ClockServices {
    IClock* clock = nullptr;
    IRandom* random = nullptr;
    IRegistryStore* registry = nullptr;
    ISoundPlayer* sound = nullptr;
    IScreenSource* screen = nullptr;  // the magnifier's source of desktop pixels
    QString programFolder;            // the Default skin, Skins/, languages; empty: Files::dataFolder()
    QString autostartEntry;           // empty: the user's XDG autostart entry
};

// The services in use: those given, and the real ones (owned here) where none was given.
class ServicesInUse {
public:
    explicit ServicesInUse(const ClockServices& given);
    ~ServicesInUse();

    IClock& clock;
    IRandom& random;
    IRegistryStore& registry;
    ISoundPlayer& sound;
    IScreenSource& screen;

private:
    struct Owned;
    ServicesInUse(const ClockServices& given, std::unique_ptr<Owned> owned);
    std::unique_ptr<Owned> owned_;
};
