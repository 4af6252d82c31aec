/*
 * Looks up the audio manager on each call, so a sound requested without one is dropped, not
 * queued.
 */
#include "game/gui/InterfaceSound.h"

namespace game {

void playInterfaceSound(SoundId id) {
    AudioManager* audio = AudioManager::current();
    if (audio == nullptr) {
        return;
    }
    audio->playSound(id, AudioChannel::Hud, false, false, nullptr, 0.0f, 0.0f, -1.0f);
}

}  // namespace game
