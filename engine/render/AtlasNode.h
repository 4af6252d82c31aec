#pragma once
// AtlasNode draws a row of equal tiles cut from one texture through a
// TextureAtlas, tinted by a uniform ("u_color" of the program
// "ShaderPositionTexture_uColor") rather than per vertex. Subclasses fill the
// quads (layoutQuads); the node draws the first quadsToDraw of them.
//
// Colour: with opacity modifying colour (premultiplied textures) the colour
// stored is the set colour scaled by the opacity, and getColor answers the
// colour as set. A texture too small for one tile gives an empty grid, and
// then nothing is laid out. Main thread only; needs the GL context.

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/NodeRGBA.h"

namespace engine {

class Texture2D;
class TextureAtlas;

class AtlasNode : public NodeRGBA, public TextureProtocol {
public:
    AtlasNode();
    ~AtlasNode() override;

    // Tile sizes in points (pixels with ignoreContentScale); false (logged)
    // for a null texture or a zero tile size.
    bool initWithTileTexture(Texture2D* texture, uint32_t tileWidth, uint32_t tileHeight, uint32_t quadsToDraw);

    virtual TextureAtlas* getTextureAtlas() const { return textureAtlas_; }
    // Retains the new atlas, releases the old.
    virtual void setTextureAtlas(TextureAtlas* atlas);
    virtual uint32_t getQuadsToDraw() const { return quadsToDraw_; }
    virtual void setQuadsToDraw(uint32_t quads) { quadsToDraw_ = quads; }
    // Fills the atlas's quads; nothing here.
    virtual void layoutQuads() {}

    void draw() override;

    void setColor(const RgbColor& color) override;
    RgbColor getColor() const override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifiesColor(bool modifies) override;
    bool opacityModifiesColor() const override { return opacityModifiesColor_; }

    void setBlendFunc(const BlendFunc& blend) override { blendFunc_ = blend; }
    BlendFunc getBlendFunc() const override { return blendFunc_; }
    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;

    // Tile and texture sizes taken in pixels rather than points.
    void setIgnoreContentScale(bool ignore) { ignoreContentScale_ = ignore; }
    bool ignoresContentScale() const { return ignoreContentScale_; }
    uint32_t getTilesPerRow() const { return tilesPerRow_; }
    uint32_t getTilesPerColumn() const { return tilesPerColumn_; }
    uint32_t getTileWidth() const { return tileWidth_; }
    uint32_t getTileHeight() const { return tileHeight_; }

protected:
    void computeGridSize();

private:
    uint32_t tilesPerRow_ = 0;
    uint32_t tilesPerColumn_ = 0;
    uint32_t tileWidth_ = 0;
    uint32_t tileHeight_ = 0;
    RgbColor baseColor_ = colorWhite;
    TextureAtlas* textureAtlas_ = nullptr;
    bool opacityModifiesColor_ = false;
    BlendFunc blendFunc_;
    uint32_t quadsToDraw_ = 0;
    int32_t colorUniformLocation_ = -1;
    bool ignoreContentScale_ = false;
};

}  // namespace engine
