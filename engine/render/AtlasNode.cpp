/*
 * Sets up a texture atlas, a blend function and a shader for a tile texture, then draws the
 * atlas's first quads in one tint. The texture is held by the atlas, not by the node, so texture
 * queries and the grid size depend on the atlas being set first. Whether the texture is
 * premultiplied decides how colour and opacity combine: the colour setters store the result, and
 * draw sends it to the shader.
 */
#include "engine/render/AtlasNode.h"

#include <GL/glew.h>

#include "engine/base/Log.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

AtlasNode::AtlasNode() = default;

AtlasNode::~AtlasNode() {
    releaseReference(textureAtlas_);
}

bool AtlasNode::initWithTileTexture(Texture2D* texture, uint32_t tileWidth, uint32_t tileHeight, uint32_t quadsToDraw) {
    if (texture == nullptr || tileWidth == 0 || tileHeight == 0) {
        logMessage("ATLAS NODE NEEDS A TEXTURE AND A TILE SIZE: %ux%u", tileWidth, tileHeight);
        return false;
    }
    NodeRGBA::init();
    tileWidth_ = tileWidth;
    tileHeight_ = tileHeight;
    baseColor_ = colorWhite;
    opacityModifiesColor_ = true;
    blendFunc_ = blendPremultiplied;
    auto* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(texture, quadsToDraw)) {
        atlas->release();
        return false;
    }
    setTextureAtlas(atlas);
    // setTextureAtlas took its own reference, so the one from new is given up here.
    atlas->release();
    if (!texture->hasPremultipliedAlpha()) {
        blendFunc_ = blendStraightAlpha;
    }
    opacityModifiesColor_ = texture->hasPremultipliedAlpha();
    // Reads the texture through the atlas, so it has to follow setTextureAtlas.
    computeGridSize();
    quadsToDraw_ = quadsToDraw;
    ShaderCache* shaders = ShaderCache::instance();
    GLProgram* program = shaders != nullptr ? shaders->programByName("ShaderPositionTexture_uColor") : nullptr;
    setShaderProgram(program);
    colorUniformLocation_ = program != nullptr ? program->uniformLocation("u_color") : -1;
    return true;
}

void AtlasNode::setTextureAtlas(TextureAtlas* atlas) {
    // Retained before the old one is released, so passing the atlas already held does not free it.
    if (atlas != nullptr) {
        atlas->retain();
    }
    releaseReference(textureAtlas_);
    textureAtlas_ = atlas;
}

void AtlasNode::computeGridSize() {
    Texture2D* texture = getTexture();
    if (texture == nullptr || tileWidth_ == 0 || tileHeight_ == 0) {
        tilesPerRow_ = 0;
        tilesPerColumn_ = 0;
        return;
    }
    const Size size = ignoreContentScale_ ? texture->getContentSizeInPixels() : texture->getContentSize();
    // The fraction is cut off, so only whole tiles count: a texture 100 wide with tiles of 32
    // gives 3 per row. ignoreContentScale_ is read only here, so changing it takes effect at the
    // next call.
    tilesPerColumn_ = static_cast<uint32_t>(size.height / static_cast<float>(tileHeight_));
    tilesPerRow_ = static_cast<uint32_t>(size.width / static_cast<float>(tileWidth_));
}

Texture2D* AtlasNode::getTexture() const {
    return textureAtlas_ != nullptr ? textureAtlas_->getTexture() : nullptr;
}

void AtlasNode::setTexture(Texture2D* texture) {
    if (textureAtlas_ != nullptr) {
        textureAtlas_->setTexture(texture);
    }
    const bool premultiplied = texture != nullptr && texture->hasPremultipliedAlpha();
    if (!premultiplied) {
        blendFunc_ = blendStraightAlpha;
    }
    opacityModifiesColor_ = premultiplied;
}

void AtlasNode::setColor(const RgbColor& color) {
    baseColor_ = color;
    RgbColor stored = color;
    if (opacityModifiesColor_) {
        const unsigned opacity = getDisplayedOpacity();
        // Premultiplied colours carry their opacity: 200 at opacity 128 is stored as 200 * 128 /
        // 255 = 100. baseColor_ keeps the 200, so repeated opacity changes do not darken the
        // colour step by step.
        stored.r = static_cast<uint8_t>(color.r * opacity / 255);
        stored.g = static_cast<uint8_t>(color.g * opacity / 255);
        stored.b = static_cast<uint8_t>(color.b * opacity / 255);
    }
    NodeRGBA::setColor(stored);
}

RgbColor AtlasNode::getColor() const {
    return opacityModifiesColor_ ? baseColor_ : NodeRGBA::getColor();
}

void AtlasNode::setOpacity(uint8_t opacity) {
    // The opacity must be stored first, because setColor scales by the displayed opacity.
    NodeRGBA::setOpacity(opacity);
    if (opacityModifiesColor_) {
        setColor(baseColor_);
    }
}

void AtlasNode::setOpacityModifiesColor(bool modifies) {
    // Read before the flag changes, since getColor chooses its source by the flag. Setting it
    // again stores the colour in the form the new flag needs.
    const RgbColor color = getColor();
    opacityModifiesColor_ = modifies;
    setColor(color);
}

void AtlasNode::draw() {
    GLProgram* program = getShaderProgram();
    if (program == nullptr || textureAtlas_ == nullptr) {
        return;
    }
    // glUniform4fv writes to the program in use, so this comes before the tint is uploaded.
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms();
    setBlendFunction(blendFunc_.src, blendFunc_.dst);
    const RgbColor color = getDisplayedColor();
    const float tint[4] = {static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
                           static_cast<float>(color.b) / 255.0f, static_cast<float>(getDisplayedOpacity()) / 255.0f};
    // The upload is skipped when updateUniformCache answers false.
    if (program->updateUniformCache(colorUniformLocation_, tint, sizeof tint)) {
        GL_CHECK(glUniform4fv(colorUniformLocation_, 1, tint));
    }
    textureAtlas_->drawNumberOfQuads(quadsToDraw_);
}

}  // namespace engine
