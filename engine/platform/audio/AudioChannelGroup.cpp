/*
 * Keeps the tree of channel groups and works out what a voice in a group should hear. Parent and
 * child links are plain pointers that own nothing. Each setter stores its value and then notifies
 * the system, while the effective values are computed afresh by walking up the parents.
 */
#include "engine/platform/audio/AudioChannelGroup.h"

#include <algorithm>

#include "engine/platform/audio/AudioSystem.h"

namespace engine {

AudioChannelGroup::AudioChannelGroup(AudioSystem* system, std::string name)
    : system_(system), name_(std::move(name)) {}

AudioChannelGroup::~AudioChannelGroup() = default;

bool AudioChannelGroup::addGroup(AudioChannelGroup* child) {
    if (child == nullptr || child == this) {
        return false;
    }
    // Taking an ancestor as a child would close a loop, and the walks up the parents would never
    // end.
    for (const AudioChannelGroup* up = parent_; up != nullptr; up = up->parent_) {
        if (up == child) {
            return false;
        }
    }
    // A group has one parent at most, so it leaves its old one first. Adding a present child again
    // just moves it to the end.
    if (child->parent_ != nullptr) {
        auto& siblings = child->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    }
    child->parent_ = this;
    children_.push_back(child);
    system_->groupChanged();
    return true;
}

void AudioChannelGroup::setVolume(float volume) {
    volume_ = volume;
    system_->groupChanged();
}

void AudioChannelGroup::setMute(bool mute) {
    muted_ = mute;
    system_->groupChanged();
}

void AudioChannelGroup::setPaused(bool paused) {
    paused_ = paused;
    system_->groupChanged();
}

float AudioChannelGroup::effectiveVolume() const {
    float result = 1.0f;
    for (const AudioChannelGroup* group = this; group != nullptr; group = group->parent_) {
        if (group->muted_) {
            return 0.0f;
        }
        // Volumes of 0.5 here and 0.5 in the parent give 0.25.
        result *= group->volume_;
    }
    return result;
}

bool AudioChannelGroup::effectivePaused() const {
    for (const AudioChannelGroup* group = this; group != nullptr; group = group->parent_) {
        if (group->paused_) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
