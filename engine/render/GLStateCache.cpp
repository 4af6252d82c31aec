/*
 * Each setter compares the wanted value with the one CacheState last recorded and, when they
 * differ, records the new one and then issues the GL call through the table that calls() returns.
 * Deleting a program or texture first drops its name from the record, and invalidateGLStateCache
 * puts the whole record back to its starting values. The blend setter also depends on the
 * drawnUnder switch, which turns some blend pairs into factors that fill in behind what the target
 * already holds. The record and the call table are function-local statics shared by all callers,
 * with no locking.
 */
#include "engine/render/GLStateCache.h"

#include <GL/glew.h>

#include "engine/base/Types.h"
#include "engine/render/BlendDrawnUnder.h"
#include "engine/render/RenderHooks.h"

namespace engine {

// The blend factors of engine/base/Types.h are GL's own.
static_assert(blendZero == GL_ZERO && blendOne == GL_ONE && blendSrcAlpha == GL_SRC_ALPHA &&
              blendOneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA);

uint32_t drawCallCount = 0;

namespace {
// Zero cannot serve as the empty mark, because 0 is a real setting: no program, no texture, or
// GL_ZERO as a factor.
constexpr int32_t unknown = -1;

struct CacheState {
    int32_t currentProgram = unknown;
    int32_t blendSource = unknown;
    int32_t blendDestination = unknown;
    int32_t boundTextures[glStateCacheTextureUnits];
    bool attributeEnabled[3] = {false, false, false};

    // The loop is needed because a braced initialiser of {unknown} would set only the first unit
    // and leave the others at 0, which reads as "no texture bound".
    CacheState() {
        for (int32_t& texture : boundTextures) {
            texture = unknown;
        }
    }
};

CacheState& cache() {
    static CacheState state;
    return state;
}

// Built on first use, so a setter or setGLStateCalls can run before this file's other statics are
// initialised.
GLStateCalls& calls() {
    static GLStateCalls current = defaultGLStateCalls();
    return current;
}

int32_t asCached(uint32_t name) { return static_cast<int32_t>(name); }
}  // namespace

// GLEW resolves the newer entry points into function pointers at run time. The lambdas read those
// pointers when called, so the table may be built before GLEW is initialised.
GLStateCalls defaultGLStateCalls() {
    GLStateCalls gl{};
    gl.useProgram = [](uint32_t program) { glUseProgram(program); };
    gl.deleteProgram = [](uint32_t program) { glDeleteProgram(program); };
    gl.enable = [](uint32_t capability) { glEnable(capability); };
    gl.disable = [](uint32_t capability) { glDisable(capability); };
    gl.blendFunc = [](uint32_t source, uint32_t destination) { glBlendFunc(source, destination); };
    gl.activeTexture = [](uint32_t unit) { glActiveTexture(unit); };
    gl.bindTexture = [](uint32_t target, uint32_t texture) { glBindTexture(target, texture); };
    gl.deleteTexture = [](uint32_t texture) { glDeleteTextures(1, &texture); };
    gl.enableVertexAttribArray = [](uint32_t index) { glEnableVertexAttribArray(index); };
    gl.disableVertexAttribArray = [](uint32_t index) { glDisableVertexAttribArray(index); };
    return gl;
}

void setGLStateCalls(const GLStateCalls& replacement) { calls() = replacement; }

void useProgram(uint32_t program) {
    if (cache().currentProgram != asCached(program)) {
        cache().currentProgram = asCached(program);
        calls().useProgram(program);
    }
}

// GL may hand a deleted name out again. If the cache still held it, useProgram would take the new
// program for the current one and skip the call.
void deleteProgram(uint32_t program) {
    if (cache().currentProgram == asCached(program)) {
        cache().currentProgram = unknown;
    }
    calls().deleteProgram(program);
}

namespace {
bool drawnUnder = false;
void glBlendFuncSeparateCall(uint32_t source, uint32_t destination, uint32_t alphaSource, uint32_t alphaDestination) {
    glBlendFuncSeparate(source, destination, alphaSource, alphaDestination);
}
BlendFuncSeparateCall blendFuncSeparateCall = glBlendFuncSeparateCall;
}  // namespace

void setBlendFuncSeparateCall(BlendFuncSeparateCall call) {
    blendFuncSeparateCall = call != nullptr ? call : glBlendFuncSeparateCall;
}

// The same pair leads to different GL factors in each mode, so the recorded pair is dropped. No GL
// call happens here; the change shows at the next setBlendFunction.
void setBlendDrawnUnder(bool under) {
    if (drawnUnder == under) {
        return;
    }
    drawnUnder = under;
    cache().blendSource = unknown;
    cache().blendDestination = unknown;
}

bool blendDrawnUnder() { return drawnUnder; }

void setBlendFunction(uint32_t source, uint32_t destination) {
    CacheState& state = cache();
    if (state.blendSource == asCached(source) && state.blendDestination == asCached(destination)) {
        return;
    }
    state.blendSource = asCached(source);
    state.blendDestination = asCached(destination);
    // Both pairs cover what lies below by the source's alpha: (GL_ONE, GL_ZERO) as an opaque
    // write, (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) as premultiplied blending.
    const bool coverSource = source == GL_ONE && (destination == GL_ZERO || destination == GL_ONE_MINUS_SRC_ALPHA);
    if (drawnUnder && source == GL_ONE && (coverSource || destination == GL_ONE)) {
        calls().enable(GL_BLEND);
        // The source only fills what the target's alpha leaves open. With target alpha 0.25 and
        // source alpha 0.5, the colour is scaled by 0.75 and the alpha becomes 0.5 * 0.75 + 0.25 =
        // 0.625. An additive source uses GL_ZERO for alpha, so the target stays at 0.25.
        blendFuncSeparateCall(GL_ONE_MINUS_DST_ALPHA, GL_ONE, coverSource ? GL_ONE_MINUS_DST_ALPHA : GL_ZERO, GL_ONE);
        return;
    }
    if (source == GL_ONE && destination == GL_ZERO) {
        calls().disable(GL_BLEND);
    } else {
        calls().enable(GL_BLEND);
        calls().blendFunc(source, destination);
    }
}

void bindTexture2D(uint32_t texture) {
    if (cache().boundTextures[0] != asCached(texture)) {
        cache().boundTextures[0] = asCached(texture);
        calls().activeTexture(GL_TEXTURE0);
        calls().bindTexture(GL_TEXTURE_2D, texture);
    }
}

void bindTexture2DOnUnit(uint32_t unit, uint32_t texture) {
    if (unit >= static_cast<uint32_t>(glStateCacheTextureUnits)) {
        return;
    }
    if (cache().boundTextures[unit] != asCached(texture)) {
        cache().boundTextures[unit] = asCached(texture);
        calls().activeTexture(GL_TEXTURE0 + unit);
        calls().bindTexture(GL_TEXTURE_2D, texture);
        // bindTexture2D skips its glActiveTexture call on a cache hit, so unit 0 must be active
        // again before returning.
        calls().activeTexture(GL_TEXTURE0);
    }
}

// One texture may sit on several units, so the loop goes on after a match. A name left behind
// would hide the bind of a new texture that GL gives the same name.
void deleteTexture(uint32_t texture) {
    for (int32_t& bound : cache().boundTextures) {
        if (bound == asCached(texture)) {
            bound = unknown;
        }
    }
    calls().deleteTexture(texture);
}

void enableVertexAttributes(uint32_t flags) {
    static constexpr uint32_t bits[3] = {VertexAttribFlagPosition, VertexAttribFlagColor,
                                         VertexAttribFlagTexCoords};
    CacheState& state = cache();
    for (uint32_t index = 0; index < 3; ++index) {
        // The position in bits is the attribute index. Going from flags 7 to 5 changes only index
        // 1, so a single disable call is made.
        bool wanted = (flags & bits[index]) != 0;
        if (wanted == state.attributeEnabled[index]) {
            continue;
        }
        if (wanted) {
            calls().enableVertexAttribArray(index);
        } else {
            calls().disableVertexAttribArray(index);
        }
        state.attributeEnabled[index] = wanted;
    }
}

void invalidateGLStateCache() {
    if (renderHooks().freeMatrixStacks) {
        renderHooks().freeMatrixStacks();
    }
    // The call table and the drawnUnder switch live outside CacheState and keep their values.
    cache() = CacheState();
}

}  // namespace engine
