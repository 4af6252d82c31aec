/*
 * Plays decoded sounds through a fixed pool of OpenAL sources that are made when a device opens
 * and reused until release. Creating a sound uploads its samples to one buffer; a play queues that
 * buffer on a free voice, sets loop, pitch and gain, and starts the source last. A voice found
 * stopped is freed when next looked at, and its generation moves on, so handles to the old play go
 * dead. The current OpenAL context is shared by all systems in the process, so public calls select
 * their own first and the apply and freeing helpers rely on that.
 */
#include "engine/platform/audio/AudioSystem.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/audio/AudioDecoder.h"
#include "engine/platform/audio/AudioLibraryMessages.h"
#include "engine/platform/audio/AudioVoice.h"
#include "engine/platform/audio/OpenAlMixer.h"

namespace engine {

namespace {
// Voices may be driven above unity (a base volume of 1 with a little jitter);
// OpenAL would otherwise clamp each source at 1.
constexpr float maxSourceGain = 16.0f;

bool stateIs(ALuint source, ALint wanted) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == wanted;
}
}  // namespace

void AudioSystem::Impl::makeCurrent() const {
    if (context != nullptr && alcGetCurrentContext() != context) {
        alcMakeContextCurrent(context);
    }
}

// A handle names a slot and the generation it had at play time. If the slot was at generation 5
// then and has been freed since, it is at 6 and the lookup gives null. A play found to have ended
// is freed here too, so even a plain query can release a voice.
MixerVoice* AudioSystem::Impl::voiceFor(int index, uint32_t generation) {
    if (index < 0 || static_cast<std::size_t>(index) >= voices.size()) {
        return nullptr;
    }
    MixerVoice& voice = voices[static_cast<std::size_t>(index)];
    if (!voice.active || voice.generation != generation) {
        return nullptr;
    }
    makeCurrent();
    return reclaimIfEnded(voice) ? nullptr : &voice;
}

// Only AL_STOPPED counts as ended: a paused voice, or one started paused and still in AL_INITIAL,
// stays taken. The caller must have selected the context.
bool AudioSystem::Impl::reclaimIfEnded(MixerVoice& voice) {
    if (voice.active && stateIs(voice.source, AL_STOPPED)) {
        freeVoice(voice);
        return true;
    }
    return false;
}

void AudioSystem::Impl::freeVoice(MixerVoice& voice) {
    // Rewinding leaves the source in its initial state, ready for the next play.
    alSourceRewind(voice.source);
    // Detaching drops the queued buffers, which OpenAL allows only when the source is neither
    // playing nor paused, hence the rewind first. Until then a buffer counts as in use and cannot
    // be deleted.
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.active = false;
    voice.sound = nullptr;
    voice.group = nullptr;
    // Ends every outstanding handle to this play, since voiceFor compares generations.
    ++voice.generation;
}

void AudioSystem::Impl::applyGain(const MixerVoice& voice) const {
    // Volume 0.8 under a group at an effective 0.5 gives a gain of 0.4. Mute acts only here, so
    // voice.volume survives it and returns on unmuting.
    float gain = voice.muted ? 0.0f : voice.volume;
    if (voice.group != nullptr) {
        gain *= voice.group->effectiveVolume();
    }
    alSourcef(voice.source, AL_GAIN, std::clamp(gain, 0.0f, maxSourceGain));
}

void AudioSystem::Impl::applyPause(const MixerVoice& voice) const {
    bool paused = voice.paused || (voice.group != nullptr && voice.group->effectivePaused());
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // Acts only on a needed change: playing an already playing source would restart it from the
    // beginning. A stopped source matches neither branch, so a sound that has just ended is not
    // started again.
    if (paused && state == AL_PLAYING) {
        alSourcePause(voice.source);
    } else if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) {
        alSourcePlay(voice.source);
    }
}

void AudioSystem::Impl::applyPitch(const MixerVoice& voice) const {
    // voice.sound must be set. With a default of 44100 Hz, a frequency of 22050 gives pitch 0.5,
    // half speed and an octave lower; a default of 0 falls back to pitch 1.
    float base = voice.sound->defaultFrequency();
    float pitch = base > 0.0f ? voice.frequency / base : 1.0f;
    // OpenAL cannot play backwards or stand still; keep the rate positive.
    alSourcef(voice.source, AL_PITCH, std::clamp(pitch, 0.001f, 255.0f));
}

void AudioSystem::Impl::applyLoop(const MixerVoice& voice) const {
    if (!voice.sound->isLooping()) {
        alSourcei(voice.source, AL_LOOPING, AL_FALSE);
        return;
    }
    alSourcei(voice.source, AL_LOOPING, voice.loopCount < 0 ? AL_TRUE : AL_FALSE);
    if (voice.loopCount > 0) {
        // A counted loop is the buffer queued once per pass.
        ALint queued = 0;
        // Only the shortfall is added. A count of 2 needs three passes; playSound has already
        // queued one, so the loop adds two.
        alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
        ALuint buffer = voice.sound->buffer_;
        for (ALint i = queued; i < voice.loopCount + 1; ++i) {
            alSourceQueueBuffers(voice.source, 1, &buffer);
        }
    }
}

AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem() { release(); }

bool AudioSystem::init(int channels, const std::string& deviceName) {
    return openContext(channels, false, 0, deviceName);
}

bool AudioSystem::initLoopback(int channels, int sampleRate) { return openContext(channels, true, sampleRate, ""); }

bool AudioSystem::openContext(int channels, bool loopback, int sampleRate, const std::string& deviceName) {
    quietAudioLibraryMessages();
    release();
    Impl& s = *impl_;
    if (loopback) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (openLoopback == nullptr || s.renderSamples == nullptr) {
            logMessage("AUDIO: LOOPBACK DEVICES ARE NOT SUPPORTED");
            return false;
        }
        s.device = openLoopback(nullptr);
    } else {
        s.device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    }
    if (s.device == nullptr) {
        logMessage("AUDIO: NO OUTPUT DEVICE, THE GAME RUNS WITHOUT SOUND");
        return false;
    }
    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, 0, ALC_STEREO_SOURCES, channels};
    if (loopback) {
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                             ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    }
    attributes.push_back(0);
    s.context = alcCreateContext(s.device, attributes.data());
    if (s.context == nullptr) {
        logMessage("AUDIO: CANNOT CREATE A MIXING CONTEXT, THE GAME RUNS WITHOUT SOUND");
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    s.loopback = loopback;
    s.makeCurrent();
    alDistanceModel(AL_NONE);
    ALCint frequency = 0;
    ALCint refresh = 0;
    alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(s.device, ALC_REFRESH, 1, &refresh);
    s.sampleRate = frequency;
    // At 48000 Hz and 50 updates a second this is 960 frames. The test keeps a refresh of 0 from
    // dividing by zero.
    s.updateSize = refresh > 0 ? frequency / refresh : 0;

    // Clears an error left by earlier calls, which would otherwise be taken for a failure to make
    // the first source.
    alGetError();
    for (int i = 0; i < channels; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            // Running short is not a failure: the pool keeps the i sources already made and the
            // system still opens.
            logMessage("AUDIO: ONLY %d OF %d CHANNELS AVAILABLE", i, channels);
            break;
        }
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcef(source, AL_MAX_GAIN, maxSourceGain);
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        MixerVoice voice;
        voice.source = source;
        s.voices.push_back(voice);
    }
    return true;
}

bool AudioSystem::isSilent() const { return !impl_->hasOutput(); }

bool AudioSystem::isLoopback() const { return impl_->loopback; }

int AudioSystem::channelCount() const { return static_cast<int>(impl_->voices.size()); }

int AudioSystem::sampleRate() const { return impl_->sampleRate; }

void AudioSystem::getDspBufferSize(int& bufferLength, int& bufferCount) const {
    // OpenAL Soft reports its update size but not how many periods it queues.
    bufferLength = impl_->updateSize;
    bufferCount = impl_->hasOutput() ? 1 : 0;
}

bool AudioSystem::renderLoopback(float* interleaved, int frames) {
    if (!impl_->loopback || impl_->device == nullptr || frames < 0) {
        return false;
    }
    impl_->makeCurrent();
    impl_->renderSamples(impl_->device, interleaved, frames);
    return true;
}

AudioChannelGroup* AudioSystem::createChannelGroup(const std::string& name) {
    // The list holds owning pointers, so its growth moves those and not the groups; the returned
    // address holds until release.
    impl_->groups.push_back(std::unique_ptr<AudioChannelGroup>(new AudioChannelGroup(this, name)));
    return impl_->groups.back().get();
}

AudioSoundGroup* AudioSystem::createSoundGroup(const std::string& name) {
    impl_->soundGroups.push_back(std::unique_ptr<AudioSoundGroup>(new AudioSoundGroup(this, name)));
    return impl_->soundGroups.back().get();
}

AudioSound* AudioSystem::createSound(const std::string& path, bool loop) {
    DecodedAudio decoded;
    std::string error;
    // Without an output the samples would never be heard: the header tells the length.
    const bool readable =
        impl_->hasOutput() ? decodeAudioFile(path, decoded, error) : probeAudioFile(path, decoded, error);
    if (!readable) {
        logMessage("AUDIO: CANNOT DECODE SOUND FILE %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    std::unique_ptr<AudioSound> sound(new AudioSound(this, path, loop, decoded.sampleRate, decoded.frames));
    if (impl_->hasOutput()) {
        impl_->makeCurrent();
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so decoded may go when the function returns. The size is in
        // bytes: one second at 44100 Hz is 88200 floats, or 352800 bytes.
        alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, decoded.samples.data(),
                     static_cast<ALsizei>(decoded.samples.size() * sizeof(float)), decoded.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            logMessage("AUDIO: CANNOT UPLOAD SOUND FILE %s", path.c_str());
            return nullptr;
        }
        sound->buffer_ = buffer;
    }
    impl_->sounds.push_back(std::move(sound));
    return impl_->sounds.back().get();
}

AudioVoice AudioSystem::playSound(AudioSound* sound, AudioChannelGroup* group, bool paused) {
    Impl& s = *impl_;
    if (sound == nullptr || !s.hasOutput() || sound->buffer_ == 0) {
        return {};
    }
    s.makeCurrent();
    AudioSoundGroup* soundGroup = sound->soundGroup();
    // A negative maximum means no cap, and 0 lets nothing play. Counting frees the group's ended
    // voices on the way, so only plays still going are held against the limit.
    if (soundGroup != nullptr && soundGroup->maxAudible() >= 0 && playingCount(soundGroup) >= soundGroup->maxAudible()) {
        return {};
    }
    MixerVoice* free = nullptr;
    int index = 0;
    for (std::size_t i = 0; i < s.voices.size(); ++i) {
        MixerVoice& voice = s.voices[i];
        if (!voice.active || s.reclaimIfEnded(voice)) {
            free = &voice;
            index = static_cast<int>(i);
            break;
        }
    }
    if (free == nullptr) {
        return {};
    }
    MixerVoice& voice = *free;
    voice.active = true;
    voice.sound = sound;
    voice.group = group;
    voice.volume = 1.0f;
    voice.muted = false;
    voice.paused = paused;
    voice.frequency = sound->defaultFrequency();
    voice.loopCount = sound->isLooping() ? -1 : 0;
    alSourcei(voice.source, AL_BUFFER, 0);
    ALuint buffer = sound->buffer_;
    // Queueing the buffer instead of attaching it through AL_BUFFER lets applyLoop append further
    // passes; OpenAL refuses to queue on a source with an attached buffer.
    alSourceQueueBuffers(voice.source, 1, &buffer);
    s.applyLoop(voice);
    s.applyPitch(voice);
    s.applyGain(voice);
    // Last, because this starts the source: the first samples are then mixed with the right loop,
    // pitch and gain. A paused play is simply left unstarted.
    s.applyPause(voice);
    return AudioVoice(this, index, voice.generation);
}

// Counting also frees ended voices, which a const method can do because the state is reached
// through a pointer.
int AudioSystem::playingVoiceCount() const {
    impl_->makeCurrent();
    int count = 0;
    for (MixerVoice& voice : impl_->voices) {
        if (voice.active && !impl_->reclaimIfEnded(voice)) {
            ++count;
        }
    }
    return count;
}

int AudioSystem::playingCount(const AudioSoundGroup* group) {
    impl_->makeCurrent();
    int count = 0;
    for (MixerVoice& voice : impl_->voices) {
        if (voice.active && voice.sound->soundGroup() == group && !impl_->reclaimIfEnded(voice)) {
            ++count;
        }
    }
    return count;
}

void AudioSystem::update() {
    impl_->makeCurrent();
    for (MixerVoice& voice : impl_->voices) {
        impl_->reclaimIfEnded(voice);
    }
}

void AudioSystem::groupChanged() {
    impl_->makeCurrent();
    for (MixerVoice& voice : impl_->voices) {
        // Every live voice is refreshed whatever its group, because effective values combine a
        // group with those above it and a change high up reaches voices further down.
        if (voice.active && !impl_->reclaimIfEnded(voice)) {
            impl_->applyGain(voice);
            impl_->applyPause(voice);
        }
    }
}

void AudioSystem::releaseSound(AudioSound* sound) {
    Impl& s = *impl_;
    s.makeCurrent();
    // Voices go first: they point at the sound, and OpenAL will not delete a buffer still queued
    // on a source.
    for (MixerVoice& voice : s.voices) {
        if (voice.active && voice.sound == sound) {
            s.freeVoice(voice);
        }
    }
    if (sound->buffer_ != 0) {
        alDeleteBuffers(1, &sound->buffer_);
    }
    auto found = std::find_if(s.sounds.begin(), s.sounds.end(),
                              [sound](const std::unique_ptr<AudioSound>& owned) { return owned.get() == sound; });
    if (found != s.sounds.end()) {
        s.sounds.erase(found);
    }
}

void AudioSystem::release() {
    Impl& s = *impl_;
    s.makeCurrent();
    // Sources go before the buffers queued on them, and both while their context still exists.
    for (MixerVoice& voice : s.voices) {
        s.freeVoice(voice);
        alDeleteSources(1, &voice.source);
    }
    // Voices of a later init begin again at generation 1 and could match an old handle, which is
    // why handles must not be kept past this point.
    s.voices.clear();
    for (const std::unique_ptr<AudioSound>& sound : s.sounds) {
        if (sound->buffer_ != 0) {
            alDeleteBuffers(1, &sound->buffer_);
        }
    }
    s.sounds.clear();
    s.soundGroups.clear();
    s.groups.clear();
    if (s.context != nullptr) {
        if (alcGetCurrentContext() == s.context) {
            // A context must not be current when it is destroyed, and it must be gone before its
            // device is closed.
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device != nullptr) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    s.loopback = false;
    s.renderSamples = nullptr;
    s.sampleRate = 0;
    s.updateSize = 0;
}

}  // namespace engine
