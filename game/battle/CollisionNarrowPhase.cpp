/*
 * Decides whether two bodies touch, and where, by rejecting on boxes first and then crossing
 * segments with outline edges and shield lines. The point reported is the first crossing in edge
 * order, not the nearest one. For a bullet a shield crossing replaces a hull crossing; for two
 * other bodies the shields are tried only when the hulls do not meet. The outlines, their boxes
 * and the shield lines must already be placed for the current pose.
 */
#include "game/battle/CollisionNarrowPhase.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "game/battle/MotionBody.h"
#include "game/battle/SteeringMath.h"
#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::Point;

namespace {

constexpr float bulletReach = 200.0f;

struct Box {
    Point min;
    Point max;
    // Touching counts as overlap. A level or upright segment has a box of no height or width, and
    // a strict test could lose it.
    bool overlaps(const Box& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

Box segmentBox(Point a, Point b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Box outlineBox(const MotionBody& body) {
    return {body.outlineMin, body.outlineMax};
}

// The first crossing of any shield bubble of `body` that takes part (charge
// for bullets, strength for bodies) with start-end.
bool crossesShields(const MotionBody& body, bool bullets, Point start, Point end, GameObject*& bubble,
                    Point& hit) {
    for (const ShieldView& view : body.shieldViews) {
        // Written as a negated comparison so that a NaN charge or strength also leaves the bubble
        // out.
        if (!((bullets ? view.charge : view.strength) > 0.0f) || view.bubble == nullptr) {
            continue;
        }
        for (const std::vector<Point>& line : view.polylines) {
            if (firstCrossing(line.data(), line.size(), false, start, end, hit)) {
                bubble = view.bubble;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool firstCrossing(const Point* points, std::size_t count, bool closed, Point start, Point end, Point& hit) {
    if (count < 2) {
        return false;
    }
    const Box segment = segmentBox(start, end);
    // Four points make four edges when closed and three when open.
    const std::size_t edges = closed ? count : count - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        const Point a = points[i];
        const Point b = points[i + 1 < count ? i + 1 : 0];
        if (!segment.overlaps(segmentBox(a, b))) {
            continue;
        }
        if (segmentCrossesEdge(a, b, start, end, hit)) {
            return true;
        }
    }
    return false;
}

bool findBulletContact(const MotionBody& bullet, const MotionBody& other, BodyContact& contact) {
    const Point start = bullet.position;
    // The segment runs backwards from the bullet: at (500, 0) flying along +x it spans (500, 0) to
    // (300, 0), so a thin hull passed between two ticks is still found.
    const Point end = start - normalizedVector(bullet.getVelocity()) * bulletReach;
    Point hit;
    bool found = false;
    if (outlineBox(other).overlaps(segmentBox(start, end)) &&
        firstCrossing(other.collisionOutline.data(), other.collisionOutline.size(), true, start, end, hit)) {
        contact = {bullet.owner, other.owner, hit, false};
        found = true;
    }
    GameObject* bubble = nullptr;
    // Runs even after a hull hit and overwrites it, so a charged bubble takes the bullet in the
    // hull's place.
    if (other.hasShieldBubbles && crossesShields(other, true, start, end, bubble, hit)) {
        contact = {bubble, bullet.owner, hit, true};
        found = true;
    }
    return found;
}

bool findBodyContact(const MotionBody& a, const MotionBody& b, BodyContact& contact) {
    const std::vector<Point>& outlineA = a.collisionOutline;
    const std::vector<Point>& outlineB = b.collisionOutline;
    const Box boxB = outlineBox(b);
    if (outlineA.size() >= 2 && outlineB.size() >= 2 && outlineBox(a).overlaps(boxB)) {
        for (std::size_t i = 0; i < outlineA.size(); ++i) {
            const Point from = outlineA[i];
            const Point to = outlineA[(i + 1) % outlineA.size()];
            Point hit;
            // An edge outside the other body's box is dropped before the walk over all the other
            // outline's edges.
            if (segmentBox(from, to).overlaps(boxB) &&
                firstCrossing(outlineB.data(), outlineB.size(), true, from, to, hit)) {
                contact = {a.owner, b.owner, hit, false};
                return true;
            }
        }
    }
    // Bubbles count only between a shielded and a bare body; two shielded ones meet hull to hull.
    if (a.hasShieldBubbles == b.hasShieldBubbles) {
        return false;
    }
    const MotionBody& shielded = a.hasShieldBubbles ? a : b;
    const MotionBody& bare = a.hasShieldBubbles ? b : a;
    const std::vector<Point>& outline = bare.collisionOutline;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        GameObject* bubble = nullptr;
        Point hit;
        if (crossesShields(shielded, false, outline[i], outline[i + 1], bubble, hit)) {
            contact = {bubble, bare.owner, hit, true};
            return true;
        }
    }
    return false;
}

}  // namespace game
