#pragma once
// Anything drawn from one texture with a blend pair. Setting a texture lets
// the owner pick the blend that fits the texture's premultiplied alpha.

#include "engine/render/BlendProtocol.h"

namespace engine {

class Texture2D;

class TextureProtocol : public BlendProtocol {
public:
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

}  // namespace engine
