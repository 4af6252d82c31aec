#pragma once
// The scene shown when the game starts: for now a plain scene filled by one
// coloured layer, until the start-up scene takes its place.

#include "engine/base/Types.h"

namespace engine {
class Scene;
}

namespace game {

inline constexpr engine::RgbaColor firstSceneBackground{24, 40, 72, 255};

// Autoreleased; null when it cannot be made.
engine::Scene* createFirstScene();

}  // namespace game
