#pragma once
// A tracked playing sound, owned by the AudioManager's list. Sounds that
// follow a unit (engines, missiles) have their volume recomputed from the
// unit's position every frame. The owner ends one by setting `stopped`; the
// manager removes it at its next frame tick, clearing the unit's link. A sound
// that ends by itself stays listed until then or until clearSoundObjects.

#include "engine/platform/audio/AudioVoice.h"

namespace engine {
class AudioSound;
}

namespace game {

class AudioManager;
class SoundUnit;

struct SoundObject {
    SoundUnit* unit = nullptr;
    engine::AudioSound* sound = nullptr;
    engine::AudioVoice channel;
    float volume = 1.0f;
    int soundId = -1;
    float startTime = -1.0f;
    float length = -1.0f;
    bool stopped = false;
    bool looping = false;
    int serial = 0;

    // Recomputes the volume from the unit's position and makes sure the sound
    // is not paused; nothing without a unit or a channel.
    void updateVolume(const AudioManager& manager);
};

// Bends the pitch: frequency = the sound's default frequency * 2^(semitones/12).
void setSoundPitch(SoundObject* object, float semitones);

}  // namespace game
