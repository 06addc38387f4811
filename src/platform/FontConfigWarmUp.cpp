#include "platform/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

// Safe beside the toolkit: the library makes its current configuration once, whichever
// thread asks first.
FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    if (thread_.joinable()) thread_.join();
}
