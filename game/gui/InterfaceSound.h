#pragma once
// The interface's sounds: every click, slide and research cue of the panels
// plays on the hud channel, not looped, at no position. Silent while no audio
// manager exists (tests without sound, tools). Main thread only.

#include "game/shell/AudioManager.h"

namespace game {

void playInterfaceSound(SoundId id);

}  // namespace game
