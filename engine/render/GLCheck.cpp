/*
 * Drains GL's pending errors after a call, logs each one read with the call's place and text, and
 * then, if errors have been made fatal, ends the process. The fatal flag is the one piece of
 * state, an atomic, so that it may be set and read on different threads.
 */
#include "engine/render/GLCheck.h"

#include <GL/glew.h>

#include <atomic>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::atomic<bool> errorsFatal{false};

const char* errorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
        case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
        default: return "unknown GL error";
    }
}
}  // namespace

bool checkGLErrors(const char* file, int line, const char* call) {
    bool clean = true;
    // A lost context keeps reporting errors; a bounded loop cannot hang on it.
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        clean = false;
        logMessage("GL ERROR %s (0x%04X) AT %s:%d IN %s", errorName(error), error, file, line, call);
    }
    // Tested after the loop, so that the errors read are in the log before the process ends.
    if (!clean && errorsFatal.load()) {
        std::abort();
    }
    return clean;
}

void setGLErrorsFatal(bool fatal) { errorsFatal.store(fatal); }
bool areGLErrorsFatal() { return errorsFatal.load(); }

}  // namespace engine
