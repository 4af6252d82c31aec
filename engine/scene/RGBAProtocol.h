#pragma once
// The colour and opacity interface of anything drawn with a tint: coloured
// nodes, sprites, labels, layers. Each keeps a real value (set on it) and a
// displayed value (the real one combined with what a cascading parent passes
// down). Fade and tint actions drive these operations on any node that has
// them and leave other nodes alone.

#include <cstdint>

#include "engine/base/Types.h"

namespace engine {

class RGBAProtocol {
public:
    virtual ~RGBAProtocol() = default;

    virtual void setColor(const RgbColor& color) = 0;
    virtual RgbColor getColor() const = 0;
    virtual RgbColor getDisplayedColor() const = 0;
    virtual uint8_t getDisplayedOpacity() const = 0;
    virtual uint8_t getOpacity() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual void setOpacityModifiesColor(bool modifies) = 0;
    virtual bool opacityModifiesColor() const = 0;
    virtual bool cascadesColor() const = 0;
    virtual void setCascadesColor(bool cascades) = 0;
    virtual void updateDisplayedColor(const RgbColor& parentColor) = 0;
    virtual bool cascadesOpacity() const = 0;
    virtual void setCascadesOpacity(bool cascades) = 0;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;
};

}  // namespace engine
