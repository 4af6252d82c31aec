/*
 * Draws shapes and shader effects into offscreen render targets and hands back sprites of the
 * resulting textures. Polygon pictures are built in layers: polygonNode makes a node for the fill
 * or the outline, capture draws it over what the target already holds, and spriteOfTarget wraps
 * the finished texture. The gradient and blur functions take an existing sprite and draw it
 * through shader programs into targets of their own. No state is kept between calls, and a target,
 * texture or program that can't be made ends the call with null.
 */
#include "game/gui/GuiDrawing.h"

#include <algorithm>
#include <initializer_list>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/PolygonHelpers.h"

namespace game {

namespace {

// Stands for the part polygonNode should leave out: the outline colour in a fill pass, the fill
// colour in an outline pass.
constexpr engine::RgbaColorF transparent{0.0f, 0.0f, 0.0f, 0.0f};


// Draws the nodes into the target; a capture draws in window coordinates,
// which keep their pixel positions in the target.
void capture(engine::RenderTexture* target, std::initializer_list<engine::Node*> nodes, bool clear) {
    // Without the clear, the nodes are drawn over the earlier captures, which is how fill and
    // outline stack up in one target.
    if (clear) {
        target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        target->beginCapture();
    }
    // The nodes are drawn at once with the position and shader they have now, and need not belong
    // to a scene. Later nodes in the list land on top of earlier ones.
    for (engine::Node* node : nodes) {
        node->visit();
    }
    target->endCapture();
}

// Makes a node holding a single polygon, or null when the node can't be created; callers then skip
// that layer and carry on. Fill passes ask for no antialiasing, outline passes do.
engine::DrawNode* polygonNode(const std::vector<engine::Point>& points, const engine::RgbaColorF& fill,
                              float outlineWidth, const engine::RgbaColorF& outline, bool antialias) {
    engine::DrawNode* node = engine::DrawNode::create();
    if (node == nullptr) {
        return nullptr;
    }
    if (antialias) {
        node->installAntialiasProgram();
    }
    node->setPosition(engine::Point(0.0f, 0.0f));
    node->appendPolygon(points.data(), static_cast<uint32_t>(points.size()), fill, outlineWidth, outline);
    return node;
}

// Fractions of a unit are cut off, so a width of 106.5 gives a target 106 wide.
engine::RenderTexture* newTarget(float width, float height) {
    return engine::RenderTexture::createWithSize(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

// The target itself must not be null; callers check that before drawing into it.
engine::Sprite* spriteOfTarget(engine::RenderTexture* target) {
    engine::Texture2D* texture = target->getTexture();
    if (texture == nullptr) {
        return nullptr;
    }
    // Filtering belongs to the texture, so it holds for any other sprite that shares this texture
    // too.
    texture->useLinearFiltering();
    engine::Sprite* sprite = engine::Sprite::createFromTexture(texture);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setVerticalFlip(true);
    // The captured colours already carry their alpha. Multiplying by source alpha again would
    // darken half-transparent areas and soft edges.
    sprite->setBlendFunc(engine::BlendFunc{});  // premultiplied: (ONE, ONE_MINUS_SRC_ALPHA)
    return sprite;
}

// The points are used as given, with no margin added here. An outline reaches beyond the points,
// so the caller must shift them inwards and enlarge the target, as createRoundedSquareSprite does;
// what falls outside width x height is cut off.
engine::Sprite* renderPolygonSprite(const std::vector<engine::Point>& points, int width, int height,
                                    const engine::RgbaColorF& fill, float outlineWidth,
                                    const engine::RgbaColorF& outline) {
    engine::RenderTexture* target = engine::RenderTexture::createWithSize(width, height);
    if (target == nullptr) {
        return nullptr;
    }
    // An empty pass that just clears. It leaves a transparent picture even when both layers below
    // are skipped, and lets them draw with clear set to false.
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    target->endCapture();
    if (fill.a > 0.0f) {
        if (engine::DrawNode* node = polygonNode(points, fill, 0.0f, transparent, false)) {
            capture(target, {node}, false);
        }
    }
    // Drawn second, so the antialiased line covers the plain edge of the fill.
    if (outlineWidth > 0.0f && outline.a > 0.0f) {
        if (engine::DrawNode* node = polygonNode(points, transparent, outlineWidth, outline, true)) {
            capture(target, {node}, false);
        }
    }
    engine::Sprite* sprite = spriteOfTarget(target);
    if (sprite != nullptr) {
        sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
        sprite->setPosition(engine::Point(0.0f, 0.0f));
    }
    return sprite;
}

// Builds the picture in a fixed order: flat fill, then the lit version in its place, then the
// outline. With width 100, height 40 and outline width 2, the points move by 4 and the target is
// 108 x 48, so the body spans 4 to 104 across and 4 to 44 up.
engine::Sprite* createRoundedRectSprite(bool gradient, float fillAlpha, float width, float height,
                                        const engine::RgbColor& outlineColor, const engine::RgbColor& fillColor,
                                        float outlineWidth) {
    std::vector<engine::Point> points = makeRoundedRectPolygon(static_cast<int>(width), static_cast<int>(height), 8,
                                                               engine::Point(0.0f, 0.0f));
    // At most 128 points are kept, the later ones being dropped. Fill and outline share this list,
    // so they follow the same shape.
    if (points.size() > 128) {
        points.resize(128);
    }
    for (engine::Point& p : points) {
        p = p + engine::Point(2.0f * outlineWidth, 2.0f * outlineWidth);
    }
    engine::RenderTexture* target = newTarget(width + 4.0f * outlineWidth, height + 4.0f * outlineWidth);
    if (target == nullptr) {
        return nullptr;
    }
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    target->endCapture();
    if (fillAlpha > 0.0f) {
        if (engine::DrawNode* fill = polygonNode(points, floatColor(fillColor, fillAlpha), 0.0f, transparent, false)) {
            capture(target, {fill}, false);
        }
    }
    // The light is computed from the flat fill already in the target, so this has to follow the
    // fill. renderGradientSprite draws into a separate target, which keeps this one from being
    // read and written in the same pass.
    if (gradient) {
        engine::Sprite* lit = renderGradientSprite(engine::RgbaColor{fillColor.r, fillColor.g, fillColor.b, 255},
                                                   engine::Point(0.0f, 0.01f), true, target->getSprite());
        if (lit != nullptr) {
            const engine::Size size = target->getSprite()->getContentSize();
            // The lit sprite comes back anchored at its corner; centring it in the target it was
            // made from lays it exactly over the fill.
            lit->setAnchorPoint(engine::Point(0.5f, 0.5f));
            lit->setPosition(engine::Point(size.width / 2.0f, size.height / 2.0f));
            // Clearing makes the lit picture replace the flat fill. Blended over it instead, a
            // half-transparent body would come out denser. When lit is null the flat fill simply
            // stays.
            capture(target, {lit}, true);
        }
    }
    // Must come after the gradient step, whose clear would wipe the outline out.
    if (engine::DrawNode* outline =
            polygonNode(points, transparent, outlineWidth, floatColor(outlineColor, 1.0f), true)) {
        capture(target, {outline}, false);
    }
    engine::Sprite* sprite = spriteOfTarget(target);
    if (sprite != nullptr) {
        sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
        sprite->setPosition(engine::Point(0.0f, 0.0f));
        sprite->setOpacity(255);
    }
    return sprite;
}

// Works through three targets of equal size: the first takes a plain copy of the sprite, the
// second the copy blurred horizontally, the third that result blurred vertically. The early
// returns come before the sprite is touched, so a failure leaves it as it was.
engine::Sprite* blurGlowSprite(engine::Sprite* sprite) {
    if (sprite == nullptr) {
        return nullptr;
    }
    const engine::Size size = sprite->getContentSize();
    // Leaves 10 units on each side for the glow to spread into. A 100 x 40 sprite gets 120 x 60
    // targets with their centre at (60, 30).
    const int width = static_cast<int>(size.width + 20.0f);
    const int height = static_cast<int>(size.height + 20.0f);
    engine::RenderTexture* first = engine::RenderTexture::createWithSize(width, height);
    engine::RenderTexture* second = engine::RenderTexture::createWithSize(width, height);
    engine::RenderTexture* third = engine::RenderTexture::createWithSize(width, height);
    if (first == nullptr || second == nullptr || third == nullptr) {
        return nullptr;
    }
    engine::GLProgram* horizontal = engine::GLProgram::createWithFiles("BlurGlow.vsh", "BlurGlow_horz_gui.fsh");
    engine::GLProgram* vertical = engine::GLProgram::createWithFiles("BlurGlow.vsh", "BlurGlow_vert_gui.fsh");
    if (horizontal == nullptr || vertical == nullptr) {
        engine::logMessage("GLOW BLUR PROGRAMS COULD NOT BE BUILT");
        return nullptr;
    }
    // One pixel as a fraction of the target, along the axis the program blurs: 1/120 for a width
    // of 120. Each program needs its own axis, since width and height differ.
    horizontal->setUniform1f("pixel_size", 1.0f / static_cast<float>(width));
    vertical->setUniform1f("pixel_size", 1.0f / static_cast<float>(height));
    // A target's program takes effect when that target is drawn into the next one, not while it is
    // being filled. So the horizontal pass runs in the second capture and the vertical pass in the
    // third.
    first->getSprite()->setShaderProgram(horizontal);
    second->getSprite()->setShaderProgram(vertical);

    const engine::Point centre(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    // The caller's sprite is only borrowed: it is moved to the centre for the first capture and
    // put back below.
    const engine::Point savedAnchor = sprite->getAnchorPoint();
    const engine::Point savedPosition = sprite->getPosition();
    sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
    sprite->setPosition(centre);
    capture(first, {sprite}, true);
    first->setPosition(centre);
    capture(second, {first}, true);
    second->setPosition(centre);
    capture(third, {second}, true);
    sprite->setAnchorPoint(savedAnchor);
    sprite->setPosition(savedPosition);
    return spriteOfTarget(third);
}

// Takes just the texture and content size from the sprite; its position, scale and anchor play no
// part and stay unchanged.
engine::Sprite* renderGradientSprite(const engine::RgbaColor& color, const engine::Point& gradientPosition,
                                     bool buttonMode, engine::Sprite* sprite) {
    if (sprite == nullptr || sprite->getTexture() == nullptr) {
        return nullptr;
    }
    const engine::Size size = sprite->getContentSize();
    engine::GLProgram* program = engine::GLProgram::createWithFiles("BlurGlow.vsh", "GuiGradient_btn.fsh");
    if (program == nullptr) {
        engine::logMessage("GRADIENT PROGRAM COULD NOT BE BUILT");
        return nullptr;
    }
    // Bytes from 0 to 255 become the 0 to 1 range of shader colours, so 128 becomes about 0.5.
    program->setUniform4f("grad_color", static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
                          static_cast<float>(color.b) / 255.0f, static_cast<float>(color.a) / 255.0f);
    program->setUniform2f("grad_pos", gradientPosition.x, gradientPosition.y);
    program->setUniform2f("tex_size", size.width, size.height);
    // The radii scale with the picture. For 108 x 48, gradient_r is 24 in button mode and 15.84
    // otherwise, and gradient_r_x is 10.8 in both.
    program->setUniform1f("gradient_r", size.height * (buttonMode ? 0.5f : 0.33f));
    program->setUniform1f("gradient_r_x", size.width * 0.1f);
    program->setUniform1f("BTN_GRADIENT", buttonMode ? 1.0f : 0.0f);

    // A second sprite on the same texture carries the program, flip and blending, so the one
    // passed in keeps its own settings.
    engine::Sprite* source = engine::Sprite::createFromTexture(sprite->getTexture());
    engine::RenderTexture* target = newTarget(size.width, size.height);
    if (source == nullptr || target == nullptr) {
        return nullptr;
    }
    source->setShaderProgram(program);
    // The texture is expected to come from a render target, as in createRoundedRectSprite, with
    // its rows bottom up; the flip draws it upright into the new target.
    source->setVerticalFlip(true);
    source->setBlendFunc(engine::BlendFunc{});
    source->setAnchorPoint(engine::Point(0.0f, 0.0f));
    source->setPosition(engine::Point(0.0f, 0.0f));
    source->setScale(1.0f);
    capture(target, {source}, true);
    engine::Sprite* result = spriteOfTarget(target);
    if (result != nullptr) {
        result->setAnchorPoint(engine::Point(0.0f, 0.0f));
        result->setPosition(engine::Point(0.0f, 0.0f));
    }
    return result;
}

// With size 20 and outline width 1.5, the points move by 3 and the side is 26. The outline has
// room on all four sides and the square stays centred.
engine::Sprite* createRoundedSquareSprite(int size, float outlineWidth, const engine::RgbColor& color) {
    std::vector<engine::Point> points = makeRoundedRectPolygon(size, size, 5, engine::Point(0.0f, 0.0f));
    for (engine::Point& p : points) {
        p = p + engine::Point(2.0f * outlineWidth, 2.0f * outlineWidth);
    }
    const int side = static_cast<int>(static_cast<float>(size) + 4.0f * outlineWidth);
    engine::Sprite* sprite =
        renderPolygonSprite(points, side, side, floatColor(color, 0.5f), outlineWidth, floatColor(color, 1.0f));
    if (sprite != nullptr) {
        sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // Applies on top of the drawn alphas: the fill ends near 0.43 (0.5 x 220/255), the outline
        // near 0.86.
        sprite->setOpacity(220);
    }
    return sprite;
}

}  // namespace game
