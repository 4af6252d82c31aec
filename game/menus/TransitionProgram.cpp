/*
 * Builds variants of one shader program by putting defines before its fragment text, and keeps a
 * float texture, one texel wide, of values per row. readyFor drives the table: the first call
 * makes the program, texture and framebuffer, later calls redraw the texture when the clock enters
 * a new frame, and a successful call leaves it bound for the transition program to read.
 */
#include "game/menus/TransitionProgram.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ProgramCache.h"

namespace game {

bool transitionProgramReadsOnce = !engine::environmentSwitchedOff("TESSARY_TRANSITION_READS_ONCE");
bool transitionRowsFromTable = !engine::environmentSwitchedOff("TESSARY_TRANSITION_ROW_TABLE");

namespace {

constexpr const char* vertexFile = "BlurGlow.vsh";
constexpr const char* fragmentFile = "menu_transition_shader.fsh";
// The program's frames: its values change 30 times a second.
constexpr float framesPerSecond = 30.0f;

// The file's text, or empty when it cannot be read (logged by the reader).
std::string fileText(const char* name) {
    engine::FileUtils* files = engine::FileUtils::instance();
    const engine::FileData data = files->getFileData(files->fullPathForFilename(name), "rb");
    if (!data || data.size == 0) {
        return {};
    }
    const char* bytes = reinterpret_cast<const char*>(data.data());
    return std::string(bytes, strnlen(bytes, data.size));
}

// The program of the shader file with `defines` put before its text.
engine::GLProgram* buildWith(const std::string& defines) {
    const std::string vertex = fileText(vertexFile);
    std::string fragment = fileText(fragmentFile);
    if (vertex.empty() || fragment.empty()) {
        engine::logMessage("TRANSITION PROGRAM SOURCES MISSING");
        return nullptr;
    }
    // The defines have to come first, so that the shader's conditionals further down see them.
    fragment.insert(0, defines);
    engine::GLProgram* program = engine::GLProgram::createShared(
        engine::standardSources(vertex.c_str(), fragment.c_str(), vertexFile, fragmentFile));
    if (program != nullptr) {
        program->retain();  // the caller's reference; the pool drops the create's
    }
    return program;
}

}  // namespace

engine::GLProgram* buildTransitionProgram(bool readsOnce, bool fromTable) {
    std::string defines;
    if (!readsOnce) {
        // The define asks for the extra read, so it is added when readsOnce is false; with both
        // arguments true the text gets ROWS_FROM_TABLE alone.
        defines += "#define AT_REST_READ_FIRST\n";
    }
    if (fromTable) {
        defines += "#define ROWS_FROM_TABLE\n";
    }
    engine::GLProgram* program = buildWith(defines);
    if (program != nullptr && fromTable) {
        program->setUniform1i("row_hashes", static_cast<int32_t>(transitionRowTableUnit));
    }
    return program;
}

TransitionRowTable::~TransitionRowTable() {
    engine::releaseReference(program_);
    // The names of another context died with it.
    if (made_ && context_ == engine::programCache::contextGeneration()) {
        // made_ guards the names: a failed make has already deleted them or never made them.
        engine::deleteTexture(texture_);
        glDeleteFramebuffers(1, &framebuffer_);
    }
}

bool TransitionRowTable::readyFor(float time) {
    // One try only: a failure is remembered and not repeated every frame.
    if (!tried_) {
        tried_ = true;
        context_ = engine::programCache::contextGeneration();
        made_ = make();
    }
    // context_ keeps the generation of that one try, so after a context change this table stays
    // unavailable.
    if (!made_ || context_ != engine::programCache::contextGeneration()) {
        return false;
    }
    // Times 1.00 and 1.02 both give frame 30 and share one write, while 1.04 gives 31. written_
    // covers the first call, when frame_ still holds 0 and a time of 0 would seem up to date.
    const float frame = std::floor(time * framesPerSecond);
    if (!written_ || frame != frame_) {
        write(time);
        written_ = true;
        frame_ = frame;
    }
    engine::bindTexture2DOnUnit(transitionRowTableUnit, texture_);
    return true;
}

bool TransitionRowTable::make() {
    // One texel for the row below the last too, which a read on the bottom
    // edge meets.
    rows_ = static_cast<int32_t>(std::ceil(static_cast<float>(engine::designHeight) / 4.0f)) + 1;
    // Built before any GL name is made, so a shader failure leaves nothing to delete. For a height
    // of 720 the count above is 180 rows and the spare one, 181.
    program_ = buildWith("#define ROW_TABLE_PASS\n");
    if (program_ == nullptr) {
        return false;
    }
    glGenTextures(1, &texture_);
    // Bound through the state cache (which leaves unit 0 the active one),
    // then filled on its unit.
    engine::bindTexture2DOnUnit(transitionRowTableUnit, texture_);
    glActiveTexture(GL_TEXTURE0 + transitionRowTableUnit);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, rows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    // Nearest keeps each row's values unmixed with its neighbours', and a filter without mipmaps
    // is needed because the texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        engine::logMessage("TRANSITION ROW TABLE: NO FLOAT TARGET");
        engine::deleteTexture(texture_);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    return complete;
}

// Saves the caller's framebuffer, viewport and scissor switch and restores them at the end; the
// blend function, program and vertex attributes stay as set here.
void TransitionRowTable::write(float time) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, 1, rows_);
    // A scissor box left on could cut rows out of the table.
    glDisable(GL_SCISSOR_TEST);
    // One and zero replace the old texels, so nothing of the last frame is blended in.
    engine::setBlendFunction(GL_ONE, GL_ZERO);
    program_->setUniform1f("time", time);
    // The corners given in clip space.
    constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    engine::useProgram(program_->getProgramHandle());
    program_->uploadBuiltinUniforms(identity, identity, time);
    constexpr float corners[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    engine::enableVertexAttributes(engine::VertexAttribFlagPosition);
    // With no array buffer bound, the pointer below is read as the address of corners and not as
    // an offset into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(engine::VertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (scissored) {
        glEnable(GL_SCISSOR_TEST);
    }
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

}  // namespace game
