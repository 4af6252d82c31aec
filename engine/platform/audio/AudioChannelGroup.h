#pragma once
// A channel group gathers voices (and other groups) so they can be turned
// down, muted or paused together. Groups nest: a voice's loudness is its own
// volume times the volume of its group and of every group above it, and any
// muted or paused group on that chain silences or holds the voice. Changes
// reach the playing voices at once. Created and owned by the AudioSystem.

#include <string>
#include <vector>

namespace engine {

class AudioSystem;

class AudioChannelGroup {
public:
    ~AudioChannelGroup();
    AudioChannelGroup(const AudioChannelGroup&) = delete;
    AudioChannelGroup& operator=(const AudioChannelGroup&) = delete;

    const std::string& name() const { return name_; }

    // Moves `child` under this group. False (nothing changes) for null, for
    // this group itself, or for a group that already holds this one.
    bool addGroup(AudioChannelGroup* child);
    AudioChannelGroup* parentGroup() const { return parent_; }
    const std::vector<AudioChannelGroup*>& childGroups() const { return children_; }

    void setVolume(float volume);
    float volume() const { return volume_; }
    void setMute(bool mute);
    bool isMuted() const { return muted_; }
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

    // The product of the volumes up the chain; 0 when any group on it is muted.
    float effectiveVolume() const;
    // True when this group or any group above it is paused.
    bool effectivePaused() const;

private:
    friend class AudioSystem;
    AudioChannelGroup(AudioSystem* system, std::string name);

    AudioSystem* system_;
    std::string name_;
    AudioChannelGroup* parent_ = nullptr;
    std::vector<AudioChannelGroup*> children_;
    float volume_ = 1.0f;
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace engine
