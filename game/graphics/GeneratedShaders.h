#pragma once
// The programs the texture generators build from sources compiled into the
// game (the Gaussian blur and the inner glow) and the builder that links them.
// Each call builds a new program: callers set its uniforms for their own draw
// and drop it with the draw.

#include <string>

namespace engine {
class GLProgram;
}

namespace game {

// One axis of a Gaussian blur. Uniforms: "resolution" (the texture's size in
// pixels), "direction" ((1, 0) or (0, 1)), "sigma", "mSize" (kernel size;
// (mSize - 1) / 2 taps on each side, at most 24), "OPACITY" (a factor on
// the result). The two axes in turn give the full square kernel, its weights
// normalised to sum 1 on each axis. Neighbouring taps share one fetch, so
// the texture it reads must be linearly filtered.
extern const char* const generatedBlurFragment;

// One axis of the inner glow: samples 20 texels 4 pixels apart (from -10 to
// 9 steps) weighted by exp(-x^2 / 36) in linear light (channels to the power
// 2.2). Uniforms: "resolution", "direction", "finalPass" (0 for the first
// axis, which stores its sum / 20; 1 for the second, which divides by 20
// again, multiplies by 5, returns the colour to gamma 1 / 2.2 and scales by
// 0.8).
extern const char* const generatedInnerGlowFragment;

// A program of the two sources with a_position, a_color and a_texCoord bound
// at their fixed indices, linked and looked up; autoreleased, or null (logged
// with `name`) when it does not build.
engine::GLProgram* buildGeneratedProgram(const char* vertexSource, const char* fragmentSource,
                                         const std::string& name);

}  // namespace game
