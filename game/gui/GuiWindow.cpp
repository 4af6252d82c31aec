#include "game/gui/GuiWindow.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/FramePictures.h"
#include "game/gui/GuiDrawing.h"
#include "game/gui/HollowSprite.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonInnerBox.h"
#include "game/gui/TexturedLayer.h"
#include "game/shell/GameState.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// The glow's gaussian, sigma 6, and the sum of its 19 weights (-9 to 9):
// the fragment sources below start with it.
#define TESSARY_GLOW_GAUSSIAN \
    "varying vec2 v_texCoord;\n" \
    "uniform sampler2D U_Texture0;\n" \
    "float weight(float x)\n" \
    "{\n" \
    "    const float sigma = 6.0;\n" \
    "    return 0.39894 * exp(-0.5 * x * x / (sigma * sigma)) / sigma;\n" \
    "}\n" \
    "float weightsTotal()\n" \
    "{\n" \
    "    float total = 0.0;\n" \
    "    for (int i = -9; i <= 9; ++i) {\n" \
    "        total += weight(float(i));\n" \
    "    }\n" \
    "    return total;\n" \
    "}\n"

// The glow's one-pass gaussian: 19 x 19 taps, normalised by the square of
// the 19 weights' sum and dimmed to 0.4.
const char* const glowBlurSource = TESSARY_GLOW_GAUSSIAN R"(
uniform vec2 resolution;

void main()
{
    float total = weightsTotal();
    vec4 sum = vec4(0.0);
    for (int i = -9; i <= 9; ++i) {
        for (int j = -9; j <= 9; ++j) {
            sum += weight(float(i)) * weight(float(j)) *
                   texture2D(U_Texture0, v_texCoord + vec2(float(i), float(j)) / resolution);
        }
    }
    gl_FragColor = sum / (total * total) * 0.4;
}
)";

// The same gaussian along one axis (19 taps a pixel, `texelStep` apart),
// normalised by the weights' sum and dimmed by `dim`. Across with dim 1, then
// down with dim 0.4, it is the blur above in 38 taps a pixel instead of 361;
// the picture between the two passes is kept to 8 bits a channel, so the
// glow is the same within a level.
const char* const glowAxisBlurSource = TESSARY_GLOW_GAUSSIAN R"(
uniform vec2 texelStep;
uniform float dim;

void main()
{
    float total = weightsTotal();
    vec4 sum = vec4(0.0);
    for (int i = -9; i <= 9; ++i) {
        sum += weight(float(i)) * texture2D(U_Texture0, v_texCoord + float(i) * texelStep);
    }
    gl_FragColor = sum / total * dim;
}
)";

// Draws between begin and end into the cleared target; window coordinates
// keep their pixel positions in it.
void captureInto(engine::RenderTexture* target, const std::function<void()>& drawing) {
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    drawing();
    target->endCapture();
}

// A new sprite showing the texture upright (render targets keep their rows
// bottom up), anchor (0, 0) at (0, 0), premultiplied blending.
// Frames of at least this many points on each side have their outline and
// glow drawn round their empty middles (the pictures are read back once for
// it; a small frame's middle saves less than that costs).
constexpr float hollowFrameLeast = 96.0f;

// The empty middles of the cached glow pictures, by their cache key.
std::unordered_map<std::string, engine::Rect>& glowMiddles() {
    static std::unordered_map<std::string, engine::Rect> middles;
    return middles;
}

HollowSprite* uprightSprite(engine::Texture2D* texture, const engine::Rect& emptyMiddle = engine::Rect()) {
    HollowSprite* sprite = HollowSprite::createFromTexture(texture);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setVerticalFlip(true);
    sprite->setAnchorPoint(Point(0.0f, 0.0f));
    sprite->setPosition(Point(0.0f, 0.0f));
    sprite->setEmptyMiddle(emptyMiddle);
    sprite->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    return sprite;
}

// The middle a frame picture's sprite leaves out; none for a plain sprite.
engine::Rect emptyMiddleShown(const engine::Sprite* sprite) {
    const auto* hollow = dynamic_cast<const HollowSprite*>(sprite);
    return hollow != nullptr ? hollow->getEmptyMiddle() : engine::Rect();
}

// The glow's blur program, from the program cache; the caller owns the
// result, null when it does not build.
engine::GLProgram* glowBlurProgram() {
    auto* program = new engine::GLProgram();
    if (!program->initShared(engine::standardSources(engine::positionTextureColorVertex, glowBlurSource,
                                                     "glow vertex source", "glow blur source"))) {
        program->release();
        return nullptr;
    }
    return program;
}

// The one-axis blur's program, a pixel of a w x h picture apart along x
// (across) or y, dimmed by `dim`; the caller owns the result, null when it
// does not build.
engine::GLProgram* glowAxisBlurProgram(bool across, int width, int height, float dim) {
    auto* program = new engine::GLProgram();
    if (!program->initShared(engine::standardSources(engine::positionTextureColorVertex, glowAxisBlurSource,
                                                     "glow vertex source", "glow axis blur source"))) {
        program->release();
        return nullptr;
    }
    program->setUniform2f("texelStep", across ? 1.0f / static_cast<float>(width) : 0.0f,
                          across ? 0.0f : 1.0f / static_cast<float>(height));
    program->setUniform1f("dim", dim);
    return program;
}

// A program of "BlurGlow.vsh" and a polygon fragment file with the outline
// in "poly_x", "poly_y" (divided by the picture's size) and "poly_size". The
// shaders take at most maxWindowPolygonPoints points; longer outlines are cut.
// The caller owns the result; null when it does not build.
engine::GLProgram* polygonProgram(const char* fragmentFile, const std::vector<Point>& outline, float width,
                                  float height) {
    engine::GLProgram* program = buildEffectProgram(fragmentFile);
    if (program == nullptr) {
        return nullptr;
    }
    const int count = std::min(static_cast<int>(outline.size()), maxWindowPolygonPoints);
    std::vector<float> xs(static_cast<std::size_t>(maxWindowPolygonPoints), 0.0f);
    std::vector<float> ys(static_cast<std::size_t>(maxWindowPolygonPoints), 0.0f);
    for (int i = 0; i < count; ++i) {
        xs[static_cast<std::size_t>(i)] = outline[static_cast<std::size_t>(i)].x / width;
        ys[static_cast<std::size_t>(i)] = outline[static_cast<std::size_t>(i)].y / height;
    }
    program->setUniform1fv("poly_x", xs.data(), maxWindowPolygonPoints);
    program->setUniform1fv("poly_y", ys.data(), maxWindowPolygonPoints);
    program->setUniform1i("poly_size", count);
    return program;
}

// The frame outline: the polygon's convex corners rounded by shrinking and
// regrowing it at double scale, back at the polygon's place (margin added).
std::vector<Point> frameOutline(const Point* points, int count) {
    const Point c = polygonCentroid(points, count);
    std::vector<Point> doubled = scalePolygon(points, count, 2.0f, c);
    std::vector<Point> shrunk = offsetPolygon(doubled.data(), static_cast<int>(doubled.size()), -16.0f, false);
    std::vector<Point> regrown = offsetPolygon(shrunk.data(), static_cast<int>(shrunk.size()), 16.0f, true);
    if (regrown.size() < 3) {
        // Too small to round: the polygon itself is the frame.
        logMessage("GUIWINDOW OUTLINE NOT ROUNDED: %d POINTS", count);
        return std::vector<Point>(points, points + count);
    }
    const Point c2 = polygonCentroid(regrown.data(), static_cast<int>(regrown.size()));
    std::vector<Point> outline = scalePolygon(regrown.data(), static_cast<int>(regrown.size()), 0.5f, c2);
    const Point shift(windowFrameMargin - c2.x * 0.5f, windowFrameMargin - c2.y * 0.5f);
    for (Point& p : outline) {
        p = p + shift;
    }
    return outline;
}

void fillOutline(const std::vector<Point>& outline, const engine::RgbColor& fill) {
    // Premultiplied, so the target holds what the body's gradient expects.
    const float alpha = 0.2f;
    const engine::RgbaColorF colour{fill.r / 255.0f * alpha, fill.g / 255.0f * alpha, fill.b / 255.0f * alpha, alpha};
    engine::setBlendFunction(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const std::vector<DoubleTriangle> triangles = triangulateOutline(outline);
    if (triangles.empty()) {
        engine::drawFilledPolygon(outline.data(), static_cast<unsigned int>(outline.size()), colour);
        return;
    }
    for (const DoubleTriangle& triangle : triangles) {
        Point corners[3];
        for (std::size_t i = 0; i < 3; ++i) {
            corners[i] = Point(static_cast<float>(triangle[i].x), static_cast<float>(triangle[i].y));
        }
        engine::drawFilledPolygon(corners, 3, colour);
    }
}

// The decor strokes, kept inside the frame outline; null without lines.
engine::Sprite* renderDecorLines(const NextWindowStyle& style, const std::vector<Point>& outline, int width,
                                 int height) {
    if (style.decorLines.empty()) {
        return nullptr;
    }
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
    hslFromColor(engine::RgbColor{101, 210, 208}, hue, saturation, lightness);
    const engine::RgbColor lineColour = colorFromHsl(hue, saturation, static_cast<int>(static_cast<float>(lightness) * 0.7f));

    engine::DrawNode* strokes = engine::DrawNode::create();
    engine::RenderTexture* strokeTarget = engine::RenderTexture::createWithSize(width, height);
    engine::RenderTexture* keptTarget = engine::RenderTexture::createWithSize(width, height);
    if (strokes == nullptr || strokeTarget == nullptr || keptTarget == nullptr) {
        return nullptr;
    }
    strokes->installAntialiasProgram();
    strokes->setAnchorPoint(Point(0.0f, 0.0f));
    strokes->setPosition(Point(0.0f, 0.0f));
    const Point margin(windowFrameMargin, windowFrameMargin);
    for (const WindowDecorLine& line : style.decorLines) {
        const Point a = line.start + margin;
        const Point b = line.end + margin;
        if (line.kind == 0) {
            const std::vector<Point> path = decorLinePath(outline, a, b);
            for (std::size_t i = 1; i < path.size(); ++i) {
                strokes->appendSegment(path[i - 1], path[i], style.lineWidth, floatColor(lineColour, 1.0f));
            }
        } else {
            strokes->appendSegment(a, b, style.lineWidth, floatColor(lineColour, 1.0f));
        }
    }

    engine::GLProgram* program = polygonProgram("PixInPolygon_guiwindow_decor.fsh", outline, static_cast<float>(width),
                                                static_cast<float>(height));
    if (program != nullptr) {
        strokeTarget->getSprite()->setShaderProgram(program);
        program->release();
    }
    captureInto(strokeTarget, [strokes] { strokes->visit(); });
    engine::Sprite* shown = strokeTarget->getSprite();
    shown->setPosition(Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
    captureInto(keptTarget, [shown] { shown->visit(); });
    return uprightSprite(keptTarget->getTexture());
}

// The outline stroke, decor lines, decor dots and cross markers.
engine::RenderTexture* renderOutlineLayer(const NextWindowStyle& style, const std::vector<Point>& outline,
                                          engine::Sprite* lines, const engine::RgbColor& colour, int width,
                                          int height) {
    engine::RenderTexture* target = engine::RenderTexture::createWithSize(width, height);
    engine::DrawNode* stroke = engine::DrawNode::create();
    if (target == nullptr || stroke == nullptr) {
        return nullptr;
    }
    stroke->installAntialiasProgram();
    stroke->setAnchorPoint(Point(0.0f, 0.0f));
    stroke->setPosition(Point(0.0f, 0.0f));
    stroke->appendPolygon(outline.data(), static_cast<uint32_t>(outline.size()), engine::RgbaColorF{0, 0, 0, 0}, 1.5f,
                          floatColor(colour, 1.0f));
    if (style.decorPointRadius > 0.0f) {
        for (const Point& q : style.decorPoints) {
            stroke->appendDot(q + Point(windowFrameMargin, windowFrameMargin), style.decorPointRadius,
                              floatColor(colour, 1.0f));
        }
    }

    std::vector<engine::Sprite*> crosses;
    if (!style.crossPositions.empty()) {
        engine::Sprite* cross = engine::Sprite::createFromFile("wnd_decor_cross.png");
        engine::Sprite* tiny = engine::Sprite::createFromFile("wnd_decor_cross_tiny.png");
        if (cross != nullptr) {
            cross->setColor(InterfaceColors::cyan);
            cross->setAnchorPoint(Point(0.5f, 0.5f));
            cross->useGlowProgram();
            cross->setOpacity(255);
        }
        if (tiny != nullptr) {
            tiny->setColor(InterfaceColors::cyan);
            tiny->setAnchorPoint(Point(0.5f, 0.5f));
            tiny->setOpacity(100);
        }
        const std::size_t count = std::min(style.crossPositions.size(), style.crossKinds.size());
        for (std::size_t i = 0; i < count; ++i) {
            engine::Sprite* marker = style.crossKinds[i] == 0 ? cross : (style.crossKinds[i] == 1 ? tiny : nullptr);
            crosses.push_back(marker);
        }
    }

    captureInto(target, [&] {
        if (lines != nullptr) {
            lines->visit();
        }
        stroke->visit();
        for (std::size_t i = 0; i < crosses.size(); ++i) {
            if (crosses[i] != nullptr) {
                crosses[i]->setPosition(style.crossPositions[i]);
                crosses[i]->visit();
            }
        }
    });
    return target;
}

// Glows are keyed by everything that shapes them.
std::string glowKey(const std::vector<Point>& points, int width, int height, const engine::RgbColor& colour) {
    std::size_t hash = std::hash<int>{}(width)*31u + std::hash<int>{}(height);
    hash = hash * 31u + (static_cast<std::size_t>(colour.r) << 16 | static_cast<std::size_t>(colour.g) << 8 | colour.b);
    for (const Point& p : points) {
        hash = hash * 1000003u ^ std::hash<float>{}(p.x);
        hash = hash * 1000003u ^ std::hash<float>{}(p.y);
    }
    char key[96];
    std::snprintf(key, sizeof key, "guiwindow_glow:%dx%d:%zu:%zx", width, height, points.size(), hash);
    return key;
}

bool isPlainImageName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

NextWindowStyle& NextWindowStyle::instance() {
    static NextWindowStyle style;
    return style;
}

std::vector<Point> makeRectPolygon(float width, float height) {
    return {Point(0.0f, 0.0f), Point(0.0f, height), Point(width, height), Point(width, 0.0f)};
}

void setNextWindowDecorLines(const std::vector<WindowDecorLine>& lines) {
    NextWindowStyle::instance().decorLines = lines;
}

void setNextWindowDecor(const std::vector<WindowDecorLine>& lines, const engine::RgbColor& colour) {
    NextWindowStyle& style = NextWindowStyle::instance();
    style.decorColor = colour;
    style.decorOn = true;
    setNextWindowDecorLines(lines);
    style.lineWidth = 5.0f;
}

void resetNextWindowStyle() {
    NextWindowStyle& style = NextWindowStyle::instance();
    style.decorLines.clear();
    style.decorPoints.clear();
    style.crossPositions.clear();
    style.crossKinds.clear();
    style.decorOn = false;
    style.gradientPosition = Point(0.0f, 0.001f);
    style.gradientRadius = 150.0f;
    style.decorPointRadius = -1.0f;
}

std::vector<Point> decorLinePath(const std::vector<Point>& outline, const Point& a, const Point& b) {
    // Walking order: the last point first, then the others backwards.
    std::vector<Point> walk;
    if (!outline.empty()) {
        walk.push_back(outline.back());
        walk.insert(walk.end(), outline.begin(), outline.end() - 1);
        std::reverse(walk.begin(), walk.end());
    }
    const auto nearest = [&walk](const Point& target) {
        int best = -1;
        float bestDistance = 0.0f;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            const float dx = walk[i].x - target.x;
            const float dy = walk[i].y - target.y;
            const float distance = dx * dx + dy * dy;
            if (best < 0 || distance < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = distance;
            }
        }
        return best;
    };
    const int start = nearest(a);
    const int end = nearest(b);
    const int last = static_cast<int>(walk.size()) - 1;

    std::vector<Point> path{a};
    if (start >= 0 && end >= 0) {
        const int stop = std::max(start, end) == last ? end - 1 : end;
        for (int i = start; i <= stop; ++i) {
            path.push_back(walk[static_cast<std::size_t>(i)]);
        }
    }
    path.push_back(b);
    logMessage("i_start: %d   i_end: %d    NUM_OF_DECOR_POINTS: %d", start, end, static_cast<int>(path.size()));
    return path;
}

namespace {

// The outline the glow grows from, stroked into the cleared target; false
// when the stroke node cannot be made.
bool strokeGlowOutline(engine::RenderTexture* line, const std::vector<Point>& points, const engine::RgbColor& colour) {
    engine::DrawNode* stroke = engine::DrawNode::create();
    if (stroke == nullptr) {
        return false;
    }
    stroke->installAntialiasProgram();
    stroke->setAnchorPoint(Point(0.0f, 0.0f));
    stroke->setPosition(Point(0.0f, 0.0f));
    stroke->appendPolygon(points.data(), static_cast<uint32_t>(points.size()), engine::RgbaColorF{0, 0, 0, 0}, 5.0f,
                          floatColor(colour, 1.0f));
    captureInto(line, [stroke] { stroke->visit(); });
    return true;
}

// The sprite draws its picture blurred into a glow (a w x h picture).
void useGlowBlur(engine::Sprite* sprite, int width, int height) {
    engine::GLProgram* blur = glowBlurProgram();
    if (blur != nullptr) {
        blur->setUniform2f("resolution", static_cast<float>(width), static_cast<float>(height));
        sprite->setShaderProgram(blur);
        blur->release();
    }
}

// The sprite draws only what lies outside the outline (in a w x h picture).
void useOutsideMask(engine::Sprite* sprite, const std::vector<Point>& points, int width, int height) {
    engine::GLProgram* outside =
        polygonProgram("PixInPolygon_guiwindow.fsh", points, static_cast<float>(width), static_cast<float>(height));
    if (outside != nullptr) {
        sprite->setShaderProgram(outside);
        outside->release();
    }
}

// Draws into the cleared target, only outside `inside` (in the target's
// pixels; all of it when that is empty).
void captureAround(engine::RenderTexture* target, const engine::Rect& inside, int width, int height,
                   const std::function<void()>& drawing) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    captureInto(target,
                [&] { drawInBoxes(boxesAround(inside, w, h), engine::Size(w, h), drawing, BoxEdges::Nearest); });
}

// The glow's blur in two passes: the picture blurred across into `across`,
// that blurred down into `down` (each drawn upright, as the one-pass blur
// draws); `down` is left empty inside `skipped`, `across` 10 pixels further
// in (the down pass reads 9 above and below). false when a program or sprite
// cannot be made.
bool blurByAxis(engine::Sprite* picture, engine::RenderTexture* across, engine::RenderTexture* down, int width,
                int height, const engine::Rect& skipped) {
    engine::GLProgram* first = glowAxisBlurProgram(true, width, height, 1.0f);
    if (first == nullptr) {
        return false;
    }
    picture->setShaderProgram(first);
    first->release();
    const bool deep = skipped.size.width > 20.0f && skipped.size.height > 20.0f;
    const engine::Rect acrossSkipped = deep ? engine::Rect(skipped.getMinX() + 10.0f, skipped.getMinY() + 10.0f,
                                                           skipped.size.width - 20.0f, skipped.size.height - 20.0f)
                                            : engine::Rect();
    captureAround(across, acrossSkipped, width, height, [picture] { picture->visit(); });
    engine::Sprite* acrossPicture = uprightSprite(across->getTexture());
    engine::GLProgram* second = glowAxisBlurProgram(false, width, height, 0.4f);
    if (acrossPicture == nullptr || second == nullptr) {
        if (second != nullptr) {
            second->release();
        }
        return false;
    }
    acrossPicture->setShaderProgram(second);
    second->release();
    captureAround(down, skipped, width, height, [acrossPicture] { acrossPicture->visit(); });
    return true;
}

// The old order: the stroked outline copied into a target of its own, blurred
// from there into a third and masked into a fourth.
engine::Sprite* renderWindowGlowInFourTargets(const std::vector<Point>& points, int width, int height,
                                              const engine::RgbColor& colour, const std::string& key) {
    engine::RenderTexture* line = engine::RenderTexture::createWithSize(width, height);
    engine::RenderTexture* unblurred = engine::RenderTexture::createWithSize(width, height);
    engine::RenderTexture* blurred = engine::RenderTexture::createWithSize(width, height);
    engine::RenderTexture* kept = engine::RenderTexture::createWithSize(width, height);
    if (line == nullptr || unblurred == nullptr || blurred == nullptr || kept == nullptr ||
        !strokeGlowOutline(line, points, colour)) {
        return nullptr;
    }

    useGlowBlur(unblurred->getSprite(), width, height);
    engine::Sprite* copy = uprightSprite(line->getTexture());
    if (copy == nullptr) {
        return nullptr;
    }
    captureInto(unblurred, [copy] { copy->visit(); });

    useOutsideMask(blurred->getSprite(), points, width, height);
    const Point centre(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    engine::Sprite* unblurredSprite = unblurred->getSprite();
    unblurredSprite->setPosition(centre);
    captureInto(blurred, [unblurredSprite] { unblurredSprite->visit(); });
    engine::Sprite* blurredSprite = blurred->getSprite();
    blurredSprite->setPosition(centre);
    captureInto(kept, [blurredSprite] { blurredSprite->visit(); });

    engine::TextureCache::instance()->textures()->setObjectForKey(kept->getTexture(), key);
    return uprightSprite(kept->getTexture());
}

}  // namespace

engine::Sprite* renderWindowGlow(const std::vector<Point>& points, const engine::Size& size,
                                 const engine::RgbColor& colour) {
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const std::string key = glowKey(points, width, height, colour);
    engine::TextureCache* cache = engine::TextureCache::instance();
    if (engine::Texture2D* cached = cache->textureForKey(key)) {
        const auto middle = glowMiddles().find(key);
        return uprightSprite(cached, middle != glowMiddles().end() ? middle->second : engine::Rect());
    }
    if (!windowGlowInTwoTargets) {
        return renderWindowGlowInFourTargets(points, width, height, colour, key);
    }

    // The stroked outline is blurred straight from its own picture; once
    // the blur has read it, its target takes the masked result.
    engine::RenderTexture* line = engine::RenderTexture::createWithSize(width, height);
    engine::RenderTexture* blurred = engine::RenderTexture::createWithSize(width, height);
    if (line == nullptr || blurred == nullptr || !strokeGlowOutline(line, points, colour)) {
        return nullptr;
    }

    engine::Sprite* outlinePicture = uprightSprite(line->getTexture());
    if (outlinePicture == nullptr) {
        return nullptr;
    }
    // The mask empties the inside of the outline: the passes leave out a box
    // of it (two pixels in from the outline).
    const engine::Rect inside = windowGlowBlurredByAxis && windowGlowSkipsInside
                                    ? innerBoxOfOutline(points, static_cast<float>(height), 2.0f)
                                    : engine::Rect();
    if (windowGlowBlurredByAxis) {
        // Across into the second target, then down back into the first (the
        // outline is no longer needed): the blurred picture stands in the
        // first, the second takes the masked result.
        if (!blurByAxis(outlinePicture, blurred, line, width, height, inside)) {
            return nullptr;
        }
        std::swap(line, blurred);
    } else {
        useGlowBlur(outlinePicture, width, height);
        captureInto(blurred, [outlinePicture] { outlinePicture->visit(); });
    }

    useOutsideMask(blurred->getSprite(), points, width, height);
    engine::Sprite* blurredSprite = blurred->getSprite();
    blurredSprite->setPosition(Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
    engine::RenderTexture* kept = line;
    captureAround(kept, inside, width, height, [blurredSprite] { blurredSprite->visit(); });

    cache->textures()->setObjectForKey(kept->getTexture(), key);
    // The glow lies outside the outline: inside, the picture is empty.
    const float least = hollowFrameLeast + 100.0f;
    const engine::Rect middle = static_cast<float>(width) >= least && static_cast<float>(height) >= least
                                    ? emptyMiddleOf(*kept, least / 4.0f)
                                    : engine::Rect();
    glowMiddles()[key] = middle;
    return uprightSprite(kept->getTexture(), middle);
}

GuiWindow::GuiWindow() {
    setPostProcessBypass(true);
}

GuiWindow* GuiWindow::create(Point* points, int count, float unused, const engine::RgbColor& outline,
                             const engine::RgbColor& fill, const std::string& name) {
    auto* window = new GuiWindow();
    const bool built = window->init() && window->initWithPolygon(unused, points, count, outline, fill, name);
    resetNextWindowStyle();
    NextWindowStyle::instance().hudImageName.clear();
    if (!built) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

GuiWindow* GuiWindow::createWithSize(int, int, int, int, const engine::RgbColor& outline, const engine::RgbColor& fill,
                                     float, int32_t, float width, float height, const std::string&) {
    auto* window = new GuiWindow();
    const bool built = window->init() && window->initWithSize(width, height, outline, fill);
    resetNextWindowStyle();
    NextWindowStyle::instance().hudImageName.clear();
    if (!built) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

void GuiWindow::visit() {
    if (isVisible()) {
        for (engine::Node* up = getParent(); up != nullptr; up = up->getParent()) {
            if (auto* layer = dynamic_cast<TexturedLayer*>(up)) {
                layer->drawBackdropUnder(this);
                break;
            }
        }
    }
    engine::NodeRGBA::visit();
}

bool GuiWindow::initWithSize(float width, float height, const engine::RgbColor& outline, const engine::RgbColor& fill) {
    std::vector<Point> rectangle = makeRectPolygon(width, std::max(height, 25.0f));
    return initWithPolygon(1.0f, rectangle.data(), static_cast<int>(rectangle.size()), outline, fill, "");
}

bool GuiWindow::initWithPolygon(float, Point* points, int count, const engine::RgbColor& outlineColour,
                                const engine::RgbColor& fill, const std::string&) {
    if (points == nullptr || count < 3) {
        logMessage("GUIWINDOW NEEDS AT LEAST 3 POINTS, GOT %d", count);
        return false;
    }
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (int i = 0; i < count; ++i) {
        maxX = std::max(maxX, points[i].x);
        maxY = std::max(maxY, points[i].y);
        points[i] = points[i] + Point(windowFrameMargin, windowFrameMargin);
    }
    setContentSize(engine::Size(maxX + 2.0f * windowFrameMargin, maxY + 2.0f * windowFrameMargin));

    NextWindowStyle& style = NextWindowStyle::instance();
    // A frame written to the HUD folder draws its own pictures.
    const std::string keptKey = framePicturesKept && style.hudImageName.empty()
                                    ? framePictureKey(std::vector<Point>(points, points + count), outlineColour, fill,
                                                      style)
                                    : std::string();
    if (!keptKey.empty()) {
        if (const std::optional<FramePicture> kept = keptFramePicture(keptKey)) {
            style.decorOn = false;
            body_ = engine::Sprite::createFromTexture(kept->body);
            if (body_ != nullptr) {
                body_->setVerticalFlip(true);
            }
            glow_ = uprightSprite(kept->glow, kept->glowMiddle);
            outline_ = uprightSprite(kept->outline, kept->outlineMiddle);
            return addFrameSprites();
        }
    }

    const std::vector<Point> outline = frameOutline(points, count);
    const int width = static_cast<int>(static_cast<float>(static_cast<int>(maxX)) + 2.0f * windowFrameMargin);
    const int height = static_cast<int>(static_cast<float>(static_cast<int>(maxY)) + 2.0f * windowFrameMargin);

    engine::RenderTexture* fillTarget = engine::RenderTexture::createWithSize(width, height);
    if (fillTarget == nullptr) {
        return false;
    }
    captureInto(fillTarget, [&] { fillOutline(outline, fill); });

    engine::Sprite* lines = renderDecorLines(style, outline, width, height);
    style.decorOn = false;
    engine::RenderTexture* outlineTarget = renderOutlineLayer(style, outline, lines, outlineColour, width, height);
    if (outlineTarget == nullptr) {
        return false;
    }

    const bool buttonMode = static_cast<int>(maxY) < 50;
    body_ = renderGradientSprite(engine::RgbaColor{fill.r, fill.g, fill.b, 185}, Point(0.0f, 0.001f), buttonMode,
                                 fillTarget->getSprite());
    std::vector<Point> glowPoints = outline;
    for (Point& p : glowPoints) {
        p = p + Point(50.0f, 50.0f);
    }
    const engine::Size contentSize = getContentSize();
    glow_ = renderWindowGlow(glowPoints, engine::Size(contentSize.width + 100.0f, contentSize.height + 100.0f),
                             outlineColour);
    const bool large = static_cast<float>(width) >= hollowFrameLeast && static_cast<float>(height) >= hollowFrameLeast;
    outline_ = uprightSprite(outlineTarget->getTexture(),
                             large ? emptyMiddleOf(*outlineTarget, hollowFrameLeast / 4.0f) : engine::Rect());
    if (!addFrameSprites()) {
        return false;
    }
    if (!keptKey.empty()) {
        keepFramePicture(keptKey, FramePicture{body_->getTexture(), outline_->getTexture(), glow_->getTexture(),
                                               emptyMiddleShown(outline_), emptyMiddleShown(glow_)});
    }

    if (!style.hudImageName.empty()) {
        if (!isPlainImageName(style.hudImageName)) {
            logMessage("GUIWINDOW HUD IMAGE NAME REFUSED: %s", style.hudImageName.c_str());
        } else if (engine::Image* image = outlineTarget->readBackImage(true)) {
            const std::string path = GameState::instance().searchPath + "/HUD/" + style.hudImageName + "_OUTLINE.png";
            logMessage("GUIWINDOW PATH: %s", path.c_str());
            image->writeToFile(path);
            image->release();
        }
    }
    return true;
}

bool GuiWindow::addFrameSprites() {
    if (body_ == nullptr || glow_ == nullptr || outline_ == nullptr) {
        logMessage("GUIWINDOW FRAME COULD NOT BE RENDERED");
        body_ = glow_ = outline_ = nullptr;
        return false;
    }

    body_->setAnchorPoint(Point(0.0f, 0.0f));
    body_->setPosition(Point(0.0f, 0.0f));
    body_->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    addChildWithZ(body_, 0);

    glow_->getTexture()->useNearestFiltering();
    glow_->setAnchorPoint(Point(0.0f, 0.0f));
    glow_->setPosition(Point(-50.0f, -50.0f));
    glow_->setScale(1.0f);
    glow_->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});
    addChildWithZ(glow_, 0);

    outline_->getTexture()->useNearestFiltering();
    outline_->setScale(1.0f);
    outline_->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    addChildWithZ(outline_, 0);
    return true;
}

bool GuiWindow::loadHudImages(const std::string& name) {
    if (!isPlainImageName(name)) {
        logMessage("GUIWINDOW HUD IMAGE NAME REFUSED: %s", name.c_str());
        return false;
    }
    const std::string base = GameState::instance().searchPath + "/HUD/" + name;
    if (!engine::FileUtils::instance()->isFileExist(base + "_OUTLINE.png")) {
        return false;
    }
    engine::Sprite* outline = engine::Sprite::createFromFile(base + "_OUTLINE.png");
    engine::Sprite* gradient = engine::Sprite::createFromFile(base + "_GRADIENT.png");
    engine::Sprite* glow = engine::Sprite::createFromFile(base + "_GLOW.png");
    if (outline == nullptr) {
        return false;
    }
    const engine::Size size = outline->getContentSize();
    setContentSize(size);
    outline->setAnchorPoint(Point(0.0f, 0.0f));
    outline->setPosition(Point(0.0f, 0.0f));
    addChildWithZ(outline, 2);
    outline_ = outline;
    const Point centre(size.width / 2.0f, size.height / 2.0f);
    if (gradient != nullptr && size.height > 40.0f) {
        gradient->setAnchorPoint(Point(0.5f, 0.5f));
        gradient->setPosition(centre);
        addChildWithZ(gradient, 0);
        body_ = gradient;
    }
    if (glow != nullptr) {
        glow->setAnchorPoint(Point(0.5f, 0.5f));
        glow->setPosition(centre);
        addChildWithZ(glow, 1);
        glow_ = glow;
    }
    return true;
}

}  // namespace game
