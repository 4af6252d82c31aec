/*
 * Opens one hidden window with a GL context, tests whether it is good enough, and gives the same
 * verdict to every later caller. The steps run in order: display, SDL, window, context, GLEW, then
 * version and profile. The first that fails stores its reason and returns, so the engine's own GL
 * state is touched only once all have passed.
 */
#include "support/GlTestContext.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdlib>

#include "engine/render/GLCheck.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ProgramCache.h"

namespace testing_support {

namespace {
struct OpenContext {
    // Starts as Unsupported, so the failures after SDL is up need to fill in only the reason.
    GlTestContext::Status status = GlTestContext::Status::Unsupported;
    std::string why;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

OpenContext open() {
    OpenContext result;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        result.status = GlTestContext::Status::NoDisplay;
        result.why = "no DISPLAY: GL tests need an X display (tools/test.sh starts Xvfb)";
        return result;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        result.status = GlTestContext::Status::NoDisplay;
        result.why = std::string("SDL could not open the display ") + display + ": " + SDL_GetError();
        return result;
    }
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    result.window = SDL_CreateWindow("Tessary GL test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!result.window) {
        result.why = std::string("no GL window: ") + SDL_GetError();
        return result;
    }
    result.context = SDL_GL_CreateContext(result.window);
    if (!result.context) {
        result.why = std::string("no OpenGL 4.1 compatibility-profile context (needed by "
                                 "\"#version 410 compatibility\"): ") +
                     SDL_GetError();
        return result;
    }
    glewExperimental = GL_TRUE;
    GLenum glewStatus = glewInit();
    // A context SDL made through EGL has no GLX display; the GL entry points
    // are loaded all the same (the window layer accepts this too).
    if (glewStatus != GLEW_OK && glewStatus != GLEW_ERROR_NO_GLX_DISPLAY) {
        result.why = std::string("GLEW could not load the GL entry points: ") +
                     reinterpret_cast<const char*>(glewGetErrorString(glewStatus));
        return result;
    }
    glGetError();  // glewInit may leave GL_INVALID_ENUM behind on some drivers.
    GLint major = 0;
    GLint minor = 0;
    GLint profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Major and minor fold into one number: 4.1 gives 41 and passes, 3.3 gives 33 and fails. The
    // profile bit is tested apart, since a 4.6 core context (46) would pass on its version alone.
    if (major * 10 + minor < 41 || (profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) == 0) {
        result.why = "the GL context is " + std::to_string(major) + "." + std::to_string(minor) +
                     ", not a 4.1 compatibility profile (needed by \"#version 410 compatibility\")";
        return result;
    }
    engine::invalidateGLStateCache();
    engine::programCache::newGLContext();
    engine::setGLErrorsFatal(true);
    result.status = GlTestContext::Status::Ready;
    return result;
}
}  // namespace

GlTestContext::Status GlTestContext::acquire(std::string& why) {
    // The static runs open() on the first call only. A failure is kept too, so later tests get the
    // same status and reason without another try.
    static OpenContext context = open();
    why = context.why;
    return context.status;
}

}  // namespace testing_support
