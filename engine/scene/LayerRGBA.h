#pragma once
// A layer with a colour and an opacity, following the same real/displayed
// values and cascade rules as NodeRGBA.

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RGBAProtocol.h"

namespace engine {

class LayerRGBA : public Layer, public RGBAProtocol {
public:
    LayerRGBA() = default;

    static LayerRGBA* create();

    // The layer's set-up, then opaque white without cascading.
    bool init() override;

    void setColor(const RgbColor& color) override;
    RgbColor getColor() const override { return realColor_; }
    RgbColor getDisplayedColor() const override { return displayedColor_; }
    uint8_t getDisplayedOpacity() const override { return displayedOpacity_; }
    uint8_t getOpacity() const override { return realOpacity_; }
    void setOpacity(uint8_t opacity) override;
    // Opacity never changes the colour here.
    void setOpacityModifiesColor(bool) override {}
    bool opacityModifiesColor() const override { return false; }
    bool cascadesColor() const override { return cascadeColor_; }
    void setCascadesColor(bool cascades) override { cascadeColor_ = cascades; }
    void updateDisplayedColor(const RgbColor& parentColor) override;
    bool cascadesOpacity() const override { return cascadeOpacity_; }
    void setCascadesOpacity(bool cascades) override { cascadeOpacity_ = cascades; }
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

protected:
    // Sets real and displayed values without cascading (LayerColor's set-up).
    void storeColorAndOpacity(const RgbColor& color, uint8_t opacity);

private:
    uint8_t displayedOpacity_ = 255;
    uint8_t realOpacity_ = 255;
    RgbColor displayedColor_ = colorWhite;
    RgbColor realColor_ = colorWhite;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;
};

}  // namespace engine
