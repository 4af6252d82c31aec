#include "engine/platform/audio/AudioLibraryMessages.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

namespace engine {

namespace {

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAudioLibraryMessages() {
    // Set by the user, or by an earlier call.
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) {
        return;
    }
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // 0: no messages at all; 1 would keep the errors
    snd_lib_error_set_handler(&dropAlsaMessage);
}

}  // namespace engine
