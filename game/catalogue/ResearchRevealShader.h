#pragma once
// The shader a researched part's icon materialises through: for the first
// moments the icon is invisible ("fade_in_ratio" 0 multiplies it away); as
// the ratio rises to 1 it glitches in, its red, green and blue taken from
// copies shifted sideways by a simplex-noise wiggle that calms as the ratio
// grows; a negative ratio shows the plain picture. Uniforms: "resolution"
// (the icon's size), "time" (seconds, moves the wiggle) and "fade_in_ratio".
// The sources are held in the program. Main thread, inside the GL context.

namespace engine {
class GLProgram;
}

namespace game {

// A new program, linked and looked up; autoreleased, or null (logged) when it
// does not compile or link.
engine::GLProgram* createResearchRevealProgram();

}  // namespace game
