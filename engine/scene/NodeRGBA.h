#pragma once
// A node with a colour and an opacity that can cascade down the tree. Each
// node keeps its real values (set on it) and displayed values (real ones
// scaled by what a cascading parent passes down: value * parent / 255,
// truncated). A cascading node passes its displayed values on to its children
// that have colours; plain nodes in between break the chain. Setting a cascade
// flag recomputes nothing by itself.

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/RGBAProtocol.h"

namespace engine {

class NodeRGBA : public Node, public RGBAProtocol {
public:
    NodeRGBA() = default;

    static NodeRGBA* create();

    // Resets both opacities to 255, both colours to white and the cascade
    // flags to off.
    bool init() override;

    void setColor(const RgbColor& color) override;
    RgbColor getColor() const override;
    RgbColor getDisplayedColor() const override;
    uint8_t getDisplayedOpacity() const override;
    uint8_t getOpacity() const override;
    void setOpacity(uint8_t opacity) override;
    // Opacity never changes the colour here.
    void setOpacityModifiesColor(bool modifies) override;
    bool opacityModifiesColor() const override;
    bool cascadesColor() const override;
    void setCascadesColor(bool cascades) override;
    void updateDisplayedColor(const RgbColor& parentColor) override;
    bool cascadesOpacity() const override;
    void setCascadesOpacity(bool cascades) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

private:
    uint8_t displayedOpacity_ = 255;
    uint8_t realOpacity_ = 255;
    RgbColor displayedColor_ = colorWhite;
    RgbColor realColor_ = colorWhite;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;
};

}  // namespace engine
