#pragma once
// The frames of the "stars_sprite_batch" sheet that the star fields of the
// menu background, the battle and the end scene draw from.

#include <string>

namespace engine {
class RandomGenerator;
}

namespace game {

// The frame name of a coloured star: blue (two chances in six), red, yellow
// or the plain "star_1.png", drawn from the generator (the calling thread's
// game generator when none is named).
std::string randomStarSpriteName();
std::string randomStarSpriteName(engine::RandomGenerator& random);

}  // namespace game
