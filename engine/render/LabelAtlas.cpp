/*
 * Lays out one textured quad per byte of the text in the atlas that the tile node base provides.
 * Initialisation stores the start character and then goes through setLabelText, which makes room
 * in the atlas, stores the text, has layoutQuads write the quads and last sets the content size
 * and the number of quads drawn. Capacity comes first because layoutQuads writes one quad for each
 * character without checking the room itself.
 */
#include "engine/render/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

LabelAtlas* LabelAtlas::createWithTexture(const std::string& text, Texture2D* texture, uint32_t tileWidth,
                                          uint32_t tileHeight, uint32_t mapStartChar) {
    auto* label = new LabelAtlas();
    if (!label->initWithTexture(text, texture, tileWidth, tileHeight, mapStartChar)) {
        delete label;
        return nullptr;
    }
    return autoreleased(label);
}

// The start character is stored before the text is set, since layoutQuads subtracts it from every
// character.
bool LabelAtlas::initWithTexture(const std::string& text, Texture2D* texture, uint32_t tileWidth, uint32_t tileHeight,
                                 uint32_t mapStartChar) {
    if (!initWithTileTexture(texture, tileWidth, tileHeight, static_cast<uint32_t>(text.size()))) {
        return false;
    }
    // A map smaller than a tile is logged but does not fail the call; without a full tile in a row
    // layoutQuads writes nothing.
    if (getTilesPerRow() == 0 || getTilesPerColumn() == 0) {
        logMessage("ATLAS LABEL MAP SMALLER THAN ONE %ux%u TILE", tileWidth, tileHeight);
    }
    mapStartChar_ = mapStartChar;
    setLabelText(text);
    return true;
}

void LabelAtlas::setLabelText(const std::string& text) {
    TextureAtlas* atlas = getTextureAtlas();
    if (atlas == nullptr) {
        return;
    }
    const auto length = static_cast<uint32_t>(text.size());
    // The atlas grows before text_ changes, so a failed resize leaves the old text, quads and size
    // in agreement.
    if (length > atlas->getCapacity() && !atlas->resizeCapacity(length)) {
        logMessage("ATLAS LABEL TEXT OF %u CHARACTERS DOES NOT FIT, KEPT THE OLD TEXT", length);
        return;
    }
    text_ = text;
    layoutQuads();
    setContentSize(Size(static_cast<float>(length * getTileWidth()), static_cast<float>(getTileHeight())));
    setQuadsToDraw(length);
}

void LabelAtlas::layoutQuads() {
    TextureAtlas* atlas = getTextureAtlas();
    Texture2D* texture = getTexture();
    const uint32_t tilesPerRow = getTilesPerRow();
    if (atlas == nullptr || texture == nullptr || tilesPerRow == 0 || text_.empty()) {
        return;
    }
    const auto wide = static_cast<float>(texture->getPixelsWide());
    const auto high = static_cast<float>(texture->getPixelsHigh());
    if (wide <= 0.0f || high <= 0.0f) {
        return;
    }
    const float scale = ignoresContentScale() ? 1.0f : renderContentScale();
    const auto tileWidth = static_cast<float>(getTileWidth());
    const auto tileHeight = static_cast<float>(getTileHeight());
    // Tile sizes are in points and the image size is in pixels, so texture coordinates need the
    // scaled size: a 12 point tile at scale 2 on a 384 pixel wide image spans 24 / 384 = 0.0625.
    const float tilePixelWidth = tileWidth * scale;
    const float tilePixelHeight = tileHeight * scale;
    const RgbColor displayed = getDisplayedColor();
    const RgbaColor color{displayed.r, displayed.g, displayed.b, getDisplayedOpacity()};

    SpriteQuad* quads = atlas->getQuads();
    const auto length = static_cast<uint32_t>(text_.size());
    for (uint32_t i = 0; i < length; ++i) {
        // With start character 46, "0" (48) gives tile 2 and "-" (45) gives 255; at 16 tiles per
        // row 255 is column 15 of row 15.
        const auto tile = static_cast<uint8_t>(static_cast<unsigned char>(text_[i]) - mapStartChar_);
        const uint32_t column = tile % tilesPerRow;
        const uint32_t row = tile / tilesPerRow;
        const float left = static_cast<float>(column) * tilePixelWidth / wide;
        const float right = left + tilePixelWidth / wide;
        const float top = static_cast<float>(row) * tilePixelHeight / high;
        const float bottom = top + tilePixelHeight / high;
        const float x1 = static_cast<float>(i) * tileWidth;
        const float x2 = static_cast<float>(i + 1) * tileWidth;

        SpriteQuad& quad = quads[i];
        quad.tl = {{x1, tileHeight, 0.0f}, color, {left, top}};
        quad.bl = {{x1, 0.0f, 0.0f}, color, {left, bottom}};
        quad.tr = {{x2, tileHeight, 0.0f}, color, {right, top}};
        quad.br = {{x2, 0.0f, 0.0f}, color, {right, bottom}};
    }
    // The total is only raised here; setLabelText limits what is drawn through setQuadsToDraw.
    if (atlas->getTotalQuads() < length) {
        atlas->setTotalQuads(length);
    }
}

}  // namespace engine
