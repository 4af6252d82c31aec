// The GPU query of Configuration: it needs GL, so it lives with the renderer.
#include <GL/glew.h>

#include "engine/base/Configuration.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

namespace engine {

namespace {
// glGetString returns null on an error, and building a std::string from null is undefined, so null
// becomes an empty text.
std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}
}  // namespace

void Configuration::gatherGpuInfo() {
    logMessage("GATHER GPU INFO");
    setObject("gl.vendor", String::create(glText(GL_VENDOR)));
    setObject("gl.renderer", String::create(glText(GL_RENDERER)));
    setObject("gl.version", String::create(glText(GL_VERSION)));

    const GLubyte* extensions = glGetString(GL_EXTENSIONS);

    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    maxTextureSize = value;
    setObject("gl.max_texture_size", Integer::create(maxTextureSize));

    // glGetIntegerv leaves its target untouched on an error; without this reset the texture size
    // would be reported as the unit count.
    value = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &value);
    maxTextureUnits = value;
    setObject("gl.max_texture_units", Integer::create(maxTextureUnits));

    // The pointer is handed on as GL gave it, null included, without passing through glText.
    applyExtensions(reinterpret_cast<const char*>(extensions));
}

}  // namespace engine
