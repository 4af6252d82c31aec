#pragma once
// Anything drawn with its own blend pair: sprites, batch nodes, atlas nodes.
// The pair goes to setBlendFunction at draw time; (GL_ONE, GL_ZERO) turns
// blending off.

#include "engine/base/Types.h"

namespace engine {

class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;

    virtual void setBlendFunc(const BlendFunc& blend) = 0;
    virtual BlendFunc getBlendFunc() const = 0;
};

}  // namespace engine
