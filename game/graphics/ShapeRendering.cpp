/*
 * Turns an outline into a finished hull sprite through a chain of off-screen canvases.
 * renderShapeToTexture fills the outline's triangles on one canvas, copies that fill to a second,
 * draws the layers the unit calls for over it, then masks the result with the first canvas and
 * puts a border on the final one. The helpers before it prepare a hex pattern, a layer or a sprite
 * for one of these steps. Shape and canvas coordinates differ by `margin`, so it matters which of
 * the two a helper expects. The sprite handed back carries a reference that the receiver has to
 * release.
 */
#include "game/graphics/ShapeRendering.h"

#include <GL/glew.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/graphics/HexCellPlan.h"
#include "game/graphics/HexPattern.h"
#include "game/graphics/ShipDrawing.h"
#include "game/graphics/TextureTools.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/PolygonTools.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

// Source plus destination, neither scaled, so a layer brightens what lies below instead of
// covering it.
constexpr engine::BlendFunc additiveBlend{GL_ONE, GL_ONE};
// Free pixels on each side of the outline, which leave room for a border reaching past it. An
// outline 300 wide gets a canvas 400 wide, and its point (0, 0) lands on (50, 50).
constexpr float margin = 50.0f;

// Works on a copy: the request's outline has to stay in shape coordinates, because later steps
// shift or inset it again from there.
std::vector<engine::Point> shifted(const std::vector<engine::Point>& points, float by) {
    std::vector<engine::Point> result = points;
    for (engine::Point& p : result) {
        p = p + engine::Point(by, by);
    }
    return result;
}

// Truncates instead of rounding and does not clamp, so the factor has to lie between 0 and 1 for
// the result to fit a byte. A channel of 255 at factor 0.5 is 127.5 and becomes 127.
engine::RgbColor darkened(engine::RgbColor color, float factor) {
    auto channel = [factor](uint8_t c) {
        return static_cast<uint8_t>(static_cast<int>(static_cast<float>(c) / 255.0f * factor * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

// The tiled surface of planets and asteroids.
void drawPlanetSurface(engine::RgbColor color, engine::Point centre, float width) {
    engine::Sprite* tile = engine::Sprite::createFromFile("planet_pattern_1.png");
    if (tile == nullptr) {
        engine::logMessage("PLANET SURFACE PICTURE MISSING: planet_pattern_1.png");
        return;
    }
    tile->getTexture()->useNearestFiltering();
    engine::RandomGenerator& random = engine::threadRandom();
    // Slot 0 keeps the plain colour; the other two are darkened once per call, so the whole
    // surface is tiled in three tones.
    engine::RgbColor shades[3] = {color, color, color};
    for (int i = 1; i < 3; ++i) {
        shades[i] = darkened(color, 0.985f - static_cast<float>(random.next()) / 936199.3125f);
    }
    // The centre comes in shape coordinates and gets the margin here; passing the canvas centre
    // would add it twice. A centre.x of 462 gives right = 1024, which is 16 columns of 64 starting
    // at 0 to 960.
    const float right = 2.0f * (centre.x + margin);
    const float top = 2.0f * (centre.y + margin);
    for (float x = 0.0f; x < right; x += 64.0f) {
        for (float y = 0.0f; y < top; y += 64.0f) {
            tile->setPosition(engine::Point(x, y));
            const int turn = random.next() % 4;
            // The value is dropped, but the draw advances the generator. Without it the scale and
            // shade of this tile, and the draws after them, would come from other numbers.
            random.next();
            if (turn > 0) {
                tile->setRotation(90.0f * static_cast<float>(turn));
            }
            float scale = 1.0f + static_cast<float>(random.next()) / 16383.5f;
            if (width > 1800.0f) {
                scale *= 3.0f;
            }
            tile->setScale(scale);
            tile->setColor(shades[random.next() % 3]);
            tile->visit();
        }
    }
}

// `parts` and `powerLines` are filled in step, so the same index in both belongs to the same part.
// Part positions are already in canvas coordinates, so `centre` has to be the shifted one too.
HexPatternSpec designHexSpec(const ShipDrawing& design, engine::RgbColor color, engine::Point centre) {
    HexPatternSpec spec;
    spec.subject = HexSubject::Design;
    spec.shipClass = design.shipClass;
    spec.color = color;
    spec.centre = centre;
    for (const ShipDrawingPart& part : design.parts) {
        spec.parts.push_back({part.position, hexPartReach(part.footprint, part.sizeCode)});
        spec.powerLines.push_back(part.powerLine);
    }
    return spec;
}

// Any strain that is not a queen is described as a swarm ship. Without `lines` the pattern simply
// has no power lines to shade around, which is how the swarm ship calls it.
HexPatternSpec strainHexSpec(const StrainHull& strain, const std::vector<engine::Point>& edge,
                             const std::optional<QueenPowerLines>& lines, engine::RgbColor color,
                             engine::Point centre) {
    HexPatternSpec spec;
    spec.subject = strain.unitType == UNIT_ENEMY_QUEEN ? HexSubject::Queen : HexSubject::Swarm;
    spec.color = color;
    spec.centre = centre;
    spec.edge = edge;
    spec.doors = strain.layout.childDoors;
    spec.turrets = strain.layout.turrets;
    spec.hasReactor = strain.hasReactor;
    spec.reactor = strain.layout.reactor;
    if (lines) {
        for (const LineRecord& line : lines->lines) {
            spec.powerLines.push_back(line.points);
        }
    }
    return spec;
}

// Anchor and position both at the lower left corner: the overlays are rendered at the canvas size,
// so this lays them over the canvas pixel for pixel.
void drawPlaced(engine::Sprite* sprite, engine::BlendFunc blend) {
    sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
    sprite->setPosition(engine::Point(0.0f, 0.0f));
    sprite->setBlendFunc(blend);
    sprite->visit();
}

// The border of the outline in canvas coordinates, closed.
engine::DrawNode* borderNode(const std::vector<engine::Point>& outline, float halfWidth,
                             const engine::RgbaColorF& color) {
    engine::DrawNode* node = engine::DrawNode::create();
    if (node == nullptr) {
        return nullptr;
    }
    node->setPosition(engine::Point(0.0f, 0.0f));
    node->installAntialiasProgram();
    const std::vector<engine::Point> points = shifted(outline, margin);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point to the first: four points give the segments 0-1, 1-2,
        // 2-3 and 3-0. An empty outline adds no segment.
        node->appendSegment(points[i], points[(i + 1) % points.size()], halfWidth, color);
    }
    return node;
}

// Decides only for hulls drawn from a design; swarm ships get their border by unit type in
// renderShapeToTexture. A class not listed here is handed over without a border.
bool designGetsBorder(int32_t shipClass) {
    return shipClass == UNIT_MOTHER_SHIP || shipClass == UNIT_FIGHTER_SHIP || shipClass == UNIT_FRIGATE_SHIP ||
           shipClass == UNIT_ESCAPE_SHIP || shipClass == 31 || shipClass == UNIT_PROTECTION_POINT;
}

}  // namespace

// With a profile loaded the result refers to the profile's own scheme, so it should be read at
// once and not held across a change of profile.
const ColorScheme& playerColorScheme() {
    if (const PlayerProfile* profile = GameState::instance().profile) {
        return profile->colorScheme;
    }
    return ColorSchemeTable::build()[1];
}

// The anchor formula treats twice the centre as the picture's extent: a centre.x of 100 gives 150
// / 200 = 0.75. `flipped` stays false, unlike for a rendered hull, because the picture comes from
// a file.
ShapeTexture queenSymbolTexture(engine::Point centre) {
    ShapeTexture result;
    engine::Sprite* symbol = engine::Sprite::createFromFile("queen_symbol.png");
    if (symbol == nullptr) {
        engine::logMessage("QUEEN SYMBOL PICTURE MISSING: queen_symbol.png");
        return result;
    }
    // A zero centre coordinate would make the anchor infinite: centre it then.
    result.anchor.x = centre.x != 0.0f ? (centre.x + margin) / (2.0f * centre.x) : 0.5f;
    result.anchor.y = centre.y != 0.0f ? (centre.y + margin) / (2.0f * centre.y) : 0.5f;
    symbol->setAnchorPoint(result.anchor);
    symbol->retain();
    result.sprite = symbol;
    return result;
}

// The anchor is the shifted centroid as a fraction of the canvas: with centre.x 130 on a canvas
// 400 wide it is 180 / 400 = 0.45, so the unit turns about its centroid and not about the middle
// of the picture.
ShapeTexture hullSprite(engine::Texture2D* texture, engine::Point centre) {
    ShapeTexture result;
    engine::Sprite* sprite = texture != nullptr ? engine::Sprite::createFromTexture(texture) : nullptr;
    if (sprite == nullptr) {
        return result;
    }
    sprite->setVerticalFlip(true);
    const engine::Size spriteSize = sprite->getContentSize();
    result.anchor = engine::Point((centre.x + margin) / spriteSize.width, (centre.y + margin) / spriteSize.height);
    sprite->setAnchorPoint(result.anchor);
    sprite->setOpacity(255);
    sprite->setBlendFunc(engine::blendPremultiplied);
    // This reference belongs to the receiver; storeRender gives it back once the record holds its
    // own.
    sprite->retain();
    result.sprite = sprite;
    result.flipped = true;
    return result;
}

ShapeTexture renderShapeToTexture(const ShapeTextureRequest& request) {
    const engine::Point centre = request.centre;
    const bool queen = request.strain != nullptr && request.strain->unitType == UNIT_ENEMY_QUEEN;
    const bool swarm = request.strain != nullptr && request.strain->unitType == UNIT_ENEMY_RECON_SHIP;
    const GameSettings& settings = GameSettings::instance();
    // Leaves before any canvas is made, so a queen in this mode comes back without power lines.
    if (settings.lowVramMode && (queen || request.unitType == UNIT_ENEMY_QUEEN)) {
        return queenSymbolTexture(centre);
    }
    const float width = request.size.width;
    const float height = request.size.height;
    // Sizes no texture can have (only a damaged outline gives them) are
    // refused before they become whole pixels; the canvas checks the GL limit.
    constexpr float largestCanvas = 65536.0f;
    // Written as a negated test so that a NaN size, for which each comparison is false, is refused
    // as well. A width of 65436 just passes, since the two margins bring it to 65536.
    if (!(width >= 0.0f && height >= 0.0f && width + 2.0f * margin <= largestCanvas &&
          height + 2.0f * margin <= largestCanvas)) {
        engine::logMessage("HULL TEXTURE NOT RENDERED: THE OUTLINE IS %g x %g", static_cast<double>(width),
                           static_cast<double>(height));
        return ShapeTexture{};
    }
    // The fraction is cut off: a width of 412.7 gives a canvas of 512 pixels.
    const int canvasWidth = static_cast<int>(width + 2.0f * margin);
    const int canvasHeight = static_cast<int>(height + 2.0f * margin);
    if (settings.devCheats) {
        logGpuMemoryState("GPU MEMORY STATE BEFORE TEXTURE CREATION", true);
        engine::logMessageToFile("TEXTURE SIZE W: %f  H: %f", static_cast<double>(width + 100.0f),
                                 static_cast<double>(height + 100.0f));
        engine::logMessageToFile("-----------------");
    }
    const ColorScheme& scheme = request.scheme != nullptr ? *request.scheme : playerColorScheme();
    const engine::Point canvasCentre = centre + engine::Point(margin, margin);

    ShapeTexture result;
    // `main` collects the colours, while `fill` holds the bare silhouette. `fill` has to stay
    // untouched after it is filled, because the mask shader reads it at the end.
    engine::RenderTexture* main = makeCanvas(canvasWidth, canvasHeight);
    engine::RenderTexture* fill = makeCanvas(canvasWidth, canvasHeight);
    if (main == nullptr || fill == nullptr) {
        engine::logMessage("HULL TEXTURE NOT RENDERED: %d x %d", canvasWidth, canvasHeight);
        return result;
    }
    engine::logMessage("RENDER OBJECT/UNIT/SHAPE TO TEXTURE");
    std::vector<Triangle> noTriangles;
    // Moves the caller's triangles in place, so they are in canvas coordinates afterwards. A
    // request without triangles fills nothing.
    fillTrianglesInto(fill, 100, request.triangles != nullptr ? *request.triangles : noTriangles, request.color);
    // For bullets and missiles, which draw no further layer into `main`, this copy is the whole
    // picture.
    copyTextureFlipped(fill, main);

    // Overlays made before the hull's own capture (each uses captures of its own).
    engine::Sprite* lines = nullptr;
    if (request.design != nullptr) {
        lines = renderPowerLineOverlay(designPowerLines(*request.design), 5.0f, static_cast<float>(canvasWidth),
                                       static_cast<float>(canvasHeight), scheme.colors[2]);
    } else if (queen) {
        // A copy, because the strain is read-only here and the line generator needs the centre on
        // the canvas.
        QueenLineLayout layout = request.strain->layout;
        layout.centre = canvasCentre;
        // Stored in the result before the hull is finished: the later failure returns hand back
        // these lines with a null sprite.
        result.queenLines = buildQueenPowerLines(layout);
        lines = renderPowerLineOverlay(result.queenLines->lines, 15.0f, static_cast<float>(canvasWidth),
                                       static_cast<float>(canvasHeight), engine::RgbColor{255, 150, 31});
    }
    engine::Sprite* glow = nullptr;
    if (request.design != nullptr || request.unitType == UNIT_ESCAPE_SHIP) {
        glow = renderInnerGlow(shifted(request.outline, margin), scheme.colors[0], static_cast<float>(canvasWidth),
                               static_cast<float>(canvasHeight));
    }
    std::vector<engine::Point> edge;
    if (request.strain != nullptr) {
        // The inset is 3.5 percent of the width, cut to whole pixels, and a tenth of that, cut
        // again, for a queen. A width of 1010 gives 35 for a swarm ship and 3 for a queen; a queen
        // 210 wide gets 7 and then 0.
        int inset = static_cast<int>(width * 0.035f);
        if (queen) {
            inset = static_cast<int>(static_cast<float>(inset) * 0.1f);
        }
        edge = offsetPolygonInward(request.outline.data(), static_cast<int>(request.outline.size()), 100, inset);
    }

    // The order inside the capture is the stacking order: hex cells, glow, surface, strain
    // pattern, then power lines on top.
    main->beginCapture();
    if (request.design != nullptr) {
        renderHexPattern(designHexSpec(*request.design, request.color, canvasCentre));
    } else if (request.unitType == UNIT_ESCAPE_SHIP) {
        HexPatternSpec plain;
        plain.color = request.color;
        plain.centre = canvasCentre;
        renderHexPattern(plain);
    }
    if (glow != nullptr) {
        drawPlaced(glow, engine::blendPremultiplied);
    }
    if (request.unitType == UNIT_PLANET || request.unitType == UNIT_ASTEROID) {
        // Takes the unshifted centre, since drawPlanetSurface adds the margin itself.
        drawPlanetSurface(request.color, centre, width);
    }
    if (queen) {
        renderHexPattern(strainHexSpec(*request.strain, edge, result.queenLines, request.color, canvasCentre));
    } else if (swarm) {
        // The swarm pattern gets both contours in one list, first the inset edge and then the
        // outline itself. The queen's pattern is given the inset edge alone.
        for (const engine::Point& p : shifted(request.outline, margin)) {
            edge.push_back(p);
        }
        // A rectangle around the centre, far larger than the hull's middle: centre (150, 100)
        // gives corners (-150, -100) and (450, 300). What it paints outside the outline is cut
        // away by the clipping below.
        const engine::Point flood[4] = {{-centre.x, -centre.y},
                                        {-centre.x, 3.0f * centre.y},
                                        {3.0f * centre.x, 3.0f * centre.y},
                                        {3.0f * centre.x, -centre.y}};
        engine::drawFilledPolygon(flood, 4, floatColor(request.color));
        renderHexPattern(strainHexSpec(*request.strain, edge, std::nullopt, request.color, canvasCentre));
    }
    if (lines != nullptr) {
        if (queen) {
            engine::logMessage("DRAWING QUENE POWERLINE");
        }
        // A queen's lines are added to the cells as light, while a design's lines are blended over
        // them.
        drawPlaced(lines, request.strain != nullptr ? additiveBlend : engine::blendPremultiplied);
    }
    main->endCapture();

    // Clip to the filled outline.
    engine::RenderTexture* masked = makeCanvas(canvasWidth, canvasHeight);
    engine::RenderTexture* clipped = makeCanvas(canvasWidth, canvasHeight);
    engine::GLProgram* mask = engine::GLProgram::createWithFiles("BlurGlow.vsh", "ship_texture_clipper_mask.fsh");
    engine::Sprite* hull = engine::Sprite::createFromTexture(main->getTexture());
    // Nothing is handed over unclipped: if one of the four pieces is missing, the sprite stays
    // null.
    if (masked == nullptr || clipped == nullptr || mask == nullptr || hull == nullptr) {
        engine::logMessage("HULL TEXTURE NOT CLIPPED");
        return result;
    }
    // The mask sits on the sprite of `masked`, so it takes effect when `masked` is drawn into
    // `clipped`, not when the hull is drawn into `masked`.
    masked->getSprite()->setShaderProgram(mask);
    // The sampler reads texture unit 2, so the silhouette has to stay bound there until the
    // capture into `clipped` is done.
    engine::bindTexture2DOnUnit(2, fill->getTexture()->getName());
    mask->setUniform1i("mask_texture", 2);
    engine::logMessage("CLIPPING TEXTURE WITH VERTEX COUNT: %d", static_cast<int>(request.outline.size()));
    hull->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // The rows of a rendered texture run the other way up, so the hull is turned over here to line
    // up with the silhouette.
    hull->setVerticalFlip(true);
    hull->setBlendFunc(engine::blendPremultiplied);
    hull->setPosition(engine::Point(static_cast<float>(canvasWidth) / 2.0f, static_cast<float>(canvasHeight) / 2.0f));
    captureNodes(masked, {hull}, false);
    masked->setPosition(engine::Point(static_cast<float>(canvasWidth) / 2.0f, static_cast<float>(canvasHeight) / 2.0f));
    captureNodes(clipped, {masked}, true);

    // Player hulls and swarm ships get a border.
    engine::DrawNode* border = nullptr;
    if (request.unitType == UNIT_ENEMY_RECON_SHIP || swarm) {
        border = borderNode(request.outline, 2.0f, engine::RgbaColorF{1.0f, 0.5f, 0.0f, 1.0f});
    } else if (request.design != nullptr && designGetsBorder(request.design->shipClass)) {
        border = borderNode(request.outline, 3.0f, floatColor(scheme.colors[2]));
    }
    if (border != nullptr) {
        // `clipped` is drawn a second time, now with the border beside the masked hull. The border
        // does not pass through the mask, so with a half width of 3 it can reach 3 pixels past the
        // outline. The mask shader runs again here and needs the silhouette on unit 2.
        engine::bindTexture2DOnUnit(2, fill->getTexture()->getName());
        captureNodes(clipped, {masked, border}, true);
    }
    // Leaves unit 2 empty so that later drawing does not find the silhouette still bound.
    engine::bindTexture2DOnUnit(2, 0);

    engine::Texture2D* texture = clipped->getTexture();
    texture->useLinearFiltering();
    // Copied field by field, because assigning the whole value to `result` would wipe the queen's
    // lines stored earlier.
    const ShapeTexture made = hullSprite(texture, centre);
    if (made.sprite == nullptr) {
        return result;
    }
    result.sprite = made.sprite;
    result.anchor = made.anchor;
    result.flipped = made.flipped;
    if (settings.devCheats) {
        logGpuMemoryState("GPU MEMORY STATE AFTER TEXTURE CREATION", true);
        engine::logMessageToFile("TEXTURE SIZE W: %f  H: %f", static_cast<double>(width + 100.0f),
                                 static_cast<double>(height + 100.0f));
        engine::logMessageToFile("-----------------");
    }
    return result;
}

}  // namespace game
