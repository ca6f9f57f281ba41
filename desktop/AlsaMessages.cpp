#include "desktop/AlsaMessages.h"

#include <alsa/asoundlib.h>

namespace desktop {

namespace {

// What went wrong reaches the player through SDL's error and the engine's log line.
void ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void AlsaMessages::silence() {
  snd_lib_error_set_handler(&ignore);
}

void AlsaMessages::restore() {
  snd_lib_error_set_handler(nullptr);
}

}  // namespace desktop
