#pragma once
// A sound group caps how many of its sounds may play at the same time: once
// the cap is reached a further play of any of them fails (rather than cutting
// off one that is already playing). Created and owned by the AudioSystem.

#include <string>

namespace engine {

class AudioSystem;

class AudioSoundGroup {
public:
    AudioSoundGroup(const AudioSoundGroup&) = delete;
    AudioSoundGroup& operator=(const AudioSoundGroup&) = delete;

    const std::string& name() const { return name_; }
    // A negative cap means no limit.
    void setMaxAudible(int maxAudible) { maxAudible_ = maxAudible; }
    int maxAudible() const { return maxAudible_; }
    // Voices now playing (or paused) one of the group's sounds.
    int numPlaying() const;

private:
    friend class AudioSystem;
    AudioSoundGroup(AudioSystem* system, std::string name) : system_(system), name_(std::move(name)) {}

    AudioSystem* system_;
    std::string name_;
    int maxAudible_ = -1;
};

}  // namespace engine
