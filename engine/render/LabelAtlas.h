#pragma once
// LabelAtlas shows a text with a character-map image: each character selects
// one tile of the map, tile 0 showing the map's start character and the
// following codes the tiles after it, row by row. A character below the
// start character wraps around as an unsigned byte and picks a tile far down
// the map. The director's statistics (frames per second, seconds per frame,
// draw calls) are such labels over the digit strip from "." upwards, with
// 12 x 32 tiles. The atlas grows to the longest text shown and never shrinks;
// a shorter text only draws fewer quads. Main thread only; needs the GL
// context.

#include <cstdint>
#include <string>

#include "engine/render/AtlasNode.h"
#include "engine/render/LabelProtocol.h"

namespace engine {

class LabelAtlas : public AtlasNode, public LabelProtocol {
public:
    LabelAtlas() = default;

    // Autoreleased, or null (logged) for a null texture or a zero tile size.
    static LabelAtlas* createWithTexture(const std::string& text, Texture2D* texture, uint32_t tileWidth,
                                         uint32_t tileHeight, uint32_t mapStartChar);

    bool initWithTexture(const std::string& text, Texture2D* texture, uint32_t tileWidth, uint32_t tileHeight,
                         uint32_t mapStartChar);

    void layoutQuads() override;
    void setLabelText(const std::string& text) override;
    const std::string& getLabelText() const override { return text_; }

    uint32_t getMapStartChar() const { return mapStartChar_; }

private:
    std::string text_;
    uint32_t mapStartChar_ = 0;
};

}  // namespace engine
