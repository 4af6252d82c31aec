#include "game/galaxy_map/StarMapOverGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/gui/EffectProgram.h"

namespace game {

namespace {

// A sprite's quad as it lies in its drawing space: its bottom-left and
// top-right corners and their texture coordinates.
struct LaidQuad {
    engine::Point low;
    engine::Point high;
    engine::Point lowTexel;
    engine::Point highTexel;
};

// The sprite's quad through `toSpace`; false when the quad or the transform
// turns it off the axes, or it is flat.
bool laidAlongAxes(const engine::Sprite& sprite, const engine::AffineTransform& toSpace, LaidQuad& laid) {
    const engine::SpriteQuad& quad = sprite.getQuad();
    if (toSpace.b != 0.0f || toSpace.c != 0.0f || quad.tl.vertices.x != quad.bl.vertices.x ||
        quad.br.vertices.y != quad.bl.vertices.y || quad.tl.texCoords.u != quad.bl.texCoords.u ||
        quad.br.texCoords.v != quad.bl.texCoords.v) {
        return false;
    }
    laid.low = engine::pointApplyAffineTransform(engine::Point(quad.bl.vertices.x, quad.bl.vertices.y), toSpace);
    laid.high = engine::pointApplyAffineTransform(engine::Point(quad.tr.vertices.x, quad.tr.vertices.y), toSpace);
    laid.lowTexel = engine::Point(quad.bl.texCoords.u, quad.bl.texCoords.v);
    laid.highTexel = engine::Point(quad.tr.texCoords.u, quad.tr.texCoords.v);
    return laid.low.x != laid.high.x && laid.low.y != laid.high.y && laid.lowTexel.x != laid.highTexel.x &&
           laid.lowTexel.y != laid.highTexel.y;
}

// Scale and offset taking the star map's texture coordinate along one axis
// to the gradient disc's own coordinate (0 at its centre, 1 on its rim).
void axisMap(float starLow, float starHigh, float starTexelLow, float starTexelHigh, float gradientLow,
             float gradientHigh, float& scale, float& offset) {
    const float starPerTexel = (starHigh - starLow) / (starTexelHigh - starTexelLow);
    const float centre = (gradientLow + gradientHigh) / 2.0f;
    const float radius = (gradientHigh - gradientLow) / 2.0f;
    scale = starPerTexel / radius;
    offset = (starLow - starTexelLow * starPerTexel - centre) / radius;
}

// Whether the quad lies on the target's pixels one to one from the origin
// (a texel's centre on each pixel's): then read nearest, the same pixels.
bool onPixels(const LaidQuad& quad, const engine::Texture2D& texture) {
    const engine::Size pixels = texture.getContentSizeInPixels();
    return std::min(quad.low.x, quad.high.x) == 0.0f && std::min(quad.low.y, quad.high.y) == 0.0f &&
           std::abs(quad.high.x - quad.low.x) == pixels.width && std::abs(quad.high.y - quad.low.y) == pixels.height &&
           std::abs(quad.highTexel.x - quad.lowTexel.x) == 1.0f && std::abs(quad.highTexel.y - quad.lowTexel.y) == 1.0f;
}

}  // namespace

StarMapOverGradient::StarMapOverGradient() = default;
StarMapOverGradient::~StarMapOverGradient() = default;

bool StarMapOverGradient::draw(engine::RenderTexture& starMap, engine::Sprite* gradient, bool replace) {
    engine::Sprite* sprite = starMap.getSprite();
    if (failed_ || sprite == nullptr) {
        return false;
    }
    if (!program_) {
        engine::GLProgram* built = buildEffectProgram("star_map_over_gradient.fsh");
        if (built == nullptr) {
            failed_ = true;
            engine::logMessage("STAR MAP OVER GRADIENT PROGRAM NOT BUILT");
            return false;
        }
        program_ = engine::RefPtr<engine::GLProgram>(built);
        built->release();
    }
    LaidQuad star;
    if (!laidAlongAxes(
            *sprite, engine::affineTransformConcat(sprite->localToParentTransform(), starMap.localToParentTransform()),
            star)) {
        return false;
    }
    // Written over the target, the quad must cover it: a target of the star
    // map's own size, from the origin.
    const engine::Texture2D* texture = starMap.getTexture();
    if (replace &&
        (texture == nullptr || std::min(star.low.x, star.high.x) > 0.0f || std::min(star.low.y, star.high.y) > 0.0f ||
         std::max(star.low.x, star.high.x) < texture->getContentSize().width ||
         std::max(star.low.y, star.high.y) < texture->getContentSize().height)) {
        return false;
    }
    const bool shown = gradient != nullptr && gradient->isVisible() && gradient->getTexture() != nullptr;
    LaidQuad laid;
    if (shown && !laidAlongAxes(*gradient, gradient->localToParentTransform(), laid)) {
        return false;
    }
    float map[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (shown) {
        axisMap(star.low.x, star.high.x, star.lowTexel.x, star.highTexel.x, laid.low.x, laid.high.x, map[0], map[2]);
        axisMap(star.low.y, star.high.y, star.lowTexel.y, star.highTexel.y, laid.low.y, laid.high.y, map[1], map[3]);
        const engine::RgbaColor tint = gradient->getQuad().bl.colors;
        colour[0] = static_cast<float>(tint.r) / 255.0f;
        colour[1] = static_cast<float>(tint.g) / 255.0f;
        colour[2] = static_cast<float>(tint.b) / 255.0f;
        colour[3] = static_cast<float>(tint.a) / 255.0f;
    }
    engine::GLProgram& program = *program_;
    program.setUniform4f("gradient_map", map[0], map[1], map[2], map[3]);
    program.setUniform4f("gradient_colour", colour[0], colour[1], colour[2], colour[3]);
    engine::Texture2D* picture = starMap.getTexture();
    const bool nearest = picture != nullptr && onPixels(star, *picture);
    if (nearest) {
        picture->useNearestFiltering();
    }

    engine::GLProgram* own = sprite->getShaderProgram();
    if (own != nullptr) {
        own->retain();
    }
    const engine::BlendFunc blend = sprite->getBlendFunc();
    sprite->setShaderProgram(&program);
    if (replace) {
        sprite->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendZero});
    }
    starMap.visit();
    sprite->setBlendFunc(blend);
    sprite->setShaderProgram(own);
    if (own != nullptr) {
        own->release();
    }
    if (nearest) {
        picture->useLinearFiltering();
    }
    return true;
}

}  // namespace game
