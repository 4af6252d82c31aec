/*
 * Carries out calls on one play of a sound by finding its voice afresh each time. A setter stores
 * the new value in the voice, then has the mixer push it to the OpenAL source, so later refreshes
 * by the mixer reuse it. Getters read the stored value and ask OpenAL only whether the play is
 * over.
 */
#include "engine/platform/audio/AudioVoice.h"

#include "engine/platform/audio/OpenAlMixer.h"

namespace engine {

// Each method below starts here; the lookup also selects the system's context, which the mixer
// calls after it rely on. Use the pointer at once and do not keep it, as the slot may serve
// another play later.
MixerVoice* AudioVoice::liveVoice() const {
    return system_ == nullptr ? nullptr : system_->impl_->voiceFor(index_, generation_);
}

bool AudioVoice::isPlaying() const { return liveVoice() != nullptr; }

bool AudioVoice::setPaused(bool paused) {
    MixerVoice* voice = liveVoice();
    if (voice == nullptr) {
        return false;
    }
    voice->paused = paused;
    system_->impl_->applyPause(*voice);
    return true;
}

bool AudioVoice::isPaused() const {
    MixerVoice* voice = liveVoice();
    // Reports the voice's own flag; a voice held only by its group's pause gives false.
    return voice != nullptr && voice->paused;
}

bool AudioVoice::setVolume(float volume) {
    MixerVoice* voice = liveVoice();
    if (voice == nullptr) {
        return false;
    }
    voice->volume = volume;
    system_->impl_->applyGain(*voice);
    return true;
}

float AudioVoice::volume() const {
    MixerVoice* voice = liveVoice();
    return voice == nullptr ? 0.0f : voice->volume;
}

bool AudioVoice::setFrequency(float frequency) {
    MixerVoice* voice = liveVoice();
    if (voice == nullptr) {
        return false;
    }
    voice->frequency = frequency;
    system_->impl_->applyPitch(*voice);
    return true;
}

float AudioVoice::frequency() const {
    MixerVoice* voice = liveVoice();
    return voice == nullptr ? 0.0f : voice->frequency;
}

bool AudioVoice::setMute(bool mute) {
    MixerVoice* voice = liveVoice();
    if (voice == nullptr) {
        return false;
    }
    voice->muted = mute;
    system_->impl_->applyGain(*voice);
    return true;
}

bool AudioVoice::isMuted() const {
    MixerVoice* voice = liveVoice();
    return voice != nullptr && voice->muted;
}

bool AudioVoice::setLoopCount(int count) {
    MixerVoice* voice = liveVoice();
    if (voice == nullptr) {
        return false;
    }
    voice->loopCount = count;
    // Going from 0 to 2 on a looping sound queues two more passes behind the current one.
    system_->impl_->applyLoop(*voice);
    return true;
}

int AudioVoice::loopCount() const {
    MixerVoice* voice = liveVoice();
    return voice == nullptr ? 0 : voice->loopCount;
}

bool AudioVoice::stop() {
    MixerVoice* voice = liveVoice();
    if (voice == nullptr) {
        return false;
    }
    system_->impl_->freeVoice(*voice);
    return true;
}

AudioSound* AudioVoice::currentSound() const {
    MixerVoice* voice = liveVoice();
    return voice == nullptr ? nullptr : voice->sound;
}

}  // namespace engine
