/*
 * Passes Planet fixed neutral values, then sets the star flag and clears the orbit parent.
 */
#include "game/units/Sun.h"

namespace game {

Sun::Sun(int type)
    : Planet(nullptr, 0, 1.0f, engine::RgbColor{255, 255, 255}, engine::RgbColor{255, 255, 255}, true,
             engine::Point(0.0f, 0.0f), 1.0f),
      starType(type) {
    isStar = true;
    orbitObject = nullptr;
}

}  // namespace game
