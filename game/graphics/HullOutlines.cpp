/*
 * Builds enemy hull outlines from randomly drawn shape pieces. A top and a bottom are joined into
 * a body, and a wing and its mirror image are then united with it or, for supply ships, cut out of
 * it. queenHullOutline places wings by their centroids, strainHullOutline by the vertical edges
 * that findVerticalEdgeMidpoint picks. Both end in scaleToWidth and return an empty outline on
 * failure. The pieces come from the caller's generator, so changing the number or order of draws
 * changes the hull a given generator state produces.
 */
#include "game/graphics/HullOutlines.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/battle/EnemyStrain.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonTools.h"
#include "game/shell/FileValueRanges.h"

namespace game {

using engine::logMessage;
using engine::Point;
using Outline = std::vector<Point>;

namespace {

// True when all three sets of the hull kind have members; logs each empty one.
bool hasAllPieces(const EnemyShapeLibrary& shapes, EnemyShapeLibrary::HullKind kind) {
    // Runs before any draw, so a refused hull uses up no random numbers and drawIndex never
    // divides by an empty set's size. The loop goes on after the first empty set so that each one
    // is logged.
    bool complete = true;
    for (int piece = 0; piece < EnemyShapeLibrary::PieceCount; ++piece) {
        const auto which = static_cast<EnemyShapeLibrary::Piece>(piece);
        if (shapes.set(kind, which).empty()) {
            logMessage("EMPTY SHAPE SET: %s; NO HULL GENERATED", EnemyShapeLibrary::memberName(kind, which));
            complete = false;
        }
    }
    return complete;
}

// A random value of 17 with five pieces picks index 2. The set must not be empty.
int drawIndex(const ShapeSet& set, engine::RandomGenerator& random) {
    return static_cast<int>(static_cast<std::size_t>(random.next()) % set.size());
}

Point centroidOf(const Outline& outline) { return polygonCentroid(outline.data(), static_cast<int>(outline.size())); }

float largestX(const Outline& outline) { return polygonMaxCorner(outline).x; }

float largestY(const Outline& outline) { return polygonMaxCorner(outline).y; }

// Takes its argument by value, so the caller's outline stays where it was.
Outline movedToOrigin(Outline outline) {
    shiftPolygonToOrigin(outline);
    return outline;
}

Outline scaledAboutCentroid(const Outline& outline, float factor) {
    return scalePolygon(outline.data(), static_cast<int>(outline.size()), factor, centroidOf(outline));
}

// Scales the outline to `targetWidth` times `widthShare` and moves it to the
// origin; writes the factor used. An outline without width cannot be scaled.
bool scaleToWidth(Outline& outline, int targetWidth, float widthShare, float& factor) {
    const float width = largestX(outline);
    // The negated comparison also refuses a width that is not a number.
    if (outline.empty() || !(width > 0.0f)) {
        logMessage("HULL OUTLINE HAS NO WIDTH; NO HULL GENERATED");
        outline.clear();
        return false;
    }
    // A width of 600, a target of 300 and a share of 0.75 give 0.375. Both axes use the same
    // factor, so the proportions stay.
    factor = static_cast<float>(targetWidth) / width * widthShare;
    outline = movedToOrigin(scaledAboutCentroid(outline, factor));
    // Pieces of a damaged shape file can be thin enough that the width's
    // scale throws the height out beyond what a unit can be.
    const Point extent = polygonMaxCorner(outline);
    // Written as a negated test so that an extent that is not a number fails as well.
    if (!(extent.x <= maxUnitCoordinate && extent.y <= maxUnitCoordinate)) {
        logMessage("HULL OUTLINE OF %g x %g IS LARGER THAN A UNIT CAN BE; NO HULL GENERATED",
                   static_cast<double>(extent.x), static_cast<double>(extent.y));
        outline.clear();
        return false;
    }
    return true;
}

}  // namespace

Outline queenHullOutline(int targetWidth, const EnemyStrain& strain, engine::RandomGenerator& random,
                         const EnemyShapeLibrary& shapes) {
    // For queens the class only chooses between two shape families: zero takes the second, any
    // other value the first.
    const bool firstKind = strain.enemyClass != 0;
    const auto kind = firstKind ? EnemyShapeLibrary::FirstQueen : EnemyShapeLibrary::SecondQueen;
    if (!hasAllPieces(shapes, kind)) {
        return {};
    }
    const ShapeSet& tops = shapes.set(kind, EnemyShapeLibrary::Tops);
    const ShapeSet& bottoms = shapes.set(kind, EnemyShapeLibrary::Bottoms);
    const ShapeSet& wings = shapes.set(kind, EnemyShapeLibrary::Wings);
    int wingIndex = 0;
    int topIndex = 0;
    int bottomIndex = 0;
    // The first kind draws its wing before the body and the second kind after it. Making the two
    // alike would give different pieces for the same generator state.
    if (firstKind) {
        wingIndex = drawIndex(wings, random);
        topIndex = drawIndex(tops, random);
        bottomIndex = drawIndex(bottoms, random);
    } else {
        topIndex = drawIndex(tops, random);
        bottomIndex = drawIndex(bottoms, random);
        wingIndex = drawIndex(wings, random);
    }

    Outline hull = assembleTwoRows(tops[static_cast<std::size_t>(topIndex)],
                                   bottoms[static_cast<std::size_t>(bottomIndex)], 1.0f);
    const float hullWidth = largestX(hull);
    const float hullHeight = largestY(hull);

    const Outline wing = movedToOrigin(scaledAboutCentroid(wings[static_cast<std::size_t>(wingIndex)], 0.95f));
    Outline leftWing = movedToOrigin(wing);
    Outline rightWing = wing;
    mirrorPoints(rightWing, true, false);
    // Mirroring can move the points away from the origin, so the wing is shifted back before its
    // centroid is taken.
    rightWing = movedToOrigin(rightWing);
    const Point leftCentre = centroidOf(leftWing);
    const Point rightCentre = centroidOf(rightWing);
    // Each wing is centred on a side of the body at half its height. For a 400 x 300 body the left
    // centroid goes to (0, 150) and the right one to (401, 150), so part of each wing overlaps the
    // body and part sticks out.
    translatePoints(leftWing, -leftCentre.x, hullHeight / 2.0f - leftCentre.y);
    translatePoints(rightWing, hullWidth + 1.0f - rightCentre.x, hullHeight / 2.0f - rightCentre.y);

    // Part of the left wing lies at negative x until this shift. All three outlines move by the
    // same amount, so their places relative to each other stay.
    translatePoints(hull, 512.0f, 512.0f);
    translatePoints(leftWing, 512.0f, 512.0f);
    translatePoints(rightWing, 512.0f, 512.0f);
    Outline result = unitePolygons({hull, leftWing, rightWing}, false, 1.0f);

    float factor = 0.0f;
    if (!scaleToWidth(result, targetWidth, 1.0f, factor)) {
        return {};
    }
    logMessage("QUEEN BB %f %f - TARGET SIZE: %d", static_cast<double>(largestX(result)),
               static_cast<double>(largestY(result)), targetWidth);
    return result;
}

Outline strainHullOutline(int targetWidth, const EnemyStrain& strain, engine::RandomGenerator& random,
                          const EnemyShapeLibrary& shapes) {
    EnemyShapeLibrary::HullKind kind = EnemyShapeLibrary::LightEnemy;
    switch (static_cast<EnemyClass>(strain.enemyClass)) {
    case EnemyClass::Light:
        kind = EnemyShapeLibrary::LightEnemy;
        break;
    case EnemyClass::Heavy:
        kind = EnemyShapeLibrary::HeavyEnemy;
        break;
    case EnemyClass::Supply:
        kind = EnemyShapeLibrary::SupplyEnemy;
        break;
    // An unknown class is refused here, before any random number is drawn.
    default:
        logMessage("UNKNOWN ENEMY CLASS %d; NO HULL GENERATED", strain.enemyClass);
        return {};
    }
    if (!hasAllPieces(shapes, kind)) {
        return {};
    }
    const bool supply = kind == EnemyShapeLibrary::SupplyEnemy;
    const ShapeSet& tops = shapes.set(kind, EnemyShapeLibrary::Tops);
    const ShapeSet& bottoms = shapes.set(kind, EnemyShapeLibrary::Bottoms);
    const ShapeSet& wings = shapes.set(kind, EnemyShapeLibrary::Wings);
    const int topIndex = drawIndex(tops, random);
    const int bottomIndex = drawIndex(bottoms, random);
    const int wingIndex = drawIndex(wings, random);
    if (kind == EnemyShapeLibrary::HeavyEnemy) {
        logMessage("HEAVY SHIP WING: %d HULL_TOP: %d HULL_BOTTOM: %d", wingIndex, topIndex, bottomIndex);
    }
    logMessage("CREATING ENEMY STRAIN WITH WING: %d  HULL_TOP: %d HULL_BOTTOM: %d", wingIndex, topIndex,
               bottomIndex);

    Outline hull = movedToOrigin(assembleTwoRows(tops[static_cast<std::size_t>(topIndex)],
                                                 bottoms[static_cast<std::size_t>(bottomIndex)], 1.0f));
    const ShapePolygon& wingPiece = wings[static_cast<std::size_t>(wingIndex)];
    // The areas serve only the log line. The wing is measured before it is enlarged, and the ratio
    // is logged as 0 for a body without area to avoid dividing by it.
    const float hullArea = polygonArea(hull.data(), static_cast<int>(hull.size()));
    const float wingArea = polygonArea(wingPiece.data(), static_cast<int>(wingPiece.size()));
    logMessage("SHIP_AREA: %f WING_AREA:% f RATIO: %f", static_cast<double>(hullArea), static_cast<double>(wingArea),
               hullArea > 0.0f ? static_cast<double>(wingArea / hullArea) : 0.0);

    // Supply wings are enlarged less, to 1.25 times instead of 2.5; they are cut out of the body
    // rather than added to it.
    const Outline wing = movedToOrigin(scaledAboutCentroid(wingPiece, supply ? 1.25f : 2.5f));
    const int hullCount = static_cast<int>(hull.size());
    // The wings attach at the midpoints of the body's outermost vertical edges. A body without
    // such an edge gives (0, 0).
    const Point hullLeft = findVerticalEdgeMidpoint(hull.data(), hullCount, false);
    const Point hullRight = findVerticalEdgeMidpoint(hull.data(), hullCount, true);

    Outline leftWing = movedToOrigin(wing);
    Outline rightWing = movedToOrigin(wing);
    mirrorPoints(rightWing, true, false);
    rightWing = movedToOrigin(rightWing);

    // The overlap is at least 5 pixels, and a random value of 12136 adds about 10. The number is
    // drawn for supply ships too, which then discard it, so each hull that gets this far takes
    // four draws.
    float overlap = static_cast<float>(random.next()) / 1213.5926f + 5.0f;
    if (supply) {
        overlap = 0.0f;
    }
    // A wing joins by the edge that faces the body: the left wing by its rightmost vertical edge,
    // the right wing by its leftmost.
    const Point wingRoot = findVerticalEdgeMidpoint(leftWing.data(), static_cast<int>(leftWing.size()), true);
    const Point otherRoot = findVerticalEdgeMidpoint(rightWing.data(), static_cast<int>(rightWing.size()), false);

    translatePoints(hull, 512.0f, 512.0f);
    // With the body's edge at x = 0, the wing's root at 80 and an overlap of 15, the wing moves by
    // -63. Its root then lies 17 pixels inside the body, before the common shift of 512.
    translatePoints(leftWing, hullLeft.x - wingRoot.x + overlap + 2.0f + 512.0f, hullLeft.y - wingRoot.y + 512.0f);
    translatePoints(rightWing, hullRight.x - otherRoot.x - overlap - 2.0f + 512.0f,
                    hullRight.y - otherRoot.y + 512.0f);

    Outline result;
    if (supply) {
        // The supply root sits 2 pixels inside the body, and moving it out by 5 leaves it 3 pixels
        // outside the edge. The cut therefore starts beyond the body's side and leaves no thin
        // strip there.
        translatePoints(leftWing, -5.0f, 0.0f);
        translatePoints(rightWing, 5.0f, 0.0f);
        // The left wing is flipped over its largest x, so it points towards the body instead of
        // away. With the axis at 509, a point at 450 goes to 568.
        const float leftAxis = largestX(leftWing);
        for (Point& p : leftWing) {
            p.x = 2.0f * leftAxis - p.x;
        }
        // The search for the smallest x starts from a real point, because a start of 0 would win
        // over the shifted wing's larger values. The test for empty guards front().
        float rightAxis = rightWing.empty() ? 0.0f : rightWing.front().x;
        for (const Point& p : rightWing) {
            rightAxis = std::fmin(rightAxis, p.x);
        }
        for (Point& p : rightWing) {
            p.x = 2.0f * rightAxis - p.x;
        }
        result = subtractPolygons(hull, leftWing, rightWing);
    } else {
        result = unitePolygons({hull, leftWing, rightWing}, false, 1.0f);
    }
    // scaleToWidth reads the largest x as the width, so the outline has to start at x = 0 first.
    result = movedToOrigin(std::move(result));

    float factor = 0.0f;
    // Supply hulls fill only three quarters of the target width.
    if (!scaleToWidth(result, targetWidth, supply ? 0.75f : 1.0f, factor)) {
        return {};
    }
    logMessage("STRAIN SHIP WIDTH: %f  SCALE: %f  TARGET_SIZE: %d", static_cast<double>(largestX(result)),
               static_cast<double>(factor), targetWidth);
    return result;
}

// Returns the midpoint of the outermost nearly vertical edge on the chosen side, in the outline's
// own coordinates. The result is (0, 0) when there is no such edge, the same as for bad input, so
// callers cannot tell the two apart.
Point findVerticalEdgeMidpoint(const Point* points, int count, bool rightmost) {
    if (points == nullptr || count < 3) {
        logMessage("ERROR IN EDGE FIND FUNCTION");
        return {0.0f, 0.0f};
    }
    bool found = false;
    float bestMean = 0.0f;
    float bestLength = 0.0f;
    Point best{0.0f, 0.0f};
    for (int i = 1; i <= count; ++i) {
        const Point& a = points[i - 1];
        // The modulo wraps the last point to the first, so the closing edge is tested too.
        const Point& b = points[i % count];
        const double dx = static_cast<double>(b.x) - a.x;
        const double dy = static_cast<double>(b.y) - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // The angle is measured from the y axis. Rounding can push the ratio just past 1, where
        // acos has no value, hence the clamp. A zero-length edge counts as 90 degrees and is
        // dropped below.
        double angle = length > 0.0 ? std::acos(std::fmax(-1.0, std::fmin(1.0, dy / length))) * 180.0 / M_PI : 90.0;
        if (angle < 1.1920929e-7) {
            angle = 0.0;
        }
        // Accepts edges within one degree of vertical in either direction, since the winding
        // decides whether an edge reads as 0 or 180. An edge 100 high may lean by about 1.7
        // pixels.
        if (!(angle < 1.0 || angle > 179.0)) {
            continue;
        }
        const float mean = (a.x + b.x) * 0.5f;
        const auto edgeLength = static_cast<float>(length);
        bool better = false;
        // The leftmost search takes its first candidate outright, because a starting mean of 0
        // would beat edges at positive x. The rightmost search compares with 0 from the start and
        // so relies on x not being negative.
        if (rightmost || found) {
            better = rightmost ? mean > bestMean : mean < bestMean;
            // Edges whose mean x differs by less than 0.1 count as level, and the longer one wins:
            // a 60 pixel edge at 50.05 replaces a 20 pixel edge at 50 in either search.
            better = better || (std::fabs(mean - bestMean) < 0.1f && edgeLength > bestLength);
        } else {
            better = true;
        }
        if (better) {
            found = true;
            bestMean = mean;
            bestLength = edgeLength;
            best = Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        }
    }
    return best;
}

}  // namespace game
