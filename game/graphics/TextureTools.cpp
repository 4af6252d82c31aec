/*
 * Draws into off-screen canvases and turns the results into sprites. The two effects, blur and
 * inner glow, share one path: a first capture puts the picture on a cleared canvas, then two
 * passes of a generated program, one across and one up, carry it from canvas to canvas, and the
 * last canvas's texture becomes the sprite. Canvas creation and capturing go through the same two
 * helpers, so a refused size reaches the effects as a null canvas, which they check before drawing
 * anything.
 */
#include "game/graphics/TextureTools.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/graphics/GeneratedShaders.h"
#include "game/gui/ColorHelpers.h"

namespace game {

namespace {

// A canvas whose own sprite draws through the program, centred at `centre`.
void drawCanvasThrough(engine::RenderTexture* source, engine::GLProgram* program, engine::RenderTexture* target,
                       engine::Point centre) {
    source->getSprite()->setShaderProgram(program);
    // Over the cleared target this blend stores the program's output unchanged: source + (1 -
    // alpha) * 0. Program, blend and position stay set on the source canvas afterwards.
    source->getSprite()->setBlendFunc(engine::blendPremultiplied);
    source->setPosition(centre);
    captureNodes(target, {source}, true);
}

}  // namespace

void logGpuMemoryState(const char* title, bool toFile) {
    // The line is passed as an argument to "%s", so a percent sign in a title is printed and not
    // read as a format.
    const auto log = [toFile](const std::string& line) {
        if (toFile) {
            engine::logMessageToFile("%s", line.c_str());
        } else {
            engine::logMessage("%s", line.c_str());
        }
    };
    log(title);
    static constexpr struct {
        GLenum query;
        const char* name;
    } queries[] = {{0x9048, "GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX"},
                   {0x9049, "GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX"}};
    // Empties errors left by earlier GL calls; otherwise the check after the first query would
    // blame it for one of them and drop its line.
    while (glGetError() != GL_NO_ERROR) {
    }
    for (const auto& q : queries) {
        GLint kilobytes = -1;
        glGetIntegerv(q.query, &kilobytes);
        // Drivers without the queries raise an error: no line then.
        if (glGetError() == GL_NO_ERROR) {
            // The driver answers in kilobytes and the division rounds down: 1535 is reported as 1
            // MB.
            log(std::string(q.name) + ": " + std::to_string(kilobytes / 1024) + " MB");
        }
    }
}

bool savePicture(engine::Image& image, const std::string& path) {
    // The flag is read on each call, so a change affects only pictures saved after it.
    return image.savePng(path, engine::Image::PngEffort::Quick,
                         picturesFlushedLater ? engine::Image::FileFlush::Later : engine::Image::FileFlush::Now);
}

engine::RenderTexture* makeCanvas(int width, int height) {
    // Stays 0 if the query gives no answer; the upper limit is then not checked, only the lower
    // one.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width < 1 || height < 1 || (largest > 0 && (width > largest || height > largest))) {
        engine::logMessage("CANVAS SIZE REFUSED: %d x %d (LARGEST %d)", width, height, largest);
        return nullptr;
    }
    engine::RenderTexture* canvas = engine::RenderTexture::createWithSize(width, height);
    if (canvas == nullptr) {
        return nullptr;
    }
    canvas->setContentSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    return canvas;
}

void captureNodes(engine::RenderTexture* canvas, std::initializer_list<engine::Node*> nodes, bool clear) {
    if (clear) {
        canvas->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        canvas->beginCapture();
    }
    // Nodes are drawn in list order, later ones over earlier ones; null entries are skipped, and
    // the capture is still closed.
    for (engine::Node* node : nodes) {
        if (node != nullptr) {
            node->visit();
        }
    }
    canvas->endCapture();
}

engine::Sprite* renderBlurredSprite(engine::Sprite* sprite, int kernelSize, float strength, float sigma) {
    if (sprite == nullptr || sprite->getTexture() == nullptr) {
        return nullptr;
    }
    // A separate sprite on the same texture takes the position, anchor and blend set below, which
    // leaves the caller's sprite as it was.
    engine::Sprite* source = engine::Sprite::createFromTexture(sprite->getTexture());
    if (source == nullptr) {
        return nullptr;
    }
    const engine::Size size = source->getContentSize();
    // Fractions are cut off: a 100 x 60.5 picture gets a 120 x 80 canvas. Centring it there leaves
    // about 10 pixels on each side for the blur to spread into.
    const int width = static_cast<int>(size.width + 20.0f);
    const int height = static_cast<int>(size.height + 20.0f);
    engine::RenderTexture* placed = makeCanvas(width, height);
    engine::RenderTexture* across = makeCanvas(width, height);
    engine::RenderTexture* blurred = makeCanvas(width, height);
    // One program per pass, because the uniforms of both are set before either draws; a shared
    // program would run both passes with the later direction.
    engine::GLProgram* horizontal =
        buildGeneratedProgram(engine::positionTextureColorVertex, generatedBlurFragment, "blur");
    engine::GLProgram* vertical =
        buildGeneratedProgram(engine::positionTextureColorVertex, generatedBlurFragment, "blur");
    if (placed == nullptr || across == nullptr || blurred == nullptr || horizontal == nullptr || vertical == nullptr) {
        return nullptr;
    }
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Limits the taps to 1 through 49: 60 becomes 49, which reaches 24 texels to each side, and 0
    // becomes 1, the centre alone.
    const auto taps = static_cast<float>(std::clamp(kernelSize, 1, 49));
    horizontal->setUniform2f("resolution", w, h);
    horizontal->setUniform2f("direction", 1.0f, 0.0f);
    horizontal->setUniform1f("sigma", sigma);
    horizontal->setUniform1f("mSize", taps);
    horizontal->setUniform1f("OPACITY", 1.0f);
    vertical->setUniform2f("resolution", w, h);
    vertical->setUniform2f("direction", 0.0f, 1.0f);
    vertical->setUniform1f("sigma", sigma);
    vertical->setUniform1f("mSize", taps);
    // Strength goes into the second pass only, the first having opacity 1; given to both, 0.5
    // would come out as 0.25.
    vertical->setUniform1f("OPACITY", strength);

    const engine::Point centre(w / 2.0f, h / 2.0f);
    source->setAnchorPoint(engine::Point(0.5f, 0.5f));
    source->setPosition(centre);
    source->setBlendFunc(engine::blendPremultiplied);
    captureNodes(placed, {source}, true);
    // The square kernel is the product of its two axes: one pass each, each
    // reading its source between texels.
    placed->getTexture()->useLinearFiltering();
    across->getTexture()->useLinearFiltering();
    drawCanvasThrough(placed, horizontal, across, centre);
    drawCanvasThrough(across, vertical, blurred, centre);

    engine::Sprite* result = engine::Sprite::createFromTexture(blurred->getTexture());
    if (result == nullptr) {
        return nullptr;
    }
    result->setBlendFunc(engine::blendPremultiplied);
    // Keeps the sprite alive past the autorelease pool. The result of renderInnerGlow has no such
    // extra reference, so callers must treat the two differently.
    result->retain();
    return result;
}

engine::Sprite* renderInnerGlow(const std::vector<engine::Point>& points, engine::RgbColor color, float width,
                                float height) {
    // Canvas sides are whole pixels, 200.9 becoming 200, and the resolution uniforms below use
    // these cut values so that they match the real canvas.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    engine::RenderTexture* rim = makeCanvas(w, h);
    engine::RenderTexture* across = makeCanvas(w, h);
    engine::RenderTexture* glow = makeCanvas(w, h);
    engine::DrawNode* node = engine::DrawNode::create();
    engine::GLProgram* first =
        buildGeneratedProgram(engine::positionTextureColorVertex, generatedInnerGlowFragment, "inner glow");
    engine::GLProgram* second =
        buildGeneratedProgram(engine::positionTextureColorVertex, generatedInnerGlowFragment, "inner glow");
    if (rim == nullptr || across == nullptr || glow == nullptr || node == nullptr || first == nullptr ||
        second == nullptr) {
        return nullptr;
    }
    const float rimWidth = 21.7f;
    engine::logMessage("inner_glow_width: %f", static_cast<double>(rimWidth));
    node->setPosition(engine::Point(0.0f, 0.0f));
    // The fill is fully transparent, so only the border line leaves colour on the canvas. The node
    // sits at the origin, which makes the points canvas pixels as they stand.
    node->appendPolygon(points.data(), static_cast<uint32_t>(points.size()), engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f},
                        rimWidth, floatColor(color));
    captureNodes(rim, {node}, true);

    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    first->setUniform2f("resolution", fw, fh);
    first->setUniform2f("direction", 1.0f, 0.0f);
    // The two passes differ in direction and in this flag, which is set for the second one alone,
    // so their order cannot be swapped.
    first->setUniform1f("finalPass", 0.0f);
    second->setUniform2f("resolution", fw, fh);
    second->setUniform2f("direction", 0.0f, 1.0f);
    second->setUniform1f("finalPass", 1.0f);
    const engine::Point centre(fw / 2.0f, fh / 2.0f);
    drawCanvasThrough(rim, first, across, centre);
    drawCanvasThrough(across, second, glow, centre);

    engine::Sprite* result = engine::Sprite::createFromTexture(glow->getTexture());
    if (result != nullptr) {
        // Upright, as the rim was drawn.
        result->setVerticalFlip(true);
        result->setBlendFunc(engine::blendPremultiplied);
    }
    return result;
}

// Changes the caller's triangles: with margin 20 a corner (3, 4) becomes (13, 14) and stays so.
// Filling the same list a second time would move it on to (23, 24).
void fillTrianglesInto(engine::RenderTexture* target, int margin, std::vector<Triangle>& triangles,
                       engine::RgbColor color) {
    if (target == nullptr) {
        return;
    }
    const engine::RgbaColorF fill = floatColor(color);
    // Halved as a float, so an odd margin keeps its half pixel: 5 gives 2.5.
    const float shift = static_cast<float>(margin) / 2.0f;
    target->beginCapture();
    for (Triangle& triangle : triangles) {
        for (engine::Point& corner : triangle) {
            corner = corner + engine::Point(shift, shift);
        }
        engine::drawFilledPolygon(triangle.data(), 3, fill);
    }
    target->endCapture();
}

void copyTextureFlipped(engine::RenderTexture* source, engine::RenderTexture* target) {
    if (source == nullptr || target == nullptr) {
        return;
    }
    engine::Sprite* copy = engine::Sprite::createFromTexture(source->getTexture());
    if (copy == nullptr) {
        return;
    }
    // Anchored at the lower left and not scaled, so a source larger than the target is cut off at
    // the top and right.
    copy->setAnchorPoint(engine::Point(0.0f, 0.0f));
    copy->setPosition(engine::Point(0.0f, 0.0f));
    copy->setBlendFunc(engine::blendPremultiplied);
    copy->setOpacity(255);
    // Mirrors the picture within its own height, so it still covers the same area: in a
    // 64-pixel-high source the bottom row lands on row 63.
    copy->setVerticalFlip(true);
    captureNodes(target, {copy}, false);
}

}  // namespace game
