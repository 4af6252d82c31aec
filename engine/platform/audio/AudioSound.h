#pragma once
// A sound decoded whole into memory by AudioSystem::createSound (on a silent
// system only its length and rate are read). Its default frequency is the
// file's sample rate; a voice's frequency relative to it sets the pitch. Owned
// by the system; release() frees it early, stopping every voice that plays it.

#include <cstdint>
#include <string>

namespace engine {

class AudioSoundGroup;
class AudioSystem;

class AudioSound {
public:
    AudioSound(const AudioSound&) = delete;
    AudioSound& operator=(const AudioSound&) = delete;

    const std::string& path() const { return path_; }
    bool isLooping() const { return looping_; }
    float defaultFrequency() const { return static_cast<float>(sampleRate_); }
    int64_t frames() const { return frames_; }
    // Length in whole milliseconds.
    unsigned lengthMs() const;

    void setSoundGroup(AudioSoundGroup* group) { group_ = group; }
    AudioSoundGroup* soundGroup() const { return group_; }

    // Stops the voices playing this sound and frees it; the pointer dies here.
    void release();

private:
    friend class AudioSystem;
    AudioSound(AudioSystem* system, std::string path, bool looping, int sampleRate, int64_t frames)
        : system_(system), path_(std::move(path)), looping_(looping), sampleRate_(sampleRate), frames_(frames) {}

    AudioSystem* system_;
    std::string path_;
    bool looping_;
    int sampleRate_;
    int64_t frames_;
    AudioSoundGroup* group_ = nullptr;
    unsigned buffer_ = 0;  // the mixer's buffer name; 0 on a silent system
};

}  // namespace engine
