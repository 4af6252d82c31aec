#pragma once
// AudioVoice is a handle to one play of a sound on one of the system's voices.
// A voice is freed when its sound ends or is stopped and may then serve
// another play; the handle knows the play it was made for, so once that play
// is over every call on it does nothing and returns false (or the default).
// A default-constructed handle is invalid. Handles must not outlive their system.

#include <cstdint>

namespace engine {

class AudioSound;
class AudioSystem;
struct MixerVoice;

class AudioVoice {
public:
    AudioVoice() = default;

    // True while the play this handle names is still on its voice (playing or paused).
    bool isPlaying() const;
    explicit operator bool() const { return isPlaying(); }

    bool setPaused(bool paused);
    bool isPaused() const;
    bool setVolume(float volume);
    float volume() const;
    // Playback rate in Hz; the sound's default frequency plays it as recorded.
    bool setFrequency(float frequency);
    float frequency() const;
    bool setMute(bool mute);
    bool isMuted() const;
    // Repeats after the first pass of a looping sound: -1 for ever, 0 none, n
    // that many. Sounds made without looping ignore it and play once.
    bool setLoopCount(int count);
    int loopCount() const;
    bool stop();
    // Null once the play is over.
    AudioSound* currentSound() const;

    bool operator==(const AudioVoice& other) const = default;

private:
    friend class AudioSystem;
    AudioVoice(AudioSystem* system, int index, uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    // The voice while it still serves this play, else null.
    MixerVoice* liveVoice() const;

    AudioSystem* system_ = nullptr;
    int index_ = -1;
    uint32_t generation_ = 0;
};

}  // namespace engine
