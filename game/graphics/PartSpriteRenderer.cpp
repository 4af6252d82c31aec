/*
 * Draws a part's geometry into off-screen canvases, one per layer, and saves each as a picture
 * whose name is stored in the part. savePartSprites measures the outlines, shifts the geometry
 * into the margin and then runs the base, core, turret and barrel steps in that order. A layer is
 * drawn between begin and end of a capture, gets its glow afterwards and is then saved. The steps
 * share one LayerFiles object, which ties them into a single all-or-nothing write: the first false
 * result stops the sequence, and its destructor clears up.
 */
#include "game/graphics/PartSpriteRenderer.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartGeometryShift.h"
#include "game/graphics/CircuitPattern.h"
#include "game/graphics/GradientRendering.h"
#include "game/graphics/KeptPartPictures.h"
#include "game/graphics/LineRendering.h"
#include "game/graphics/PartLayerSprite.h"
#include "game/graphics/PartSpriteName.h"
#include "game/graphics/PartSpriteStyle.h"
#include "game/graphics/TextureTools.h"
#include "game/gui/PolygonTools.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr engine::RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};
// The geometry is shifted by one partSpriteMargin, so twice that leaves the same space on the far
// sides, where outline and glow spill over.
constexpr float margin = 2.0f * partSpriteMargin;
// The armour's dot picture.
constexpr int absorberDecorSide = 64;

struct Extent {
    float x = 0.0f;
    float y = 0.0f;
};

// The largest coordinates of the outline (0 at least).
Extent extentOf(const std::vector<Point>& points) {
    // An outline from (0, 0) to (100, 60) gives 100 and 60. Starting at 0 makes an empty outline
    // measure 0 x 0, so parts without a turret or core need no special case.
    Extent extent;
    for (const Point& point : points) {
        extent.x = std::max(extent.x, point.x);
        extent.y = std::max(extent.y, point.y);
    }
    return extent;
}

engine::RenderTexture* canvasFor(Extent extent) {
    // The cast drops the fraction: a sum of 80.7 becomes 80 pixels.
    return makeCanvas(static_cast<int>(extent.x + margin), static_cast<int>(extent.y + margin));
}

// Draws at once into whatever target is being captured, so call it between begin and end of a
// capture.
void fillTriangles(const std::vector<Triangle>& triangles, const engine::RgbaColorF& color) {
    for (const Triangle& triangle : triangles) {
        engine::drawFilledPolygon(triangle.data(), 3, color);
    }
}

// Draws a sprite the renderers handed over at the origin and releases it.
void drawAndRelease(engine::Sprite* sprite) {
    // Null is accepted so that callers can pass optional sprites, such as a base gradient that
    // only turret parts have. Otherwise the caller's reference is used up, and the pointer must
    // not be used again.
    if (sprite == nullptr) {
        return;
    }
    sprite->setAnchorPoint(Point(0.0f, 0.0f));
    sprite->setPosition(Point(0.0f, 0.0f));
    sprite->visit();
    sprite->release();
}

// The files one call writes: a name goes into its slot only once its file
// is written; a failed call takes every file of it away again.
class LayerFiles {
public:
    explicit LayerFiles(const std::string& playerName) : playerName_(playerName) {}
    // Runs on every early return of savePartSprites. Removal errors are ignored, as a file may not
    // exist. The kept pictures are forgotten too, or a lookup could still find one whose file is
    // gone.
    ~LayerFiles() {
        if (!kept_) {
            for (const std::string& path : written_) {
                std::error_code error;
                std::filesystem::remove(path, error);
            }
            for (const std::string& path : loadPaths_) {
                forgetSavedPicture(path);
            }
        }
    }
    // Two copies would each remove the same files, and one of them might not have been told to
    // keep them.
    LayerFiles(const LayerFiles&) = delete;
    LayerFiles& operator=(const LayerFiles&) = delete;

    // A new name for a picture, logged with `logFormat` (one %s: the full path).
    std::optional<PartSpriteName> name(const char* logFormat) {
        std::optional<PartSpriteName> made = makePartSpriteName(playerName_);
        if (made && logFormat != nullptr) {
            logMessage(logFormat, made->fullPath.c_str());
        }
        return made;
    }

    // Reads the canvas back and writes it under the name; the relative name
    // goes into the slot when the file is written.
    bool write(engine::RenderTexture* canvas, const PartSpriteName& name, std::string& slot) {
        engine::Image* image = canvas != nullptr ? canvas->readBackImage(true) : nullptr;
        const bool written = image != nullptr && savePicture(*image, name.fullPath);
        // Lookups go through partLayerPath, so the picture is kept under that form of the path
        // rather than under fullPath, which comes from the claim.
        const std::string loadPath = partLayerPath(name.relativeName);
        if (written) {
            keepSavedPicture(*image, loadPath);
            loadPaths_.push_back(loadPath);
        }
        if (image != nullptr) {
            image->release();
        }
        // Recorded even after a failed write, so that a claimed or half-written file is removed as
        // well.
        written_.push_back(name.fullPath);
        if (!written) {
            logMessage("ERROR IN SAVING PART SPRITE: %s", name.fullPath.c_str());
            return false;
        }
        slot = name.relativeName;
        return true;
    }

    // Names and writes in one step.
    bool save(engine::RenderTexture* canvas, std::string& slot, const char* logFormat) {
        // Without a name nothing is read back and the slot keeps its old value.
        const std::optional<PartSpriteName> made = name(logFormat);
        return made && write(canvas, *made, slot);
    }

    // Call it only when all layers are written; until then the destructor treats the call as
    // failed.
    void keep() { kept_ = true; }

private:
    std::string playerName_;
    std::vector<std::string> written_;
    // The written pictures by the paths they are loaded by.
    std::vector<std::string> loadPaths_;
    bool kept_ = false;
};

GlowSize partGlowSize() { return partGlowsAtHalfSize ? GlowSize::Half : GlowSize::Full; }

// The glow of a closed outline over the canvas.
void glowOutline(engine::RenderTexture* canvas, const std::vector<Point>& outline, Extent extent, float width,
                 float strength) {
    // The glow works on lines, so the outline is first wrapped into a closed one.
    addGlowPass(canvas, wrapOutlineAsLine(outline), extent.x, extent.y, white, width, strength, partGlowSize());
}

// The armour's decor: a white dot of the score's radius with its blurred
// halo over it, in the middle of a 64 x 64 picture.
bool saveAbsorberDecor(PartBlueprint& part, LayerFiles& files) {
    engine::RenderTexture* canvas = makeCanvas(absorberDecorSide, absorberDecorSide);
    engine::DrawNode* dot = engine::DrawNode::create();
    if (canvas == nullptr || dot == nullptr) {
        return false;
    }
    dot->setAnchorPoint(Point(0.0f, 0.0f));
    dot->setPosition(Point(0.0f, 0.0f));
    dot->installAntialiasProgram();
    const float centre = static_cast<float>(absorberDecorSide) * 0.5f;
    dot->appendDot(Point(centre, centre), absorberDotRadius(part.norm()), white);
    captureNodes(canvas, {dot}, true);
    // The halo is made from the canvas's own picture, so the dot must be captured first. If no
    // halo comes back, the dot is saved without it.
    engine::Sprite* halo = renderBlurredSprite(canvas->getSprite(), 20, 1.0f, 6.0f);
    if (halo != nullptr) {
        const engine::Size size = canvas->getSprite()->getContentSize();
        halo->setAnchorPoint(Point(0.5f, 0.5f));
        halo->setPosition(Point(size.width * 0.5f, size.height * 0.5f));
        captureNodes(canvas, {halo}, false);
        halo->release();
    }
    return files.save(canvas, part.baseDecorSprite, "DAMAGE ABSORBER DECOR SPRITE TO: %s");
}

bool saveBaseLayers(PartBlueprint& part, const PartSpriteStyle& style, Extent base, Extent turret,
                    LayerFiles& files, engine::RandomGenerator& random) {
    // Writes the base, the gradient top if there is one, and the decor, in that order. A turret
    // part differs in two ways: its base gets a gradient, and its top is shaped by the turret's
    // inner outline.
    const bool turretPart = isTurretPart(part.unitType);
    const std::vector<Point> baseOutline = part.shape;

    // Base: fill, a turret's gradient, outline, the reactor's glow ring, glows.
    engine::Sprite* gradient = nullptr;
    if (turretPart) {
        gradient = renderGradientSprite(part.unitType, part.shape, base.x + margin, base.y + margin, 1.0f, true,
                                        false, style.baseGradient);
    }
    engine::RenderTexture* canvas = canvasFor(base);
    if (canvas == nullptr) {
        // The gradient is owned here until drawAndRelease takes it, so this way out has to release
        // it.
        if (gradient != nullptr) {
            gradient->release();
        }
        return false;
    }
    canvas->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // Later draws cover earlier ones: the gradient goes over the plain fill, and the outline and
    // ring lines stay visible on top.
    fillTriangles(part.baseTriangles, style.baseFill);
    drawAndRelease(gradient);
    outlinePolygon(baseOutline, white, style.baseOutlineWidth);
    if (!part.baseGlowLines.empty()) {
        drawLineRecords(part.baseGlowLines, 2.5f, white);
    }
    canvas->endCapture();
    // Glow widths follow the outline: a baseOutlineWidth of 2 gives 8 here and 5 for the ring
    // lines below, which themselves are drawn at a fixed 2.5.
    glowOutline(canvas, baseOutline, base, 4.0f * style.baseOutlineWidth, partGlowStrength);
    if (!part.baseGlowLines.empty()) {
        addGlowPass(canvas, part.baseGlowLines, base.x, base.y, white, 2.5f * style.baseOutlineWidth,
                    partGlowStrength, partGlowSize());
    }
    if (!files.save(canvas, part.baseSprite, "SAVING BASE SPRITE TO: %s")) {
        return false;
    }

    // Gradient top: the inner outline shaded (a turret's own, on the turret's canvas).
    const std::vector<Point>& topSource = turretPart ? part.turretInsetShape : part.insetShape;
    // The canvas has to match the outline used: the turret's inner outline was shifted within the
    // turret's picture, not the base's.
    const Extent topExtent = turretPart ? turret : base;
    engine::Sprite* top = nullptr;
    if (!topSource.empty()) {
        top = renderGradientSprite(part.unitType, topSource, topExtent.x + margin, topExtent.y + margin, 1.0f,
                                   turretPart, turretPart, style.gradientTopColor);
    }
    // No inner outline, or no gradient from it, is not a failure: the top's slot is left as it was
    // and the decor follows.
    if (top != nullptr) {
        engine::RenderTexture* topCanvas = canvasFor(topExtent);
        if (topCanvas == nullptr) {
            top->release();
            return false;
        }
        topCanvas->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        drawAndRelease(top);
        outlinePolygon(topSource, white, style.gradientTopOutlineWidth);
        topCanvas->endCapture();
        glowOutline(topCanvas, topSource, topExtent, style.gradientTopGlowWidth, partGlowStrength);
        if (!files.save(topCanvas, part.gradientTopSprite, "SAVING GRADIEN TOP SPRITE TO: %s")) {
            return false;
        }
    }

    // Base decor: an engine's line group, everyone else's circuits; the
    // armour shows its dot instead.
    if (part.unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        return saveAbsorberDecor(part, files);
    }
    CircuitSource source;
    source.unitType = part.unitType;
    source.size = part.size;
    source.shape = part.shape;
    source.engineLineGroups = part.engineLineGroups;
    // An engine skips this call, so it takes nothing from the random generator here.
    engine::Sprite* circuits =
        part.unitType != UNIT_SHIP_PART_ENGINE ? renderCircuitPattern(source, random) : nullptr;
    engine::Sprite* lines =
        !part.engineLineGroups.empty() ? renderGroupedLines(source, base.x + margin, base.y + margin) : nullptr;
    engine::RenderTexture* decor = canvasFor(base);
    if (decor == nullptr) {
        // Neither sprite has been drawn yet, so both still belong to this function.
        for (engine::Sprite* sprite : {circuits, lines}) {
            if (sprite != nullptr) {
                sprite->release();
            }
        }
        return false;
    }
    // Either sprite may be null. With both missing, the cleared canvas is still saved, so the part
    // gets a decor picture with nothing on it.
    decor->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    drawAndRelease(lines);
    drawAndRelease(circuits);
    decor->endCapture();
    return files.save(decor, part.baseDecorSprite, "SAVING BASE DECOR SPRITE TO: %s");
}

// The reactor's two bands: each filled, shaded from its inner to its outer
// radius, its two rings outlined and glowing.
bool saveCoreLayers(PartBlueprint& part, Extent outer, Extent inner, LayerFiles& files) {
    // Asks for its own style with lighterGreys off, so the core's fills do not follow the caller's
    // setting.
    const PartSpriteStyle style = partSpriteStyle(part.unitType, part.size, false);
    engine::RenderTexture* outerFill = canvasFor(outer);
    engine::RenderTexture* innerFill = canvasFor(inner);
    engine::RenderTexture* outerBand = canvasFor(outer);
    engine::RenderTexture* innerBand = canvasFor(inner);
    // All four canvases are checked before drawing starts, so a missing one costs no work and
    // claims no name.
    if (outerFill == nullptr || innerFill == nullptr || outerBand == nullptr || innerBand == nullptr) {
        return false;
    }
    outerFill->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    fillTriangles(part.coreOuterTriangles, style.coreOuterFill);
    outerFill->endCapture();
    innerFill->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    fillTriangles(part.coreInnerTriangles, style.coreInnerFill);
    innerFill->endCapture();

    struct Band {
        engine::RenderTexture* fill;
        engine::RenderTexture* target;
        float start;
        float end;
        Extent extent;
        const std::vector<Point>* ringA;
        const std::vector<Point>* ringB;
    };
    // The radii run from the outside in. With radii 50, 40, 25 and 15, the outer band is shaded
    // from 40 to 50 and the inner one from 15 to 25.
    const Band bands[] = {
        {outerFill, outerBand, part.coreRadii[1], part.coreRadii[0], outer, &part.coreOuterRingA,
         &part.coreOuterRingB},
        {innerFill, innerBand, part.coreRadii[3], part.coreRadii[2], inner, &part.coreInnerRingA,
         &part.coreInnerRingB},
    };
    for (const Band& band : bands) {
        // Reads the fill canvas, which must therefore be complete. The bands are round, so the
        // width alone gives the size. A null result leaves just the ring outlines and their glow.
        engine::Sprite* shaded = renderReactorGradient(band.fill, band.start, band.end, band.extent.x + margin);
        band.target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        drawAndRelease(shaded);
        outlinePolygon(*band.ringA, white, 1.5f);
        outlinePolygon(*band.ringB, white, 1.5f);
        band.target->endCapture();
        glowOutline(band.target, *band.ringA, band.extent, 3.0f, partInnerGlowStrength);
        glowOutline(band.target, *band.ringB, band.extent, 3.0f, partInnerGlowStrength);
    }
    // Both names are claimed before either file is written, so a failed second claim stops the
    // step early and the log can show the pair together.
    const std::optional<PartSpriteName> outerName = files.name(nullptr);
    const std::optional<PartSpriteName> innerName = files.name(nullptr);
    if (!outerName || !innerName) {
        return false;
    }
    logMessage("SAVE CORE WITH PATH:\n%s\n%s", outerName->fullPath.c_str(), innerName->fullPath.c_str());
    // If the outer band fails, the inner one is not tried; the whole call is failing then anyway.
    return files.write(outerBand, *outerName, part.coreSprite) &&
           files.write(innerBand, *innerName, part.coreTopSprite);
}

// A filled piece with its outline and glow: the turret (with its inner
// outline) or the barrel.
bool savePiece(const std::vector<Point>& outline, const std::vector<Triangle>& triangles,
               const std::vector<Point>& insetOutline, Extent extent, const engine::RgbaColorF& fill, float width,
               float glowFactor, std::string& slot, LayerFiles& files, const char* what) {
    // Serves turret and barrel alike; an empty inner outline simply leaves out its line and glow.
    engine::RenderTexture* canvas = canvasFor(extent);
    if (canvas == nullptr) {
        return false;
    }
    canvas->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    fillTriangles(triangles, fill);
    outlinePolygon(outline, white, width);
    if (!insetOutline.empty()) {
        outlinePolygon(insetOutline, white, 1.5f * width);
    }
    canvas->endCapture();
    glowOutline(canvas, outline, extent, glowFactor * width, partGlowStrength);
    if (!insetOutline.empty()) {
        glowOutline(canvas, insetOutline, extent, 2.0f * width, partInnerGlowStrength);
    }
    // Claimed only after the drawing, so a missing canvas leaves no claimed file behind.
    const std::optional<PartSpriteName> name = files.name(nullptr);
    if (!name) {
        return false;
    }
    logMessage("SAVE %s WITH PATH:\n%s\n%s", what, name->fullPath.c_str(), name->relativeName.c_str());
    return files.write(canvas, *name, slot);
}

}  // namespace

void outlinePolygon(const std::vector<Point>& points, const engine::RgbaColorF& color, float width) {
    // Fewer than two points make no line, so nothing is drawn.
    if (points.size() < 2) {
        return;
    }
    engine::DrawNode* node = engine::DrawNode::create();
    if (node == nullptr) {
        return;
    }
    node->setAnchorPoint(Point(0.0f, 0.0f));
    node->setPosition(Point(0.0f, 0.0f));
    node->installAntialiasProgram();
    // The fill is fully transparent: only the border shows, and what was drawn beneath it stays
    // visible.
    node->appendPolygon(points.data(), static_cast<uint32_t>(points.size()), engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f},
                        width, color);
    // Drawn immediately into the current target, so callers need a capture open, just as for
    // fillTriangles.
    node->visit();
}

bool savePartSprites(PartBlueprint& part, const std::string& playerName, bool lighterGreys,
                     engine::RandomGenerator& random) {
    // Changes the part in place: its geometry stays shifted after the call, and its sprite slots
    // receive the new names.
    const PartSpriteStyle style = partSpriteStyle(part.unitType, part.size, lighterGreys);
    // Every extent is measured before the geometry moves into the margin.
    const Extent base = extentOf(part.shape);
    const Extent turret = extentOf(part.turretShape);
    const Extent barrel = extentOf(part.barrelShape);
    const Extent outerCore = extentOf(part.coreOuterRingA);
    const Extent innerCore = extentOf(part.coreInnerRingA);
    // An outline reaching 100 now reaches 100 plus one margin, on a canvas of 100 plus two.
    // Measured after this line, the extent would already contain one margin and each canvas would
    // come out too large.
    shiftPartGeometry(part, partSpriteMargin, partSpriteMargin);
    // Three corners are the least that enclose an area. Nothing has been claimed yet, so there is
    // nothing to take back.
    if (part.shape.size() < 3) {
        logMessage("NO PART SPRITES FOR TYPE %d: THE PART HAS NO OUTLINE", part.unitType);
        return false;
    }

    // Must outlive all the steps below, since its destructor undoes the earlier layers when a
    // later one fails.
    LayerFiles files(playerName);
    if (!saveBaseLayers(part, style, base, turret, files, random)) {
        return false;
    }
    // Empty rings mean the part has no core, and the step is skipped without failing the call;
    // turret and barrel are handled the same way.
    if (!part.coreOuterRingA.empty() && !saveCoreLayers(part, outerCore, innerCore, files)) {
        return false;
    }
    if (!part.turretShape.empty() &&
        !savePiece(part.turretShape, part.turretTriangles, part.turretInsetShape, turret, style.turretFill,
                   style.turretOutlineWidth, 4.0f, part.turretSprite, files, "TURRET")) {
        return false;
    }
    // The barrel has no inner outline, hence the empty list.
    if (!part.barrelShape.empty() &&
        !savePiece(part.barrelShape, part.barrelTriangles, {}, barrel, style.barrelFill, style.barrelOutlineWidth,
                   3.0f, part.barrelSprite, files, "BARREL")) {
        return false;
    }
    // Reached only when each layer the part has was written; from here on the files stay.
    files.keep();
    return true;
}

}  // namespace game
