#include "game/gui/EffectProgram.h"

#include "engine/render/GLProgram.h"

namespace game {

engine::GLProgram* buildEffectProgram(const std::string& fragmentFile) {
    engine::GLProgram* program = engine::GLProgram::createWithFiles("BlurGlow.vsh", fragmentFile);
    if (program != nullptr) {
        program->retain();  // the caller's reference; the pool drops the create's
    }
    return program;
}

}  // namespace game
