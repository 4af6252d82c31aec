#pragma once
// What the audio manager needs from the running battle layer to place a
// sound: the screen point of a battle point (the layer's local-to-world
// transform) and the design resolution the screen is laid out in. The battle
// layer hands itself to AudioManager::battleView while it exists; with none
// set, every positional sound is silent.

#include "engine/base/Geometry.h"

namespace game {

class BattleAudioView {
public:
    virtual ~BattleAudioView() = default;
    virtual engine::Point battleToScreen(const engine::Point& battlePoint) const = 0;
    // Design width and height in whole pixels.
    virtual engine::Size designSize() const = 0;

protected:
    BattleAudioView() = default;
    BattleAudioView(const BattleAudioView&) = default;
    BattleAudioView& operator=(const BattleAudioView&) = default;
};

}  // namespace game
