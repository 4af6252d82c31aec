#include "game/hud/EffectTargets.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/EffectProgram.h"

namespace game {

using engine::Point;

engine::Size effectScreenSize() {
    const engine::Size window = engine::Director::instance()->getWinSize();
    return engine::Size(std::trunc(window.width), std::trunc(window.height));
}

engine::GLProgram* effectPassProgram(const std::string& fragmentFile) {
    engine::GLProgram* program = buildEffectProgram(fragmentFile);
    if (program == nullptr) {
        engine::logMessage("EFFECT PROGRAM NOT BUILT: %s", fragmentFile.c_str());
        return nullptr;
    }
    return engine::autoreleased(program);
}

engine::RenderTexture* createScreenTarget(float scale, engine::GLProgram* program, TargetFiltering filtering) {
    const engine::Size screen = effectScreenSize();
    const int width = static_cast<int>(screen.width / scale);
    const int height = static_cast<int>(screen.height / scale);
    engine::RenderTexture* target = engine::RenderTexture::createWithSize(width, height);
    if (target == nullptr) {
        engine::logMessage("EFFECT TARGET NOT MADE: %d x %d", width, height);
        return nullptr;
    }
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    target->endCapture();
    target->setAnchorPoint(Point(0.5f, 0.5f));
    target->setPosition(Point(std::trunc(screen.width / 2.0f), std::trunc(screen.height / 2.0f)));
    target->setScale(scale);
    engine::Sprite* sprite = target->getSprite();
    if (program != nullptr) {
        sprite->setShaderProgram(program);
    }
    if (filtering == TargetFiltering::Linear) {
        sprite->getTexture()->useLinearFiltering();
    } else {
        sprite->getTexture()->useNearestFiltering();
    }
    return target;
}

engine::RenderTexture* createShownTarget(float scale, bool over) {
    engine::RenderTexture* shown = createScreenTarget(scale, nullptr, TargetFiltering::Linear);
    if (shown != nullptr) {
        shown->getSprite()->setBlendFunc(over ? engine::blendPremultiplied
                                              : engine::BlendFunc{engine::blendOne, engine::blendOne});
    }
    return shown;
}

void showPass(engine::RenderTexture* shown, engine::RenderTexture* pass, const Point& centre) {
    if (shown == nullptr || pass == nullptr) {
        return;
    }
    shown->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    drawTargetAt(pass, centre);
    shown->endCapture();
}

engine::DrawNode* createEffectDrawNode() {
    engine::DrawNode* node = engine::DrawNode::create();
    if (node != nullptr) {
        node->setAnchorPoint(Point(0.0f, 0.0f));
        node->setPosition(Point(0.0f, 0.0f));
        node->installAntialiasProgram();
    }
    return node;
}

void setPixelSize(engine::GLProgram* program, float points) {
    if (program != nullptr && points > 0.0f) {
        program->setUniform1f("pixel_size", 1.0f / points);
    }
}

void captureInto(engine::RenderTexture* target, engine::Node* node) {
    if (target == nullptr) {
        return;
    }
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    if (node != nullptr) {
        node->visit();
    }
    target->endCapture();
}

void drawTargetAt(engine::RenderTexture* target, const Point& centre) {
    if (target == nullptr) {
        return;
    }
    const NodePlacement placement(target);
    target->setPosition(centre);
    target->setScale(1.0f);
    target->visit();
}

BoxClipNode* BoxClipNode::create() {
    auto* node = new BoxClipNode();
    if (node->init()) {
        return engine::autoreleased(node);
    }
    delete node;
    return nullptr;
}

void BoxClipNode::setBox(float x0, float y0, float x1, float y1) {
    box_[0] = x0;
    box_[1] = y0;
    box_[2] = x1;
    box_[3] = y1;
}

void BoxClipNode::visit() {
    if (!isVisible() || isBoxEmpty() || box_[2] <= 0.0f || box_[3] <= 0.0f || box_[0] >= 1.0f || box_[1] >= 1.0f) {
        return;
    }
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        Node::visit();
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto pixel = [&](float fraction, int axis, bool high) {
        const float at = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(viewport[axis + 2]);
        return viewport[axis] + static_cast<GLint>(high ? std::ceil(at) : std::floor(at));
    };
    const GLint x0 = pixel(box_[0], 0, false);
    const GLint y0 = pixel(box_[1], 1, false);
    const GLint x1 = pixel(box_[2], 0, true);
    const GLint y1 = pixel(box_[3], 1, true);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    Node::visit();
    glDisable(GL_SCISSOR_TEST);
}

NodePlacement::NodePlacement(engine::Node* node) : node_(node) {
    if (node_ != nullptr) {
        position_ = node_->getPosition();
        anchor_ = node_->getAnchorPoint();
        scaleX_ = node_->getScaleX();
        scaleY_ = node_->getScaleY();
    }
}

NodePlacement::~NodePlacement() {
    if (node_ != nullptr) {
        node_->setPosition(position_);
        node_->setAnchorPoint(anchor_);
        node_->setScaleX(scaleX_);
        node_->setScaleY(scaleY_);
    }
}

}  // namespace game
