/*
 * Works out a sound's length and leaves freeing it to the owning system.
 */
#include "engine/platform/audio/AudioSound.h"

#include "engine/platform/audio/AudioSystem.h"

namespace engine {

unsigned AudioSound::lengthMs() const {
    if (sampleRate_ <= 0) {
        return 0;
    }
    // Multiplying first keeps the fraction: 22050 frames at 44100 give 500, not 0.
    return static_cast<unsigned>(frames_ * 1000 / sampleRate_);
}

void AudioSound::release() { system_->releaseSound(this); }

}  // namespace engine
