// PartBlueprint: the turrets of gun, laser and missile turrets, their barrels
// and the dish of shield generators.

#include <algorithm>
#include <cfloat>

#include "engine/base/Log.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonClipping.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonTools.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// A top and a bottom corner piece drawn in that order; false (logged) when a
// set is empty.
bool drawRowPieces(const PartShapeLibrary& library, PartShapeLibrary::SetIndex topSet,
                   PartShapeLibrary::SetIndex bottomSet, engine::RandomGenerator& random, const ShapePolygon*& top,
                   const ShapePolygon*& bottom) {
    // The two draws share one generator and the top comes first. Without a top the bottom is not
    // drawn, so nothing more is taken from the generator for this row pair.
    top = randomShape(library.set(topSet), PartShapeLibrary::memberName(topSet), random);
    bottom = top ? randomShape(library.set(bottomSet), PartShapeLibrary::memberName(bottomSet), random) : nullptr;
    return bottom != nullptr;
}

// The outline of two rows and its triangles; false (logged) when nothing
// fillable is left.
bool storeTurretOutline(PartBlueprint& part, const ShapePolygon& top, const ShapePolygon& bottom, float factor,
                        const char* what) {
    // The results go straight into the part before the fill test, which is why a failure has to
    // clear them again.
    part.turretShape = assembleTwoRows(top, bottom, factor);
    part.turretTriangles = triangulatePolygon(part.turretShape);
    if (part.turretTriangles.empty()) {
        engine::logMessage("NO %s: THE OUTLINE OF %d POINTS CANNOT BE FILLED", what,
                           static_cast<int>(part.turretShape.size()));
        // An empty turretShape is how a part without a turret is recognised:
        // buildTurretInsetOutlines tests exactly this.
        part.turretShape.clear();
        return false;
    }
    return true;
}

// The highest crossing of the turret's outline with the upright line through
// its centroid, moved by the picture margin; the margin alone without one.
Point barrelAttachPointOf(const std::vector<Point>& outline) {
    const int count = static_cast<int>(outline.size());
    const Point centre = polygonCentroid(outline.data(), count);
    // FLT_MAX marks "no crossing yet"; an x still equal to it after the call means that the
    // outline was not met.
    Point hit(FLT_MAX, FLT_MAX);
    // The segment shares the centroid's x and reaches to five times its y. For a centroid at (30,
    // 40) it lies between (30, 200) and (30, 40), so it points upwards as long as the centroid's y
    // is positive.
    intersectSegmentWithPolyline(outline.data(), count, 0.0f, hit, true, Point(centre.x, 5.0f * centre.y), centre);
    if (hit.x == FLT_MAX) {
        return Point(partSpriteMargin, partSpriteMargin);
    }
    return hit + Point(partSpriteMargin, partSpriteMargin);
}

// The barrel's two add-on pieces: a 12 x 12 octagon and a 12 x 12 square.
const std::vector<Point>& barrelPiece(int index) {
    // Built once on first use, so the returned reference stays valid. The index is not checked and
    // must be 0 or 1.
    static const std::vector<Point> pieces[2] = {
        {{4, 0}, {0, 4}, {0, 8}, {4, 12}, {8, 12}, {12, 8}, {12, 4}, {8, 0}},
        {{0, 0}, {0, 12}, {12, 12}, {12, 0}},
    };
    return pieces[index];
}

// The barrel with two copies of the piece centred on its left and right edge
// at a random height: cut out in the upper half, added in the lower half.
std::vector<Point> attachBarrelPiece(const std::vector<Point>& barrel, std::vector<Point> piece, float width,
                                     float length, engine::RandomGenerator& random) {
    // Taken by value because the piece itself becomes the right-hand copy once the left one has
    // been made from it.
    const Point centre = polygonCentroid(piece.data(), static_cast<int>(piece.size()));
    const float height = drawBetween(random, 0.0f, length);
    std::vector<Point> left = piece;
    // Moves the copy's centroid to x = 0 at the drawn height. An unscaled piece has its centroid
    // at (6, 6), so for height 50 the left copy is shifted by (-6, 44), and half of it lies
    // outside the barrel.
    translatePoints(left, -centre.x, height - centre.y);
    translatePoints(piece, width - centre.x, height - centre.y);
    // For a length of 128, height 100 cuts two notches and height 30 adds two bumps; exactly 64
    // still adds.
    const ClipOperation operation = height > length * 0.5f ? ClipOperation::Difference : ClipOperation::Union;
    std::vector<PointList> result = clipClosedPolygons({barrel}, {left, piece}, operation, 1.0, "BARREL ADD-ON");
    // Clipping may give several polygons, of which the first is kept. An empty result ends the
    // caller's loop and makes it report that no barrel is left.
    return result.empty() ? std::vector<Point>() : std::move(result.front());
}

// The centroid keeps its place, so the corners move: a 20 x 128 rectangle at the origin scaled by
// 0.5 has its low corner at (5, 32). Callers that need the origin shift the result afterwards.
std::vector<Point> scaledAboutCentroid(const std::vector<Point>& polygon, float factor) {
    const int count = static_cast<int>(polygon.size());
    return scalePolygon(polygon.data(), count, factor, polygonCentroid(polygon.data(), count));
}

}  // namespace

// Draws the corner pieces, settles the scale, stores outline and triangles, then finds the
// barrel's place on the finished outline. The gun's sets must be filled for a laser too, since its
// second draw follows a successful first one and overwrites both pointers.
bool PartBlueprint::buildTurretShape(engine::RandomGenerator& random, const PartShapeLibrary& library) {
    const ShapePolygon* top = nullptr;
    const ShapePolygon* bottom = nullptr;
    if (!drawRowPieces(library, PartShapeLibrary::TurretTopCornerShapes, PartShapeLibrary::TurretBottomCornerShapes, random,
                       top, bottom)) {
        return false;
    }
    // A laser draws its own pair after the gun's.
    if (unitType == UNIT_SHIP_PART_TURRET_LASER &&
        !drawRowPieces(library, PartShapeLibrary::LaserTurretTopCornerShapes, PartShapeLibrary::LaserTurretBottomCornerShapes,
                       random, top, bottom)) {
        return false;
    }
    // A norm() of 0.5 gives 0.5 * 0.4 + 0.8 = 1.0.
    turretScale = norm() * 0.4f + 0.8f;
    engine::logMessage("TURRET_SCALE: %f", static_cast<double>(turretScale));
    // Parts up to size 65 get a fixed scale instead, set after the log line, which therefore shows
    // the computed one.
    if (size <= 65.0f) {
        turretScale = 1.1f;
    }
    // A part of size 128 at scale 1.0 gets the factor 128 / 256 * 0.5 = 0.25.
    if (!storeTurretOutline(*this, *top, *bottom, size / 256.0f * 0.5f * turretScale, "TURRET")) {
        return false;
    }
    barrelAttachPoint = barrelAttachPointOf(turretShape);
    return true;
}

// Needs the outline of an earlier successful turret build. It makes two inner outlines: both are
// cut into stripes, and the second is also kept as the filled inset.
bool PartBlueprint::buildTurretInsetOutlines(engine::RandomGenerator& random) {
    if (turretShape.empty()) {
        engine::logMessage("NO TURRET INSETS: THE TURRET HAS NO OUTLINE");
        return false;
    }
    const float largestX = polygonMaxCorner(turretShape).x;
    // Depths are cut to whole numbers. With a largest x of 50, depthA is 12 below size 128 and 5
    // from there on, while depthB is 10; a very small turret can get depth 0.
    const int depthA = static_cast<int>(largestX * (size < 128.0f ? 0.25f : 0.1f));
    const int depthB = static_cast<int>(largestX * 0.2f);
    const int count = static_cast<int>(turretShape.size());
    const std::vector<Point> innerA = offsetPolygonInward(turretShape.data(), count, 0, depthA);
    const std::vector<Point> innerB = offsetPolygonInward(turretShape.data(), count, 0, depthB);
    turretInsetShape = innerB;
    // An inset that shrinks to nothing is no failure: it stays empty, without triangles, and the
    // method still returns true.
    if (!turretInsetShape.empty()) {
        turretInsetTriangles = triangulatePolygon(turretInsetShape);
    }
    // The groups are appended, A before B, so a second call on the same part would add two more.
    turretStripeGroups.push_back(cutOutlineStripes(innerA, random));
    turretStripeGroups.push_back(cutOutlineStripes(innerB, random));
    return true;
}

// Works at full size, about 20 x 128, and scales down to the part's size at the end, so the add-on
// pieces keep their proportion to the barrel.
bool PartBlueprint::buildBarrelShape(float turretScaleValue, engine::RandomGenerator& random) {
    // A turret scale below 1 counts as 1. With size 100 and scale 1.2 the rectangle is 26.4 wide
    // and 153.6 long.
    const float s = std::max(turretScaleValue, 1.0f);
    const float baseWidth = size > 70.0f && s > 1.0f ? 22.0f : 20.0f;
    const float length = 128.0f * s;
    const float width = baseWidth * s;
    std::vector<Point> barrel = {{0.0f, 0.0f}, {0.0f, length}, {width, length}, {width, 0.0f}};
    // Up to size 64 the barrel stays a plain rectangle and takes nothing from the generator.
    if (size > 64.0f) {
        for (int i = 0; i < 2 && !barrel.empty(); ++i) {
            std::vector<Point> piece = scaledAboutCentroid(barrelPiece(random.next() % 2), s);
            shiftPolygonToOrigin(piece);
            // Width and length remain those of the plain rectangle, so the second pair is centred
            // on the original edges even if the first pair changed the outline.
            barrel = attachBarrelPiece(barrel, std::move(piece), width, length, random);
        }
    }
    if (barrel.empty()) {
        engine::logMessage("NO BARREL: THE ADD-ONS LEFT NOTHING");
        return false;
    }
    // Added pieces can reach below x = 0, so the outline is brought back to the origin.
    shiftPolygonToOrigin(barrel);
    // Scaling about the centroid moves the low corner off the origin again, hence the second
    // shift. At size 128 the factor is 0.25, which turns 20 x 128 into 5 x 32.
    barrel = scaledAboutCentroid(barrel, size / 256.0f * 0.5f);
    shiftPolygonToOrigin(barrel);
    barrelShape = std::move(barrel);
    barrelTriangles = triangulatePolygon(barrelShape);
    if (barrelTriangles.empty()) {
        engine::logMessage("NO BARREL: THE OUTLINE OF %d POINTS CANNOT BE FILLED", static_cast<int>(barrelShape.size()));
        barrelShape.clear();
        return false;
    }
    return true;
}

bool PartBlueprint::buildMissileTurretShape(engine::RandomGenerator& random, const PartShapeLibrary& library) {
    const ShapePolygon* top = nullptr;
    const ShapePolygon* bottom = nullptr;
    if (!drawRowPieces(library, PartShapeLibrary::MissileTurretTopCornerShapes,
                       PartShapeLibrary::MissileTurretBottomCornerShapes, random, top, bottom)) {
        return false;
    }
    // A norm() of 0.5 gives 1.05. Small parts get no fixed scale here, and barrelAttachPoint is
    // left as it was.
    turretScale = norm() * 0.3f + 0.9f;
    engine::logMessage("TURRET_SCALE: %f", static_cast<double>(turretScale));
    if (!storeTurretOutline(*this, *top, *bottom, size / 256.0f * 0.5f * turretScale, "MISSILE TURRET")) {
        return false;
    }
    // A quarter of the largest x, cut to a whole number: 50 gives 12.
    const auto depth = static_cast<int>(polygonMaxCorner(turretShape).x * 0.25f);
    turretInsetShape = offsetPolygonInward(turretShape.data(), static_cast<int>(turretShape.size()), 0, depth);
    if (!turretInsetShape.empty()) {
        turretInsetTriangles = triangulatePolygon(turretInsetShape);
    }
    return true;
}

bool PartBlueprint::buildShieldDishShape(engine::RandomGenerator& random, const PartShapeLibrary& library) {
    const ShapePolygon* top = nullptr;
    const ShapePolygon* bottom = nullptr;
    if (!drawRowPieces(library, PartShapeLibrary::ShieldDishTopCornerShapes, PartShapeLibrary::ShieldDishBottomCornerShapes,
                       random, top, bottom)) {
        return false;
    }
    // The dish shares turretShape and turretTriangles with the turrets but leaves turretScale
    // alone. For size 128 and a norm() of 0.5 the factor is 0.5 * 0.7 * 0.85 = 0.2975.
    return storeTurretOutline(*this, *top, *bottom, size / 256.0f * 0.7f * (norm() * 0.3f + 0.7f), "SHIELD DISH");
}

}  // namespace game
