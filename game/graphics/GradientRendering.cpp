/*
 * Makes sprites of ship parts lit by gradient programs. renderGradientSprite uses two canvases:
 * the outline is triangulated and filled flat in the first, and that picture is then drawn through
 * the program into the second, whose texture the result shows. renderReactorGradient bakes
 * nothing: its sprite keeps the program, so the shading runs when the caller draws it. Both return
 * a sprite with an extra reference that the caller has to release.
 */
#include "game/graphics/GradientRendering.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/graphics/TextureTools.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/Triangulation.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

bool isTurret(int unitType) {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_TURRET_LASER;
}

}  // namespace

// For a centroid 40 right of and 30 above the min corner and a width of 100, the base length is 50
// / 100 = 0.5. An engine gets 0.75, a shaded turret top 1.0 and a reactor -0.25, each then times
// scale. The width divides, so it must not be zero.
GradientSetting gradientSetting(int unitType, const std::vector<engine::Point>& polygon, float width, float scale,
                                bool shadeTurret, bool turretTop) {
    const auto count = static_cast<int>(polygon.size());
    const engine::Point c = polygonCentroid(polygon.data(), count);
    const engine::Point m = polygonMinCorner(polygon.data(), count);
    float length = std::hypot(c.x - m.x, c.y - m.y) / width;
    GradientSetting setting{engine::Point(0.5f, 0.5f), 0.0f};
    if (unitType == UNIT_SHIP_PART_ENGINE) {
        setting.origin.y = 1.0f;
        // A turret with only one of the two flags set matches no branch and keeps the centred
        // origin and the plain length.
        length *= 1.5f;
    } else if (isTurret(unitType) && shadeTurret && turretTop) {
        setting.origin.y = 0.1f;
        length *= 2.0f;
    } else if (unitType == UNIT_SHIP_PART_REACTOR) {
        length *= -0.5f;
    }
    setting.length = length * scale;
    return setting;
}

engine::Sprite* renderGradientSprite(int unitType, const std::vector<engine::Point>& polygon, float width,
                                     float height, float scale, bool shadeTurret, bool turretTop,
                                     const engine::RgbaColorF& color) {
    // Canvas sizes drop the fraction, while the gradient length below still divides by the full
    // width.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    engine::RenderTexture* filled = makeCanvas(w, h);
    engine::RenderTexture* lit = makeCanvas(w, h);
    engine::GLProgram* program = engine::GLProgram::createWithFiles("BlurGlow.vsh", "turret_gradient_shader.fsh");
    if (filled == nullptr || lit == nullptr || program == nullptr) {
        engine::logMessage("GRADIENT SPRITE COULD NOT BE MADE: %d x %d", w, h);
        return nullptr;
    }
    const GradientSetting setting = gradientSetting(unitType, polygon, width, scale, shadeTurret, turretTop);
    // Uniforms are found by name, so a spelling changed here has to change in the fragment file
    // too.
    program->setUniform1f("GRADIENT_LENGHT", setting.length);
    program->setUniform2f("GRADIENT_ORIGO", setting.origin.x, setting.origin.y);
    program->setUniform1i("poly_size", 0);

    // Clearing to zero alpha leaves the area outside the outline transparent.
    filled->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    for (const Triangle& triangle : triangulatePolygon(polygon)) {
        engine::drawFilledPolygon(triangle.data(), 3, color);
    }
    filled->endCapture();

    engine::Sprite* shaded = engine::Sprite::createFromTexture(filled->getTexture());
    if (shaded == nullptr) {
        return nullptr;
    }
    // The program is attached to each part except a turret with shadeTurret off, which is copied
    // to the second canvas with the sprite's own program.
    if (!(isTurret(unitType) && !shadeTurret)) {
        shaded->setShaderProgram(program);
    }
    // With the anchor in the corner and the position at zero, the filled picture lands on the
    // second canvas without an offset, so the outline keeps its coordinates.
    shaded->setAnchorPoint(engine::Point(0.0f, 0.0f));
    shaded->setPosition(engine::Point(0.0f, 0.0f));
    // Stays null for parts that are not reactors and is still put in the list below, so
    // captureNodes has to accept null entries.
    engine::DrawNode* dot = nullptr;
    if (unitType == UNIT_SHIP_PART_REACTOR) {
        dot = engine::DrawNode::create();
        if (dot != nullptr) {
            dot->setPosition(engine::Point(0.0f, 0.0f));
            dot->installAntialiasProgram();
            dot->appendDot(polygonCentroid(polygon.data(), static_cast<int>(polygon.size())), 30.0f,
                           engine::RgbaColorF{0.5f, 0.5f, 0.5f, 1.0f});
        }
    }
    captureNodes(lit, {shaded, dot}, true);

    engine::Sprite* result = engine::Sprite::createFromTexture(lit->getTexture());
    // The sprite can be null here too, which the caller sees as a failed render.
    if (result != nullptr) {
        result->retain();
    }
    return result;
}

// A null source returns quietly, while a sprite or program that cannot be made is logged. The
// caller's reference is taken only at the end, so the early returns leave nothing to release.
engine::Sprite* renderReactorGradient(engine::RenderTexture* source, float start, float end, float size) {
    if (source == nullptr) {
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::createFromTexture(source->getTexture());
    engine::GLProgram* program = engine::GLProgram::createWithFiles("BlurGlow.vsh", "reactor_gradient_shader.fsh");
    if (sprite == nullptr || program == nullptr) {
        engine::logMessage("REACTOR GRADIENT COULD NOT BE MADE");
        return nullptr;
    }
    sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
    sprite->setPosition(engine::Point(0.0f, 0.0f));
    sprite->setShaderProgram(program);
    engine::logMessage("REACTOR_CORE_RATIOS OUTER: %f INNER: %f", static_cast<double>(start),
                       static_cast<double>(end));
    program->setUniform1f("r_start", start);
    program->setUniform1f("r_end", end);
    program->setUniform2f("SIZE", size, size);
    sprite->retain();
    return sprite;
}

}  // namespace game
