/*
 * Gives a texture BGRA storage and attaches it to a framebuffer that draws flipped, where the
 * driver has the Mesa extension. The support check comes before any GL state is changed, so a
 * refusal there touches nothing. After that the completeness test decides whether storage, flip
 * flag and attachment stay or are undone.
 */
#include "engine/render/WindowWayStorage.h"

#include <GL/glew.h>

#include <cstring>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/render/GLStateCache.h"

#ifndef GL_FRAMEBUFFER_FLIP_Y_MESA
#define GL_FRAMEBUFFER_FLIP_Y_MESA 0x8BBB
#endif

namespace engine {

// attachWindowWay does not read this switch, so callers have to test it themselves.
bool targetsKeptWindowWay = !environmentSwitchedOff("TESSARY_TARGETS_WINDOW_WAY");

bool windowWayStorageAvailable() {
    // GLEW leaves the pointer null when the driver lacks the function, and calling it would crash.
    if (glFramebufferParameteri == nullptr) {
        return false;
    }
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name != nullptr && std::strcmp(name, "GL_MESA_framebuffer_flip_y") == 0) {
            return true;
        }
    }
    return false;
}

bool attachWindowWay(uint32_t framebuffer, uint32_t texture, int width, int height) {
    if (framebuffer == 0 || texture == 0 || width <= 0 || height <= 0 || !windowWayStorageAvailable()) {
        return false;
    }
    // The unsized format with BGRA bytes is what gives BGRA storage.
    bindTexture2D(texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The flip flag belongs to the bound framebuffer, so it can only be set after the bind above.
    glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        // Back to the usual storage, the way every other target is kept.
        glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_FALSE);
        // Attaching texture 0 detaches the colour image; after a false result the caller must
        // attach the texture itself.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        bindTexture2D(texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return complete;
}

}  // namespace engine
