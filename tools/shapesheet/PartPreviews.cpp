#include "PartPreviews.h"

#include <algorithm>

#include "game/graphics/PolygonCentroid.h"
#include "game/graphics/PolygonTools.h"
#include "game/gui/PolygonClipping.h"
#include "game/gui/PolygonHelpers.h"

namespace shapesheet {

using engine::Point;
using game::PartShapeLibrary;

namespace {

const Outline& pick(const PartShapeLibrary& library, PartShapeLibrary::SetIndex index,
                    engine::RandomGenerator& random) {
    static const Outline empty;
    const game::ShapePolygon* shape =
        game::randomShape(library.set(index), PartShapeLibrary::memberName(index), random);
    return shape != nullptr ? *shape : empty;
}

Point centroid(const Outline& o) { return game::polygonCentroid(o.data(), static_cast<int>(o.size())); }

Outline scaled(const Outline& o, float factor) {
    return game::scalePolygon(o.data(), static_cast<int>(o.size()), factor, centroid(o));
}

float largestX(const Outline& o) { return game::polygonMaxCorner(o).x; }

float largestY(const Outline& o) { return game::polygonMaxCorner(o).y; }

Outline firstOf(std::vector<game::PointList> outlines) {
    return outlines.empty() ? Outline() : std::move(outlines.front());
}

// The upper-left quarter of a base with two decors cut into it.
Outline cornerPiece(const Outline& corner, const Outline& decorA, const Outline& decorB,
                    engine::RandomGenerator& random) {
    Outline a = scaled(decorA, static_cast<float>(random.next()) / 65534.0f + 1.0f);
    Outline b = scaled(decorB, static_cast<float>(random.next()) / 65534.0f + 1.0f);
    const float cA = centroid(a).x;
    const float cB = centroid(b).x;
    Outline aShifted = a;
    game::shiftPolygonToOrigin(aShifted);
    Outline bShifted = b;
    game::shiftPolygonToOrigin(bShifted);
    const float uA = static_cast<float>(random.next()) / (32767.0f / (0.2f * largestY(aShifted)));
    const float uB = static_cast<float>(random.next()) / (32767.0f / (0.2f * largestY(bShifted)));
    game::translatePoints(a, 128.0f - cA, 5.0f - uA);
    game::translatePoints(b, 128.0f - cB, 5.0f - uB);
    for (Point& p : b) {
        Point out;
        p.rotateAroundPivot(1.5707963f, out, Point(128.0f, 0.0f));
        p = out;
    }
    return firstOf(game::clipClosedPolygons({corner}, {a, b}, game::ClipOperation::Difference));
}

Outline base(const PartShapeLibrary& library, float size, engine::RandomGenerator& random) {
    const Outline& corner = pick(library, PartShapeLibrary::BaseCornerShapes, random);
    const Outline& decorA = pick(library, PartShapeLibrary::BaseDecorShapes, random);
    const Outline& decorB = pick(library, PartShapeLibrary::BaseDecorShapes, random);
    const Outline quarter = cornerPiece(corner, decorA, decorB, random);
    Outline p1 = quarter;
    game::translatePoints(p1, 514.0f, 510.0f);
    Outline p2 = quarter;
    game::translatePoints(p2, 510.0f, 510.0f);
    game::mirrorPoints(p2, true, false);
    Outline p3 = quarter;
    game::translatePoints(p3, 510.0f, 514.0f);
    game::mirrorPoints(p3, true, true);
    Outline p4 = quarter;
    game::translatePoints(p4, 514.0f, 514.0f);
    game::mirrorPoints(p4, false, true);
    return game::unitePolygons({p1, p2, p4, p3}, false, size / 256.0f);
}

Outline barrel(float size, float turretScale) {
    const float s = std::max(turretScale, 1.0f);
    const float width = (size > 70.0f && s > 1.0f ? 22.0f : 20.0f) * s;
    const float length = 128.0f * s * size / 256.0f * 0.5f;
    const float w = width * size / 256.0f * 0.5f;
    return {{0, 0}, {0, length}, {w, length}, {w, 0}};
}

Outline engineOutline(const PartShapeLibrary& library, float size, engine::RandomGenerator& random) {
    const Outline& top = pick(library, PartShapeLibrary::EngineTopCornerShapes, random);
    const Outline& bottom = pick(library, PartShapeLibrary::EngineBottomCornerShapes, random);
    Outline t1 = top, t2 = top, b1 = bottom, b2 = bottom;
    game::translatePoints(t1, 517.0f, 507.0f);
    game::translatePoints(t2, 507.0f, 507.0f);
    game::mirrorPoints(t2, true, false);
    game::translatePoints(b1, 517.0f, 389.0f);
    game::translatePoints(b2, 507.0f, 389.0f);
    game::mirrorPoints(b2, true, false);
    const float factor = size / 128.0f;
    Outline outline = game::unitePolygons({t1, t2, b1, b2}, false, factor);
    static const Outline nozzles[2] = {
        {{28, 20}, {32, 12}, {40, 12}, {44, 20}, {52, 20}, {56, 12}, {64, 12}, {72, 12}, {76, 20}, {84, 20},
         {88, 12}, {96, 12}, {100, 20}, {108, 20}, {120, 8}, {120, 0}, {8, 0}, {8, 8}},
        {{12, 12}, {16, 12}, {24, 20}, {24, 24}, {48, 24}, {52, 16}, {76, 16}, {80, 24}, {104, 24}, {104, 20},
         {112, 12}, {116, 12}, {120, 8}, {120, 0}, {8, 0}, {8, 8}}};
    Outline nozzle = scaled(nozzles[static_cast<std::size_t>(random.next()) % 2], factor);
    game::translatePoints(nozzle, 0.5f * largestX(outline) - centroid(nozzle).x, -5.0f);
    return firstOf(game::clipClosedPolygons({outline}, {nozzle}, game::ClipOperation::Difference));
}

}  // namespace

PartPreview previewPart(const PartShapeLibrary& library, PreviewKind kind, float size, float norm,
                        engine::RandomGenerator& random) {
    PartPreview preview;
    if (kind == PreviewKind::Engine) {
        preview.base = engineOutline(library, size, random);
        return preview;
    }
    preview.base = base(library, size, random);
    const float factor256 = size / 256.0f * 0.5f;
    switch (kind) {
    case PreviewKind::Gun:
    case PreviewKind::Laser: {
        const bool laser = kind == PreviewKind::Laser;
        const auto topSet = laser ? PartShapeLibrary::LaserTurretTopCornerShapes : PartShapeLibrary::TurretTopCornerShapes;
        const auto bottomSet =
            laser ? PartShapeLibrary::LaserTurretBottomCornerShapes : PartShapeLibrary::TurretBottomCornerShapes;
        const float turretScale = size <= 65.0f ? 1.1f : norm * 0.4f + 0.8f;
        preview.turret = game::assembleTwoRows(pick(library, topSet, random), pick(library, bottomSet, random),
                                               factor256 * turretScale);
        preview.barrel = barrel(size, turretScale);
        break;
    }
    case PreviewKind::Missile:
        preview.turret = game::assembleTwoRows(pick(library, PartShapeLibrary::MissileTurretTopCornerShapes, random),
                                               pick(library, PartShapeLibrary::MissileTurretBottomCornerShapes, random),
                                               factor256 * (norm * 0.3f + 0.9f));
        break;
    case PreviewKind::Shield:
        preview.turret = game::assembleTwoRows(pick(library, PartShapeLibrary::ShieldDishTopCornerShapes, random),
                                               pick(library, PartShapeLibrary::ShieldDishBottomCornerShapes, random),
                                               size / 256.0f * 0.7f * (norm * 0.3f + 0.7f));
        break;
    default:
        break;
    }
    // Turret and barrel centred on the base, the barrel rising from the
    // turret's highest point on its centre line.
    const Point baseCentre = centroid(preview.base);
    if (!preview.turret.empty()) {
        const Point turretCentre = centroid(preview.turret);
        const float topY = largestY(preview.turret);
        game::translatePoints(preview.turret, baseCentre.x - turretCentre.x, baseCentre.y - turretCentre.y);
        if (!preview.barrel.empty()) {
            game::translatePoints(preview.barrel, baseCentre.x - largestX(preview.barrel) * 0.5f,
                                  baseCentre.y - turretCentre.y + topY - 2.0f);
        }
    }
    return preview;
}

}  // namespace shapesheet
