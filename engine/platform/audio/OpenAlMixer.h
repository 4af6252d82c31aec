#pragma once
// Internal to the audio layer (included only by its .cpp files): the OpenAL
// Soft state behind AudioSystem and the per-voice bookkeeping that AudioVoice,
// AudioSound and AudioSoundGroup reach through it.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/audio/AudioChannelGroup.h"
#include "engine/platform/audio/AudioSound.h"
#include "engine/platform/audio/AudioSoundGroup.h"
#include "engine/platform/audio/AudioSystem.h"

namespace engine {

// One OpenAL source and the play it currently serves.
struct MixerVoice {
    ALuint source = 0;
    uint32_t generation = 1;
    bool active = false;
    AudioSound* sound = nullptr;
    AudioChannelGroup* group = nullptr;
    float volume = 1.0f;
    float frequency = 0.0f;
    bool muted = false;
    bool paused = false;
    int loopCount = 0;
};

struct AudioSystem::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    int updateSize = 0;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<MixerVoice> voices;
    std::vector<std::unique_ptr<AudioChannelGroup>> groups;
    std::vector<std::unique_ptr<AudioSoundGroup>> soundGroups;
    std::vector<std::unique_ptr<AudioSound>> sounds;

    bool hasOutput() const { return context != nullptr; }
    // Several systems may live at once (tests); every entry point selects its own.
    void makeCurrent() const;
    // The voice a handle names, or null when that play is over.
    MixerVoice* voiceFor(int index, uint32_t generation);
    // Frees the voice when OpenAL has finished playing it; true when freed.
    bool reclaimIfEnded(MixerVoice& voice);
    void freeVoice(MixerVoice& voice);
    void applyGain(const MixerVoice& voice) const;
    void applyPause(const MixerVoice& voice) const;
    void applyPitch(const MixerVoice& voice) const;
    void applyLoop(const MixerVoice& voice) const;
};

}  // namespace engine
