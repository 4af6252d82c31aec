#pragma once
// The GL state cache: the current program, the blend pair, the 2D texture per
// unit and the three vertex-attribute arrays as last set through it, so that a
// repeated setting costs one comparison and no GL call. Every draw of the
// engine and of the game's effects goes through these setters; GL state
// changed behind them leaves the cache wrong until invalidateGLStateCache.
// The blend pair (GL_ONE, GL_ZERO) stands for blending off. Main thread only.
//
// The cache issues its GL calls through GLStateCalls so tests can record them
// without a context; the defaults call GL.

#include <cstdint>

namespace engine {

// Bits for enableVertexAttributes.
enum VertexAttribFlag : uint32_t {
    VertexAttribFlagNone = 0,
    VertexAttribFlagPosition = 1 << 0,
    VertexAttribFlagColor = 1 << 1,
    VertexAttribFlagTexCoords = 1 << 2,
    VertexAttribFlagPosColorTex = VertexAttribFlagPosition | VertexAttribFlagColor | VertexAttribFlagTexCoords,
};

// Fixed attribute indices of every program and vertex layout.
enum VertexAttribIndex : uint32_t {
    VertexAttribPosition = 0,
    VertexAttribColor = 1,
    VertexAttribTexCoords = 2,
};

inline constexpr int glStateCacheTextureUnits = 16;

void useProgram(uint32_t program);
// Forgets the program when it is current, then deletes it.
void deleteProgram(uint32_t program);
void setBlendFunction(uint32_t source, uint32_t destination);
// Binds on texture unit 0.
void bindTexture2D(uint32_t texture);
// Binds on the unit (0 .. glStateCacheTextureUnits - 1) and leaves unit 0
// the active one, as every other setter expects.
void bindTexture2DOnUnit(uint32_t unit, uint32_t texture);
// Forgets the name on every unit that holds it, then deletes it.
void deleteTexture(uint32_t texture);
// Flags not given are disabled.
void enableVertexAttributes(uint32_t flags);
// Every value becomes unknown, so the next setters issue their calls again;
// also frees the matrix stacks (rebuilt with identity on next use).
void invalidateGLStateCache();

// Draw calls issued since the director last reset it.
extern uint32_t drawCallCount;

// The GL entry points behind the cache.
struct GLStateCalls {
    void (*useProgram)(uint32_t program);
    void (*deleteProgram)(uint32_t program);
    void (*enable)(uint32_t capability);
    void (*disable)(uint32_t capability);
    void (*blendFunc)(uint32_t source, uint32_t destination);
    void (*activeTexture)(uint32_t unit);
    void (*bindTexture)(uint32_t target, uint32_t texture);
    void (*deleteTexture)(uint32_t texture);
    void (*enableVertexAttribArray)(uint32_t index);
    void (*disableVertexAttribArray)(uint32_t index);
};

GLStateCalls defaultGLStateCalls();
void setGLStateCalls(const GLStateCalls& calls);

}  // namespace engine
