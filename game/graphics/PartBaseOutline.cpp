// PartBlueprint: the base outline every part kind but the engine stands on.

#include "engine/base/Log.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonClipping.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonTools.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// The decor scaled about its own centroid by 1 to 1.5 (one draw).
std::vector<Point> scaledDecor(const std::vector<Point>& decor, engine::RandomGenerator& random) {
    // A draw of 0 keeps the size, and one of 32767 gives exactly 0.5 + 1 = 1.5.
    const float factor = static_cast<float>(random.next()) / 65534.0f + 1.0f;
    const int count = static_cast<int>(decor.size());
    return scalePolygon(decor.data(), count, factor, polygonCentroid(decor.data(), count));
}

float centroidX(const std::vector<Point>& polygon) {
    return polygonCentroid(polygon.data(), static_cast<int>(polygon.size())).x;
}

// The height of the polygon once its smallest y is 0.
float heightOf(std::vector<Point> polygon) {
    // The polygon is taken by value, so the shift leaves the caller's points where they are.
    shiftPolygonToOrigin(polygon);
    return polygonMaxCorner(polygon).y;
}

bool isTurret(int32_t unitType) {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_TURRET_LASER;
}

}  // namespace

// Cuts two decors out of a corner shape. The random values are drawn in a fixed order, scale A,
// scale B, depth A, depth B; changing it would give another piece from the same generator state.
std::vector<Point> buildBaseCornerPiece(const std::vector<Point>& corner, const std::vector<Point>& decorA,
                                        const std::vector<Point>& decorB, engine::RandomGenerator& random) {
    std::vector<Point> a = scaledDecor(decorA, random);
    std::vector<Point> b = scaledDecor(decorB, random);
    const float centreA = centroidX(a);
    const float centreB = centroidX(b);
    // The depth is at most a fifth of the decor's height after scaling: a decor 40 high moves by 0
    // to 8.
    const float depthA = drawBetween(random, 0.0f, 0.2f * heightOf(a));
    const float depthB = drawBetween(random, 0.0f, 0.2f * heightOf(b));
    // Decor A bites into the top edge, decor B (turned a quarter) into the
    // edge that becomes the base's centre line.
    translatePoints(a, 128.0f - centreA, 5.0f - depthA);
    translatePoints(b, 128.0f - centreB, 5.0f - depthB);
    // The pivot lies on x = 128, where the decor's centroid was just put, so the quarter turn
    // brings that centroid to y = 0.
    rotatePoints(b, 90.0f, Point(128.0f, 0.0f));
    std::vector<PointList> pieces =
        clipClosedPolygons({corner}, {a, b}, ClipOperation::Difference, 1.0, "BASE CORNER PIECE");
    // When the cuts split the corner, only the first piece is used; an empty result tells the
    // caller that nothing was left.
    return pieces.empty() ? std::vector<Point>() : std::move(pieces.front());
}

// Fills the base members from one random corner and two decors. A failure before the union leaves
// the members as they were; an outline that cannot be filled is cleared again.
bool PartBlueprint::buildBaseShape(float scale, engine::RandomGenerator& random, const PartShapeLibrary& library) {
    // Each later shape is drawn only if the one before was found, so a null decorB stands for a
    // failure of any of the three. Both decors come from the same set and may be the same shape.
    const ShapePolygon* corner =
        randomShape(library.set(PartShapeLibrary::BaseCornerShapes), "part_base_corners", random);
    const ShapePolygon* decorA =
        corner ? randomShape(library.set(PartShapeLibrary::BaseDecorShapes), "part_base_decors", random) : nullptr;
    const ShapePolygon* decorB =
        decorA ? randomShape(library.set(PartShapeLibrary::BaseDecorShapes), "part_base_decors", random) : nullptr;
    if (decorB == nullptr) {
        engine::logMessage("NO PART BASE: A SHAPE SET IS EMPTY");
        return false;
    }

    const std::vector<Point> quarter = buildBaseCornerPiece(*corner, *decorA, *decorB, random);
    if (quarter.empty()) {
        engine::logMessage("NO PART BASE: THE DECORS LEFT NOTHING OF THE CORNER");
        return false;
    }
    // The quarter is the upper left one: its largest x and smallest y meet at
    // the base's centre. The mirrored copies overlap their neighbours by 4.
    std::vector<Point> upperLeft = quarter;
    // Each copy starts from the untouched quarter, so the four corners carry the same cuts,
    // mirrored.
    translatePoints(upperLeft, 514.0f, 510.0f);
    std::vector<Point> upperRight = quarter;
    translatePoints(upperRight, 510.0f, 510.0f);
    mirrorPoints(upperRight, true, false);
    std::vector<Point> lowerRight = quarter;
    translatePoints(lowerRight, 510.0f, 514.0f);
    mirrorPoints(lowerRight, true, true);
    std::vector<Point> lowerLeft = quarter;
    translatePoints(lowerLeft, 514.0f, 514.0f);
    mirrorPoints(lowerLeft, false, true);
    // The union takes the scale, and the triangles, the inset depth and the inset are all derived
    // from the shape it returns.
    shape = unitePolygons({upperLeft, upperRight, lowerLeft, lowerRight}, false, scale);
    baseTriangles = triangulatePolygon(shape);
    if (baseTriangles.empty()) {
        engine::logMessage("NO PART BASE: THE OUTLINE OF %d POINTS CANNOT BE FILLED", static_cast<int>(shape.size()));
        shape.clear();
        return false;
    }
    // Turrets end here with outline and triangles only; no inset is made for them.
    if (isTurret(unitType)) {
        return true;
    }
    const int depth = baseInsetDepth(unitType, polygonMaxCorner(shape).x);
    std::vector<Point> inset = offsetPolygonInward(shape.data(), static_cast<int>(shape.size()), 0, depth);
    // A reactor keeps its inset as a closed-up glow line, other kinds as a polygon. An empty inset
    // does not fail the base: the reactor's glow lines then stay unchanged, and other kinds store
    // an empty inset.
    if (unitType == UNIT_SHIP_PART_REACTOR) {
        if (!inset.empty()) {
            baseGlowLines = wrapOutlineAsLine(inset);
        }
    } else {
        insetShape = std::move(inset);
    }
    return true;
}

}  // namespace game
