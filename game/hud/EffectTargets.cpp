/*
 * Shared tools for drawing effects through render targets while touching few pixels. A target is
 * made at a fraction of the screen's size, a pass draws one target into another, and a shown
 * target goes to the screen. ScreenBox gathers in screen points where shapes lie; CaptureScissor
 * turns such a box into target pixels for a pass, and BoxClipNode takes it as fractions of the
 * viewport when its children are shown. Neither scissor nests: where a scissor test is already on,
 * both leave it as it is. Placements changed for a draw are put back by NodePlacement.
 */
#include "game/hud/EffectTargets.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteQuad.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/EffectProgram.h"
#include "game/hud/ScreenCells.h"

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
    // An empty capture for the sake of its clear: the target starts transparent even if it is
    // shown before its first pass.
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

// The target is moved and scaled only for this visit; the placement kept here restores it on
// return, so a target also shown by the scene stays where it was.
void drawTargetAt(engine::RenderTexture* target, const Point& centre, float scale) {
    if (target == nullptr) {
        return;
    }
    const NodePlacement placement(target);
    target->setPosition(centre);
    target->setScale(scale);
    target->visit();
}

// One edge that is not finite drops the whole point, since an infinity, or a NaN in the first
// point, would spoil the box for good.
void ScreenBox::add(const Point& at, float margin) {
    const float edges[4] = {at.x - margin, at.y - margin, at.x + margin, at.y + margin};
    for (const float edge : edges) {
        if (!std::isfinite(edge)) {
            return;
        }
    }
    if (!any_) {
        x0_ = edges[0], y0_ = edges[1], x1_ = edges[2], y1_ = edges[3];
        any_ = true;
        return;
    }
    x0_ = std::min(x0_, edges[0]);
    y0_ = std::min(y0_, edges[1]);
    x1_ = std::max(x1_, edges[2]);
    y1_ = std::max(y1_, edges[3]);
}

void ScreenBox::add(const ScreenBox& other) {
    if (!other.any_) {
        return;
    }
    add(Point(other.x0_, other.y0_));
    add(Point(other.x1_, other.y1_));
}

ScreenBox ScreenBox::grown(float by) const {
    ScreenBox box = *this;
    if (any_) {
        box.x0_ -= by, box.y0_ -= by, box.x1_ += by, box.y1_ += by;
    }
    return box;
}

bool effectBoxesCoverScreen = false;
bool trailsInOneBox = false;

// The cover-screen switch wins even over an empty box. Otherwise the edges are cut to the screen
// and may cross: 1300 to 1400 on a screen 1280 wide becomes 1300 to 1280, which CaptureScissor and
// visitInside take as nothing to draw.
ScreenBox ScreenBox::onScreen(const engine::Size& screen) const {
    ScreenBox box;
    if (effectBoxesCoverScreen) {
        box.add(Point(0.0f, 0.0f));
        box.add(Point(screen.width, screen.height));
        return box;
    }
    if (isEmpty()) {
        return box;
    }
    box.x0_ = std::max(x0_, 0.0f);
    box.y0_ = std::max(y0_, 0.0f);
    box.x1_ = std::min(x1_, screen.width);
    box.y1_ = std::min(y1_, screen.height);
    box.any_ = true;
    return box;
}

// The node wants fractions of the screen, not points: an edge at 320 on a screen 1280 wide is
// passed as 0.25. The zero box given for an empty one makes visit skip the children.
void ScreenBox::clip(BoxClipNode* node, const engine::Size& screen) const {
    if (node == nullptr) {
        return;
    }
    if (isEmpty() || !(screen.width > 0.0f) || !(screen.height > 0.0f)) {
        node->setBox(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    node->setBox(x0_ / screen.width, y0_ / screen.height, x1_ / screen.width, y1_ / screen.height);
}

ScreenBox drawNodeBox(const engine::DrawNode& node) {
    ScreenBox box;
    const engine::ShapeVertex* vertices = node.vertices();
    for (uint32_t i = 0; vertices != nullptr && i < node.vertexCount(); ++i) {
        box.add(Point(vertices[i].x, vertices[i].y));
    }
    return box;
}

void markDrawNodeCells(const engine::DrawNode& node, float reach, ScreenCells& cells) {
    constexpr uint32_t verticesTogether = 12;
    const engine::ShapeVertex* vertices = node.vertices();
    for (uint32_t start = 0; vertices != nullptr && start < node.vertexCount(); start += verticesTogether) {
        ScreenBox box;
        for (uint32_t i = start; i < std::min(start + verticesTogether, node.vertexCount()); ++i) {
            box.add(Point(vertices[i].x, vertices[i].y));
        }
        cells.add(box.grown(reach));
    }
}

// An empty list tells boxedPass and clipInParts to use the one box. The grid is made at the first
// call that needs it and reused, so a different cell size or screen size later has no effect while
// cells is kept.
std::vector<ScreenBox> trailCellParts(std::unique_ptr<ScreenCells>& cells, float cell, const engine::DrawNode& node,
                                      float reach, const ScreenBox& box, const std::vector<ScreenBox>& more) {
    if (trailsInOneBox || effectBoxesCoverScreen || box.isEmpty()) {
        return {};
    }
    if (cells == nullptr) {
        cells = std::make_unique<ScreenCells>(effectScreenSize(), cell);
    }
    cells->clear();
    markDrawNodeCells(node, reach, *cells);
    for (const ScreenBox& one : more) {
        cells->add(one.grown(reach));
    }
    return cells->boxes();
}

ScreenBox batchBox(engine::SpriteBatchNode& batch, const engine::Size& screen, float reach, ScreenCells* cells) {
    ScreenBox box;
    engine::TextureAtlas* atlas = batch.getTextureAtlas();
    // Only read: the atlas keeps its dirty mark (its buffer is not sent again).
    const bool dirty = atlas != nullptr && atlas->isDirty();
    const engine::SpriteQuad* quads = atlas != nullptr ? atlas->getQuads() : nullptr;
    if (atlas != nullptr) {
        atlas->setDirty(dirty);
    }
    const engine::AffineTransform toScreen = batch.localToWorldTransform();
    for (uint32_t i = 0; quads != nullptr && i < atlas->getTotalQuads(); ++i) {
        const engine::SpriteQuad& quad = quads[i];
        if (quad.tl.vertices.x == quad.br.vertices.x && quad.tl.vertices.y == quad.br.vertices.y) {
            continue;
        }
        ScreenBox one;
        for (const engine::QuadVertex* vertex : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            one.add(engine::pointApplyAffineTransform(Point(vertex->vertices.x, vertex->vertices.y), toScreen));
        }
        // The cut is against the screen widened by reach, as a sprite just outside can still
        // spread inwards. With reach 20 and width 1280, a sprite from 1290 to 1310 is kept as 1290
        // to 1300.
        const float x0 = std::max(one.x0(), -reach);
        const float y0 = std::max(one.y0(), -reach);
        const float x1 = std::min(one.x1(), screen.width + reach);
        const float y1 = std::min(one.y1(), screen.height + reach);
        if (x0 <= x1 && y0 <= y1) {
            box.add(Point(x0, y0));
            box.add(Point(x1, y1));
            if (cells != nullptr) {
                ScreenBox cut;
                cut.add(Point(x0, y0));
                cut.add(Point(x1, y1));
                cells->add(cut.grown(reach));
            }
        }
    }
    return box;
}

// The box is in points and scale is points per target pixel; edges go outwards to whole pixels, so
// 101 to 199 at scale 4 becomes 25 to 50. An empty box gives a scissor of zero size, which cuts
// everything away.
CaptureScissor::CaptureScissor(const ScreenBox& box, float scale) {
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!box.isEmpty() && scale > 0.0f) {
        x0 = std::clamp(static_cast<GLint>(std::floor(box.x0() / scale)), 0, viewport[2]);
        y0 = std::clamp(static_cast<GLint>(std::floor(box.y0() / scale)), 0, viewport[3]);
        x1 = std::clamp(static_cast<GLint>(std::ceil(box.x1() / scale)), 0, viewport[2]);
        y1 = std::clamp(static_cast<GLint>(std::ceil(box.y1() / scale)), 0, viewport[3]);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0] + x0, viewport[1] + y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    enabled_ = true;
}

CaptureScissor::~CaptureScissor() {
    if (enabled_) {
        glDisable(GL_SCISSOR_TEST);
    }
}

void boxedPass(engine::RenderTexture* into, engine::RenderTexture* from, const ScreenBox& box, float scale) {
    boxedPass(into, scale, from, scale, box);
}

void boxedPass(engine::RenderTexture* into, float intoScale, engine::RenderTexture* from, float fromScale,
               const ScreenBox& box) {
    boxedPass(into, intoScale, from, fromScale, box, {});
}

// The target is cleared whole before this pass sets its scissor, since a clear obeys the scissor;
// it ends up transparent even with no source or an empty box. The source is drawn in the target's
// own pixels: for a screen of 1280 by 720, into at scale 4 and from at scale 2, the centre is 160,
// 90 and the draw scale 0.5.
void boxedPass(engine::RenderTexture* into, float intoScale, engine::RenderTexture* from, float fromScale,
               const ScreenBox& box, const std::vector<ScreenBox>& parts) {
    if (into == nullptr) {
        return;
    }
    into->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    if (from != nullptr && !box.isEmpty() && intoScale > 0.0f) {
        const engine::Size screen = effectScreenSize();
        const Point centre(screen.width / intoScale * 0.5f, screen.height / intoScale * 0.5f);
        if (parts.empty()) {
            const CaptureScissor scissor(box, intoScale);
            drawTargetAt(from, centre, fromScale / intoScale);
        }
        // The source is drawn once per part, so parts should not share pixels where the blend adds
        // up. Edges that are multiples of intoScale meet exactly; others are rounded outwards into
        // the neighbour.
        for (const ScreenBox& part : parts) {
            const ScreenBox inside = meetingOf(part, box);
            if (!inside.isEmpty()) {
                const CaptureScissor scissor(inside, intoScale);
                drawTargetAt(from, centre, fromScale / intoScale);
            }
        }
    }
    into->endCapture();
}

// Boxes that only touch have no meeting: 0 to 32 and 32 to 64 give an empty box, so no draw is run
// for a strip of zero width.
ScreenBox meetingOf(const ScreenBox& a, const ScreenBox& b) {
    ScreenBox meeting;
    if (a.isEmpty() || b.isEmpty()) {
        return meeting;
    }
    const float x0 = std::max(a.x0(), b.x0());
    const float y0 = std::max(a.y0(), b.y0());
    const float x1 = std::min(a.x1(), b.x1());
    const float y1 = std::min(a.y1(), b.y1());
    if (x1 > x0 && y1 > y0) {
        meeting.add(Point(x0, y0));
        meeting.add(Point(x1, y1));
    }
    return meeting;
}

BoxClipNode* BoxClipNode::create() {
    auto* node = new BoxClipNode();
    if (node->init()) {
        return engine::autoreleased(node);
    }
    delete node;
    return nullptr;
}

// Drops the parts added before, so addPart must come after setBox.
void BoxClipNode::setBox(float x0, float y0, float x1, float y1) {
    box_[0] = x0;
    box_[1] = y0;
    box_[2] = x1;
    box_[3] = y1;
    parts_.clear();
}

void BoxClipNode::addPart(float x0, float y0, float x1, float y1) {
    parts_.insert(parts_.end(), {x0, y0, x1, y1});
}

void BoxClipNode::visit() {
    if (!isVisible() || isBoxEmpty() || box_[2] <= 0.0f || box_[3] <= 0.0f || box_[0] >= 1.0f || box_[1] >= 1.0f) {
        return;
    }
    // visitInside would replace the outer scissor and then switch it off, so under one the
    // children are drawn with the outer limits alone.
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        Node::visit();
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int at[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    if (parts_.empty()) {
        visitInside(box_, at, false);
        return;
    }
    // The children are visited once for each part, so their drawing cost and any effect of a visit
    // are repeated; box_ no longer limits them.
    for (std::size_t i = 0; i + 4 <= parts_.size(); i += 4) {
        visitInside(&parts_[i], at, true);
    }
}

void BoxClipNode::visitInside(const float* box, const int* viewport, bool nearest) {
    // A part's edge goes to the nearest pixel edge, so that parts meeting
    // on an edge neither overlap nor leave a row between them.
    const auto pixel = [&](float fraction, int axis, bool high) {
        // With a viewport 1000 wide, an edge at 0.3333 is 333.3: rounded, it is 333 for the parts
        // on both sides, while floor and ceil would give 333 and 334 and draw one column twice.
        const float at = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(viewport[axis + 2]);
        const float edge = nearest ? std::round(at) : high ? std::ceil(at) : std::floor(at);
        return viewport[axis] + static_cast<GLint>(edge);
    };
    const GLint x0 = pixel(box[0], 0, false);
    const GLint y0 = pixel(box[1], 1, false);
    const GLint x1 = pixel(box[2], 0, true);
    const GLint y1 = pixel(box[3], 1, true);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    Node::visit();
    glDisable(GL_SCISSOR_TEST);
}

// The box goes first because setting it drops old parts. With no usable part the node shows the
// whole box; with parts it shows just those, uncut by the box.
void clipInParts(BoxClipNode* clip, const ScreenBox& box, const std::vector<ScreenBox>& parts,
                 const engine::Size& screen) {
    box.clip(clip, screen);
    if (clip == nullptr || clip->isBoxEmpty()) {
        return;
    }
    for (const ScreenBox& part : parts) {
        if (!part.isEmpty()) {
            clip->addPart(part.x0() / screen.width, part.y0() / screen.height, part.x1() / screen.width,
                          part.y1() / screen.height);
        }
    }
}

// If no clip node can be made the child is still added, unclipped, and null is returned;
// ScreenBox::clip and clipInParts accept that null.
BoxClipNode* addInClipNode(engine::Node& parent, engine::Node* child, int z) {
    if (child == nullptr) {
        return nullptr;
    }
    BoxClipNode* clip = BoxClipNode::create();
    if (clip == nullptr) {
        parent.addChildWithZ(child, z);
        return nullptr;
    }
    clip->addChild(child);
    parent.addChildWithZ(clip, z);
    return clip;
}

// Each triangle is cut to the screen by itself, so one lying wholly outside, such as x from -500
// to -300, is left out instead of pulling the box to the screen's edge. Vertices beyond the last
// full three are ignored.
ScreenBox drawNodeBoxOnScreen(const engine::DrawNode& node, const engine::Size& screen) {
    ScreenBox box;
    const engine::ShapeVertex* v = node.vertices();
    for (uint32_t i = 0; v != nullptr && i + 2 < node.vertexCount(); i += 3) {
        const float x0 = std::max(std::min({v[i].x, v[i + 1].x, v[i + 2].x}), 0.0f);
        const float y0 = std::max(std::min({v[i].y, v[i + 1].y, v[i + 2].y}), 0.0f);
        const float x1 = std::min(std::max({v[i].x, v[i + 1].x, v[i + 2].x}), screen.width);
        const float y1 = std::min(std::max({v[i].y, v[i + 1].y, v[i + 2].y}), screen.height);
        if (x0 <= x1 && y0 <= y1) {
            box.add(Point(x0, y0));
            box.add(Point(x1, y1));
        }
    }
    return box;
}

BoxClipNode* clipInPlace(engine::Node* child) {
    engine::Node* parent = child != nullptr ? child->getParent() : nullptr;
    BoxClipNode* clip = parent != nullptr ? BoxClipNode::create() : nullptr;
    if (clip == nullptr) {
        return nullptr;
    }
    // Keeps the child alive between leaving its parent and joining the clip node, as the parent's
    // reference may be the last one.
    const engine::RefPtr<engine::Node> held(child);
    const int z = child->getZOrder();
    parent->removeChildNode(child, false);
    clip->addChild(child);
    parent->addChildWithZ(clip, z);
    return clip;
}

// Position, anchor and both scales are saved here and written back at the end of the scope; other
// properties changed meanwhile stay changed.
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
