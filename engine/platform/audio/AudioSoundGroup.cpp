/*
 * Asks the system for the count each time, keeping no tally here.
 */
#include "engine/platform/audio/AudioSoundGroup.h"

#include "engine/platform/audio/AudioSystem.h"

namespace engine {

int AudioSoundGroup::numPlaying() const { return system_->playingCount(this); }

}  // namespace engine
