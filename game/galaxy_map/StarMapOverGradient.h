#pragma once
// StarMapOverGradient draws the galaxy map's background gradient and its star
// map's target over it in one full-screen pass ("star_map_over_gradient.fsh")
// where they took two, and at about the cost of one: the gradient is worked
// out where it lies instead of read from its picture, and the star map's
// target, laid on the pixels one to one, is read nearest (its texels' own
// values, as the linear read gives there). The same pixels within a level:
// the picture's bytes and the gradient's rounding into the target before
// the star map blended over it are gone. Both must lie on the target
// unturned (sprites laid along the axes, in the target's points, one to one
// with its pixels); otherwise, or when the program cannot be built, nothing
// is drawn and the caller draws the two as before. Main thread only, with
// the GL context current.

#include "engine/base/RefPtr.h"

namespace engine {
class GLProgram;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class StarMapOverGradient {
public:
    StarMapOverGradient();
    ~StarMapOverGradient();
    StarMapOverGradient(const StarMapOverGradient&) = delete;
    StarMapOverGradient& operator=(const StarMapOverGradient&) = delete;

    // Draws `starMap` (its sprite, through its transform) over `gradient`
    // as that sprite would be drawn now (null or hidden: no gradient). With
    // `replace` the result is written over what the target holds, no clear
    // needed under it: the target must be of the star map's size, which the
    // quad must cover from the origin. Else blended over it. False when
    // nothing was drawn.
    bool draw(engine::RenderTexture& starMap, engine::Sprite* gradient, bool replace);

private:
    engine::RefPtr<engine::GLProgram> program_;
    bool failed_ = false;
};

}  // namespace game
