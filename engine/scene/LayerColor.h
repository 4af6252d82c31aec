#pragma once
// A layer drawn as one rectangle of its colour and opacity over its content
// size (the window size unless given), blended with (GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA) by default. The vertex colours follow the layer's
// own colour and opacity setters only: values cascaded from a parent change
// the displayed values, not what is drawn. The fade transition darkens the
// screen with one.

#include "engine/base/Types.h"
#include "engine/render/BlendProtocol.h"
#include "engine/scene/LayerRGBA.h"

namespace engine {

class LayerColor : public LayerRGBA, public BlendProtocol {
public:
    LayerColor();

    // A layer of the colour over the window; null when it cannot be made.
    static LayerColor* create(const RgbaColor& color);
    static LayerColor* create(const RgbaColor& color, float width, float height);

    // Transparent black over the window.
    bool init() override;
    virtual bool initColor(const RgbaColor& color);
    virtual bool initColorSized(const RgbaColor& color, float width, float height);
    // Every vertex takes the displayed colour and opacity, as 0-1 floats.
    virtual void refreshVertexColors();

    // Moves the corner vertices whether or not the size changed.
    void setContentSize(const Size& size) override;
    void draw() override;
    void setColor(const RgbColor& color) override;
    void setOpacity(uint8_t opacity) override;

    void setBlendFunc(const BlendFunc& blend) override { blend_ = blend; }
    BlendFunc getBlendFunc() const override { return blend_; }

    // Corners (0,0), (w,0), (0,h), (w,h): one triangle strip.
    const float* squareVertices() const { return squareVertices_; }
    const float* squareColors() const { return squareColors_; }

private:
    float squareVertices_[8] = {};
    float squareColors_[16] = {};
    BlendFunc blend_;
};

}  // namespace engine
