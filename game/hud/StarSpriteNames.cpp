/*
 * Turns one draw modulo 6 into a frame name: 1 and 3 give blue, 4 red, 5 yellow, 0 and 2 the plain
 * star.
 */
#include "game/hud/StarSpriteNames.h"

#include "engine/base/Random.h"

namespace game {

std::string randomStarSpriteName() { return randomStarSpriteName(engine::threadRandom()); }

std::string randomStarSpriteName(engine::RandomGenerator& random) {
    switch (random.next() % 6) {
        case 1:
        case 3: return "star_big_blue.png";
        case 4: return "star_big_red.png";
        case 5: return "star_big_yellow.png";
        default: return "star_1.png";
    }
}

}  // namespace game
