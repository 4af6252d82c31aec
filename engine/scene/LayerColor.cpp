/*
 * Keeps a four-corner strip of positions and colours in step with the layer and hands both arrays
 * to the renderer in draw. Positions change in setContentSize and colours in refreshVertexColors,
 * so draw itself computes nothing. Both create functions and init end in initColorSized, which
 * sets the starting state.
 */
#include "engine/scene/LayerColor.h"

#include <GL/glew.h>

#include "engine/render/ColorStripDraw.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor::LayerColor() {
    blend_ = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
}

LayerColor* LayerColor::create(const RgbaColor& color) {
    auto* layer = new LayerColor();
    if (layer->initColor(color)) {
        return autoreleased(layer);
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const RgbaColor& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initColorSized(color, width, height)) {
        return autoreleased(layer);
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    const Size& size = Director::instance()->getWinSize();
    return initColorSized(RgbaColor{0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::initColor(const RgbaColor& color) {
    const Size& size = Director::instance()->getWinSize();
    initColorSized(color, size.width, size.height);
    return true;
}

bool LayerColor::initColorSized(const RgbaColor& color, float width, float height) {
    // Layer::init is called directly, not LayerRGBA::init, so the white default is not applied and
    // the cascade flags are untouched. It also sets the window size, which already moves the
    // corners.
    Layer::init();
    blend_ = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    storeColorAndOpacity(RgbColor{color.r, color.g, color.b}, color.a);
    // Must come before setContentSize below, which writes only entries 2 to 7; the first corner
    // stays at the zeros set here.
    for (float& coordinate : squareVertices_) {
        coordinate = 0.0f;
    }
    refreshVertexColors();
    setContentSize(Size(width, height));
    if (ShaderCache* shaders = ShaderCache::instance()) {
        setShaderProgram(shaders->programByName("ShaderPositionColor"));
    }
    return true;
}

// Copies one colour to all four corners. For example, red 255 with opacity 51 gives 1.0 and 0.2;
// the colour is not multiplied by the opacity, which suits the GL_SRC_ALPHA blending set at
// initialisation.
void LayerColor::refreshVertexColors() {
    const RgbColor color = getDisplayedColor();
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    for (int vertex = 0; vertex < 4; ++vertex) {
        squareColors_[vertex * 4 + 0] = static_cast<float>(color.r) / 255.0f;
        squareColors_[vertex * 4 + 1] = static_cast<float>(color.g) / 255.0f;
        squareColors_[vertex * 4 + 2] = static_cast<float>(color.b) / 255.0f;
        squareColors_[vertex * 4 + 3] = opacity;
    }
}

// A size of 200 by 100 gives the corners (0,0), (200,0), (0,100) and (200,100), in x, y pairs.
void LayerColor::setContentSize(const Size& size) {
    squareVertices_[2] = size.width;
    squareVertices_[3] = 0.0f;
    squareVertices_[4] = 0.0f;
    squareVertices_[5] = size.height;
    squareVertices_[6] = size.width;
    squareVertices_[7] = size.height;
    LayerRGBA::setContentSize(size);
}

void LayerColor::draw() {
    auto* program = static_cast<GLProgram*>(getShaderProgram());
    if (program == nullptr) {
        return;
    }
    // The program has to be current before its uniforms are uploaded, since OpenGL sets uniforms
    // on the program in use.
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms();
    enableVertexAttributes(VertexAttribFlagPosition | VertexAttribFlagColor);
    setBlendFunction(blend_.src, blend_.dst);
    drawColorStrip(squareVertices_, squareColors_, 4);
}

void LayerColor::setColor(const RgbColor& color) {
    // The base setter runs first because the refresh reads the displayed colour it stores.
    LayerRGBA::setColor(color);
    refreshVertexColors();
}

void LayerColor::setOpacity(uint8_t opacity) {
    LayerRGBA::setOpacity(opacity);
    refreshVertexColors();
}

}  // namespace engine
