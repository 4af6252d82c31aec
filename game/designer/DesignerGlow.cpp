/*
 * Gathers the frame's lines into one draw node, captures that node at half size and blurs it
 * sideways into a second half-size target. What happens next depends on designerGlowKept: either
 * the vertical blur runs whenever the light is drawn, or its result is stored at screen size and
 * reused while the vertices stay the same. Call render before draw, because draw shows what the
 * last render left in the targets. The flag, box and count written at the end of a blur tell draw
 * and addDrawing what the stored picture holds.
 */
#include "game/designer/DesignerGlow.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/EffectProgram.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

bool designerGlowKept = true;

namespace {

// How far the light spreads past its lines, in screen points: six taps of
// one and a half half-size texels each way, a texel more for each of the
// filtered reads, and a margin.
constexpr float lightReach = 32.0f;

// The box of the node's vertices (screen points: the node halves them as
// it draws), grown by the light's reach; empty for no vertices.
engine::Rect reachedBox(const engine::DrawNode& node) {
    const uint32_t count = node.vertexCount();
    if (count == 0) {
        return {};
    }
    const engine::ShapeVertex* vertices = node.vertices();
    // Seeding from the first vertex, not from zero, keeps the screen's origin out of the box when
    // no line goes near it.
    float minX = vertices[0].x;
    float maxX = minX;
    float minY = vertices[0].y;
    float maxY = minY;
    for (uint32_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    return grownBox(engine::Rect(minX, minY, maxX - minX, maxY - minY), lightReach);
}

}  // namespace

DesignerGlow::DesignerGlow(engine::Size screen) : screen_(screen) {}

// Also runs after an init that failed halfway, so members that were never made are still null and
// are skipped.
DesignerGlow::~DesignerGlow() {
    for (engine::Object* held : {static_cast<engine::Object*>(first_), static_cast<engine::Object*>(second_),
                                 static_cast<engine::Object*>(blurred_),
                                 static_cast<engine::Object*>(horizontal_), static_cast<engine::Object*>(vertical_),
                                 static_cast<engine::Object*>(drawNode_)}) {
        if (held != nullptr) {
            held->release();
        }
    }
}

std::unique_ptr<DesignerGlow> DesignerGlow::create(engine::Size screen) {
    // The pointer owns the object before init runs, so a failure destroys it and releases whatever
    // had been made by then.
    std::unique_ptr<DesignerGlow> glow(new DesignerGlow(screen));
    if (!glow->init()) {
        engine::logMessage("THE DESIGNER'S GLOW COULD NOT BE BUILT");
        return nullptr;
    }
    return glow;
}

bool DesignerGlow::init() {
    // Rounds down, and holds at least one pixel so that the divisions for pixel_size below stay
    // finite. A screen 1365 wide gives a target 682 wide.
    const int width = std::max(1, static_cast<int>(screen_.width / 2.0f));
    const int height = std::max(1, static_cast<int>(screen_.height / 2.0f));
    first_ = engine::RenderTexture::createWithSize(width, height);
    if (first_ != nullptr) {
        first_->retain();
    }
    second_ = engine::RenderTexture::createWithSize(width, height);
    if (second_ != nullptr) {
        second_->retain();
    }
    blurred_ = engine::RenderTexture::createWithSize(static_cast<int>(screen_.width), static_cast<int>(screen_.height));
    if (blurred_ != nullptr) {
        blurred_->retain();
        blurred_->getSprite()->setPosition(Point(screen_.width / 2.0f, screen_.height / 2.0f));
        blurred_->getSprite()->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});
    }
    horizontal_ = buildEffectProgram("BlurGlow_horz.fsh");
    vertical_ = buildEffectProgram("BlurGlow_vert_builder.fsh");
    if (first_ == nullptr || second_ == nullptr || blurred_ == nullptr || horizontal_ == nullptr ||
        vertical_ == nullptr) {
        return false;
    }
    // One texel of the half-size target along the pass's own direction: a screen 1920 wide gives
    // 1/960. The horizontal pass steps by the width and the vertical one by the height.
    horizontal_->setUniform1f("pixel_size", 1.0f / static_cast<float>(width));
    vertical_->setUniform1f("pixel_size", 1.0f / static_cast<float>(height));
    const Point centre(screen_.width / 2.0f, screen_.height / 2.0f);
    for (engine::RenderTexture* target : {first_, second_}) {
        engine::Sprite* sprite = target->getSprite();
        // Doubling about the centre spreads the half-size picture over the screen, and linear
        // filtering smooths the enlarged texels.
        sprite->setScale(2.0f);
        sprite->setAnchorPoint(Point(0.5f, 0.5f));
        sprite->setPosition(centre);
        if (engine::Texture2D* texture = sprite->getTexture()) {
            texture->useLinearFiltering();
        }
    }
    // A program runs when its sprite is drawn, not when its target is filled: the first sprite's
    // program blurs on the way into the second target, the second's on the way out of it.
    first_->getSprite()->setShaderProgram(horizontal_);
    second_->getSprite()->setShaderProgram(vertical_);
    // Premultiplied light added to what lies beneath.
    second_->getSprite()->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});

    drawNode_ = engine::DrawNode::create();
    drawNode_->retain();
    drawNode_->setAnchorPoint(Point(0.0f, 0.0f));
    drawNode_->setPosition(Point(0.0f, 0.0f));
    // Callers give screen points. With anchor and position at the origin, the scale puts a point
    // at (800, 600) on (400, 300) of the half-size target.
    drawNode_->setScale(0.5f);
    drawNode_->installAntialiasProgram();
    return true;
}

engine::Sprite* DesignerGlow::glowSprite() const {
    return designerGlowKept ? blurred_->getSprite() : second_->getSprite();
}

void DesignerGlow::draw() {
    if (!designerGlowKept) {
        // Visiting this sprite is what runs the vertical pass, over whatever render last put in
        // the second target.
        second_->getSprite()->visit();
        return;
    }
    if (!hasBlurred_) {
        return;
    }
    engine::Sprite* light = blurred_->getSprite();
    drawInBoxes({lightBox_}, screen_, [light] { light->visit(); });
}

bool DesignerGlow::addDrawing(PictureKey& key) const {
    if (!designerGlowKept) {
        return false;
    }
    // The flag goes in even when there is no picture, so a key taken before the first blur differs
    // from one taken after it.
    key.addWord(hasBlurred_ ? 1u : 0u);
    if (!hasBlurred_) {
        return true;
    }
    // The count stands for the texture's contents: each blur raises it, so the pixels need no
    // comparing.
    key.addWord(blurCount_);
    for (const float value : {lightBox_.origin.x, lightBox_.origin.y, lightBox_.size.width, lightBox_.size.height}) {
        key.addNumber(value);
    }
    return key.addNode(*blurred_->getSprite());
}

void DesignerGlow::render(const Frame& frame) {
    drawNode_->clearShapes();
    const float fade = std::clamp(frame.fade, 0.0f, 1.0f);
    // Colour and alpha are scaled together because the light is premultiplied and added. The hull
    // and the power lines follow the fade; the arcs, the frame and the ring do not.
    const RgbaColorF hull{frame.hullColor.r * fade, frame.hullColor.g * fade, frame.hullColor.b * fade,
                          frame.hullColor.a * fade};
    // Two points make a single segment, since a closed line would run over the same edge twice.
    // Fewer than two add nothing.
    if (frame.hull.size() == 2) {
        drawNode_->appendSegment(frame.hull[0], frame.hull[1], 10.0f * fade * 0.5f, hull);
    } else if (frame.hull.size() > 2) {
        drawNode_->appendPolyline(frame.hull.data(), static_cast<uint32_t>(frame.hull.size()), 10.0f * fade * 0.5f,
                                  hull, true);
    }
    const RgbaColorF green{0.0f, 1.0f, 0.0f, 1.0f};
    // Below zoom 0.5 the floor of 2 holds: zoom 0.25 would give 1 and gets 2, while zoom 1 gives
    // 4.
    const float arcWidth = std::max(4.0f * frame.zoom, 2.0f);
    for (const std::vector<Point>& arc : frame.shieldArcs) {
        for (std::size_t i = 1; i < arc.size(); ++i) {
            drawNode_->appendSegment(arc[i - 1], arc[i], arcWidth * 0.5f, green);
        }
    }
    const RgbaColorF line{frame.lineColor.r * fade, frame.lineColor.g * fade, frame.lineColor.b * fade,
                          frame.lineColor.a * fade};
    for (const std::vector<Point>& points : frame.powerLines) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            drawNode_->appendSegment(points[i - 1], points[i], 5.0f * fade * 0.5f, line);
        }
    }
    if (frame.buildAreaFrame.size() > 2) {
        const RgbaColorF edge{41.0f / 255.0f, 234.0f / 255.0f, 1.0f, 1.0f};
        // The fill is fully transparent, so the edge alone gives light.
        drawNode_->appendPolygon(frame.buildAreaFrame.data(), static_cast<uint32_t>(frame.buildAreaFrame.size()),
                                 RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f}, 1.5f, edge);
    }
    if (frame.ringRadius > 0.0f) {
        drawNode_->appendCircleOutline(frame.ringCentre, frame.ringRadius, 1.5f, 60, green);
    }

    if (designerGlowKept) {
        // Leaving before the key is touched keeps blurredKey_ matched to the picture really
        // stored, so the next shown frame still notices a change.
        if (!engine::Director::instance()->isFrameShown()) {
            return;  // the kept picture stands until a frame is shown
        }
        PictureKey key;
        key.addVertices(*drawNode_);
        if (hasBlurred_ && key == blurredKey_) {
            return;
        }
        blurredKey_ = std::move(key);
    }
    // When the picture is not kept the flag stays down, so switching keeping back on forces a
    // fresh blur instead of showing an old one.
    hasBlurred_ = false;
    first_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    drawNode_->visit();
    first_->endCapture();

    // The horizontal pass: the first target drawn into the second at its size.
    engine::Sprite* firstSprite = first_->getSprite();
    const Point savedPosition = firstSprite->getPosition();
    // The sprite normally stands doubled at the screen's centre. For this pass it must cover the
    // half-size target one to one: with a screen 1920 wide, the centre of the 960 target is at
    // 480. Scale and position are put back afterwards.
    firstSprite->setScale(1.0f);
    firstSprite->setPosition(Point(screen_.width / 4.0f, screen_.height / 4.0f));
    second_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    firstSprite->visit();
    second_->endCapture();
    firstSprite->setScale(2.0f);
    firstSprite->setPosition(savedPosition);
    ++blurCount_;
    if (designerGlowKept) {
        // The vertical pass as it would run over the grid, but into a target
        // of its own and over the light's box only.
        lightBox_ = reachedBox(*drawNode_);
        engine::Sprite* vertical = second_->getSprite();
        blurred_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        drawInBoxes({lightBox_}, screen_, [vertical] { vertical->visit(); });
        blurred_->endCapture();
        // Set even when there were no lines, so an empty picture counts as blurred and is not made
        // again.
        hasBlurred_ = true;
    }
}

}  // namespace game
