#pragma once
// The shader programs of the interface's and the effects' passes: the shared
// vertex stage "BlurGlow.vsh" with a fragment file of the pass, the three
// vertex attributes bound ("a_position" 0, "a_color" 1, "a_texCoord" 2),
// linked, and the engine's built-in uniforms looked up (which makes the
// program current, with its texture sampler on unit 0). Main thread only,
// with the GL context current.

#include <string>

namespace engine {
class GLProgram;
}

namespace game {

// One reference for the caller (a sprite given it takes its own); null
// (logged by the engine) when the file is missing or does not build.
engine::GLProgram* buildEffectProgram(const std::string& fragmentFile);

}  // namespace game
