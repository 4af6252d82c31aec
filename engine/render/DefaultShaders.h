#pragma once
// The sources of the engine's eight default programs, embedded in the program,
// with the attributes each vertex stage uses. The ShaderCache builds them in
// this order. Each source keeps a GL ES branch (precision qualifiers) that the
// desktop compile skips because GL_ES is not defined.

#include <cstddef>
#include <cstdint>

namespace engine {

struct DefaultShaderAttribute {
    const char* name;
    uint32_t index;
};

struct DefaultShaderSource {
    const char* key;
    const char* vertex;
    const char* fragment;
    DefaultShaderAttribute attributes[3];
    std::size_t attributeCount;
};

// The vertex stage of the position-texture-colour programs: position through
// the model-view-projection matrix, colour and texture coordinate passed on.
// Programs built elsewhere from their own fragment stage reuse it.
extern const char* const positionTextureColorVertex;

inline constexpr std::size_t defaultShaderCount = 8;
extern const DefaultShaderSource defaultShaderSources[defaultShaderCount];

}  // namespace engine
