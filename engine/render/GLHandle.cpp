/*
 * Gives GLHandle compile-time deleters, which GLEW's run-time function pointers cannot be.
 */
#include "engine/render/GLHandle.h"

#include <GL/glew.h>

namespace engine {

void deleteGLShader(uint32_t shader) { glDeleteShader(shader); }

void deleteGLBuffer(uint32_t buffer) { glDeleteBuffers(1, &buffer); }

}  // namespace engine
