#include "game/menus/TransitionProgram.h"

#include <cstring>
#include <string>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramCache.h"

namespace game {

bool transitionProgramReadsOnce = !engine::environmentSwitchedOff("TESSARY_TRANSITION_READS_ONCE");

namespace {

constexpr const char* vertexFile = "BlurGlow.vsh";
constexpr const char* fragmentFile = "menu_transition_shader.fsh";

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

}  // namespace

engine::GLProgram* buildTransitionProgram(bool readsOnce) {
    const std::string vertex = fileText(vertexFile);
    std::string fragment = fileText(fragmentFile);
    if (vertex.empty() || fragment.empty()) {
        engine::logMessage("TRANSITION PROGRAM SOURCES MISSING");
        return nullptr;
    }
    if (!readsOnce) {
        fragment.insert(0, "#define AT_REST_READ_FIRST\n");
    }
    engine::GLProgram* program = engine::GLProgram::createShared(
        engine::standardSources(vertex.c_str(), fragment.c_str(), vertexFile, fragmentFile));
    if (program != nullptr) {
        program->retain();  // the caller's reference; the pool drops the create's
    }
    return program;
}

}  // namespace game
