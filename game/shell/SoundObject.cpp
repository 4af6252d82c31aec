/*
 * Turns a unit's position into a channel volume, and a shift in semitones into a playback
 * frequency.
 */
#include "game/shell/SoundObject.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/audio/AudioSound.h"
#include "game/shell/AudioManager.h"
#include "game/shell/SoundUnit.h"

namespace game {

void SoundObject::updateVolume(const AudioManager& manager) {
    if (unit == nullptr || !channel.isPlaying()) {
        return;
    }
    // A radius of 50 gives bounds of 50 and 200, or 150 and 400 for sound 61.
    float inner = unit->radius;
    float outer = 4.0f * unit->radius;
    if (soundId == 61) {
        inner = 3.0f * unit->radius;
        outer = 8.0f * unit->radius;
    }
    const engine::Point position = unit->soundPosition();
    float level = manager.positionalSoundVolume(inner, outer, position.x, position.y) *
                  manager.baseVolume(static_cast<SoundId>(soundId));
    if (soundId == 75) {
        // Fades in: 0.25 after startTime the factor is 0.5, and from 0.5 on it stays 1.
        level *= 2.0f * std::min(manager.clock - startTime, 0.5f);
    }
    channel.setVolume(volume * level);
    channel.setPaused(false);
}

void setSoundPitch(SoundObject* object, float semitones) {
    if (object == nullptr || object->sound == nullptr) {
        return;
    }
    // Starts from the default frequency, so repeated calls do not add up; 12 doubles it, -12
    // halves it.
    object->channel.setFrequency(object->sound->defaultFrequency() * std::pow(2.0f, semitones / 12.0f));
}

}  // namespace game
