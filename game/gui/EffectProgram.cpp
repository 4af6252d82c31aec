#include "game/gui/EffectProgram.h"

#include "engine/render/GLProgram.h"

namespace game {

engine::GLProgram* buildEffectProgram(const std::string& fragmentFile) {
    auto* program = new engine::GLProgram();
    if (!program->initFromFiles("BlurGlow.vsh", fragmentFile)) {
        program->release();
        return nullptr;
    }
    program->bindAttribLocation("a_position", engine::VertexAttribPosition);
    program->bindAttribLocation("a_texCoord", engine::VertexAttribTexCoords);
    program->bindAttribLocation("a_color", engine::VertexAttribColor);
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    program->lookUpBuiltinUniforms();
    return program;
}

}  // namespace game
