/*
 * Binds each service reference to the object handed in or, where that is null, to a real one made
 * and owned here.
 */
#include "ui/ClockServices.h"

#include "platform/RegFileStore.h"
#include "platform/SdlSoundPlayer.h"
#include "platform/X11ScreenSource.h"

struct ServicesInUse::Owned {
    std::unique_ptr<IClock> clock;
    std::unique_ptr<IRandom> random;
    std::unique_ptr<IRegistryStore> registry;
    std::unique_ptr<ISoundPlayer> sound;
    std::unique_ptr<IScreenSource> screen;

    // The given one, else a real one of `Real` kept here.
    template <class Real, class Interface>
    Interface& either(Interface* given, std::unique_ptr<Interface>& own) {
        // The slot stays null, so a given service is never deleted here and must outlive its
        // users.
        if (given) return *given;
        own = std::make_unique<Real>();
        return *own;
    }
};

ServicesInUse::ServicesInUse(const ClockServices& given) : ServicesInUse(given, std::make_unique<Owned>()) {}

// owned_ is declared last, so it takes the pointer only after the references are bound through it;
// the Owned itself stays put on the heap.
ServicesInUse::ServicesInUse(const ClockServices& given, std::unique_ptr<Owned> owned)
    : clock(owned->either<SystemClock>(given.clock, owned->clock)),
      random(owned->either<SystemRandom>(given.random, owned->random)),
      registry(owned->either<RegFileStore>(given.registry, owned->registry)),
      sound(owned->either<SdlSoundPlayer>(given.sound, owned->sound)),
      screen(owned->either<X11ScreenSource>(given.screen, owned->screen)),
      owned_(std::move(owned)) {}

// Defined here because unique_ptr needs the complete Owned to delete it.
ServicesInUse::~ServicesInUse() = default;
