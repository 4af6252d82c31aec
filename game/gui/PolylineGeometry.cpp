/*
 * Answers geometric questions about segments, polylines and polygons given as point lists: where
 * they cross, which point is nearest, what lies at a fraction of the length, and how a path looks
 * smoothed. The functions are independent of one another apart from the small vector helpers at
 * the top, and they keep no state. They differ in how they treat the end of a list:
 * intersectSegmentWithPolyline and isPointInPolygon join the last point to the first,
 * nearestPointOnPolyline and smoothPathCatmullRom are told by a flag, and the two functions
 * working with a fraction of the length leave the path open.
 */
#include "game/gui/PolylineGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace game {

using engine::Point;

namespace {

constexpr float radiansToDegrees = 57.29578f;

float length(Point v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// Unit vector of v; a zero vector stays zero.
Point normalized(Point v) {
    const float len = length(v);
    if (len == 0.0f) {
        return {0.0f, 0.0f};
    }
    return {v.x / len, v.y / len};
}

// Counter-clockwise rotation about the origin (y up).
Point rotated(Point v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Angle between two unit vectors in radians; below FLT_EPSILON reads as 0.
// The dot product is clamped so rounding past +-1 cannot produce NaN.
float angleBetweenUnits(Point a, Point b) {
    const float angle = std::acos(std::clamp(dot(a, b), -1.0f, 1.0f));
    return std::fabs(angle) < FLT_EPSILON ? 0.0f : angle;
}

// Whether the crossing of segment start-end with edge a-b is clean enough to
// count: not too shallow and not at the edge's corners.
bool crossingAccepted(Point a, Point b, Point start, Point end, float tolerance) {
    const Point edgeDirection = normalized(normalized(b - a));
    const Point segmentDirection = normalized(normalized(start - end));
    const float degrees =
        std::fabs(angleBetweenUnits(edgeDirection, segmentDirection) * radiansToDegrees);
    // Directions may agree or oppose, so near-parallel lines read as close to 0 or close to 180
    // degrees, and both are refused: a tolerance of 5 accepts angles between 5 and 175. The
    // negated form also refuses a NaN angle.
    if (!(degrees > tolerance && degrees < 180.0f - tolerance)) {
        return false;
    }
    // Here the same tolerance is a distance. It is measured from both ends of the segment to both
    // corners of the edge, not from the crossing point.
    return length(start - a) > tolerance && length(start - b) > tolerance &&
           length(end - a) > tolerance && length(end - b) > tolerance;
}


// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape how it leaves and arrives.
// Evenly spaced values 0, 10, 20, 30 give 15 at t = 0.5.
Point catmullRom(Point p0, Point p1, Point p2, Point p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    auto axis = [&](float a0, float a1, float a2, float a3) {
        return 0.5f * (2.0f * a1 + (a2 - a0) * t + (2.0f * a0 - 5.0f * a1 + 4.0f * a2 - a3) * t2 +
                       (-a0 + 3.0f * a1 - 3.0f * a2 + a3) * t3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace

bool segmentCrossesEdge(Point a, Point b, Point start, Point end, Point& hit) {
    const Point d = end - start;
    const float denominator = (a.y - b.y) * d.x - (a.x - b.x) * d.y;
    if (denominator == 0.0f) {
        return false;  // parallel: no single crossing
    }
    // s is the position on the edge counted from b to a, u the position on the segment from start
    // to end. Edge (5, 10)-(5, 0) and segment (0, 5)-(10, 5) give a denominator of 100 and 0.5 for
    // both, so the hit is (5, 5).
    const float s = ((start.y - b.y) * d.x - (start.x - b.x) * d.y) / denominator;
    const float u = ((start.y - b.y) * (a.x - b.x) - (start.x - b.x) * (a.y - b.y)) / denominator;
    // Both ends count as part of each line, so a segment through a shared corner can cross both
    // edges that meet there. On failure hit is left as it was.
    if (s < 0.0f || s > 1.0f || u < 0.0f || u > 1.0f) {
        return false;
    }
    hit = start + d * u;
    return true;
}

float atan2Float(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float angleDistanceDegrees(float a, float b) {
    float d = static_cast<float>(std::fmod(static_cast<double>(b), 360.0)) -
              static_cast<float>(std::fmod(static_cast<double>(a), 360.0));
    // Takes the short way round: 350 and 10 differ by -340, which becomes 20. One turn is enough
    // when both angles have the same sign, as their remainders then differ by less than 360.
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return std::fabs(d);
}

bool intersectSegmentWithPolyline(const Point* points, int count, float tolerance, Point& hit,
                                  bool nearest, Point start, Point end) {
    if (count < 2) {
        return false;
    }
    bool found = false;
    Point best;
    float bestDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Point a = points[i];
        // The index wraps, so the edge from the last point to the first is tested too.
        const Point b = points[(i + 1) % count];
        Point crossing;
        if (!segmentCrossesEdge(a, b, start, end, crossing)) {
            continue;
        }
        // A tolerance of 0 or less switches the extra checks off and takes crossings at any angle
        // and at corners.
        if (tolerance > 0.0f && !crossingAccepted(a, b, start, end, tolerance)) {
            continue;
        }
        // Without nearest the first crossing in list order ends the search, however far from start
        // it lies.
        if (!nearest) {
            hit = crossing;
            return true;
        }
        const Point offset = crossing - start;
        // Squared distances order the same way as real ones and save the root. On a tie the
        // earlier edge stays.
        const float distance = dot(offset, offset);
        if (!found || distance < bestDistance) {
            found = true;
            best = crossing;
            bestDistance = distance;
        }
    }
    if (found) {
        hit = best;
    }
    return false;
}

float nearestPointOnPolyline(const Point* points, int count, bool open, Point query,
                             Point& nearest) {
    float best = FLT_MAX;
    Point bestPoint{0.0f, 0.0f};
    // Segment from `other` to `base`. The squared length is truncated to a
    // whole number, so segments shorter than 1 snap to `base`.
    auto consider = [&](Point base, Point other) {
        const Point d = other - base;
        const float squaredLength = std::trunc(dot(d, d));
        Point candidate = base;
        if (squaredLength != 0.0f) {
            // r is the position from base (0) to other (1), and values outside that range snap to
            // the nearer end. For base (0, 0), other (10, 0) and query (4, 3) the squared length
            // is 100, r is 0.4, and the candidate (4, 0) lies 3 away.
            const float r = dot(query - base, d) / squaredLength;
            if (r > 1.0f) {
                candidate = other;
            } else if (r >= 0.0f) {
                candidate = base + d * r;
            }
        }
        const float distance = length(query - candidate);
        if (distance < best) {
            best = distance;
            bestPoint = candidate;
        }
    };
    // With fewer than two points nothing is considered, and the caller gets FLT_MAX with the point
    // (0, 0).
    if (count >= 2) {
        for (int i = 1; i < count; ++i) {
            consider(points[i], points[i - 1]);
        }
        if (!open) {
            consider(points[0], points[count - 1]);
        }
    }
    nearest = bestPoint;
    return best;
}

Point pointAlongPolyline(std::vector<Point> points, float fraction) {
    if (points.size() < 2) {
        return {0.0f, 0.0f};
    }
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += length(points[i] - points[i - 1]);
    }
    const float target = total * fraction;
    float travelled = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point span = points[i] - points[i - 1];
        const float spanLength = length(span);
        // Both bounds are inclusive, so a target exactly on a joint is settled by the earlier
        // span. On (0, 0), (10, 0), (10, 10) a fraction of 0.75 means 15 of 20 units: the second
        // span starts at 10, and 5 more give (10, 5).
        if (travelled <= target && target <= travelled + spanLength) {
            return points[i - 1] + normalized(span) * (target - travelled);
        }
        travelled += spanLength;
    }
    // Reached when the target lies off the path: a fraction above 1 gives the end point, a
    // negative one gives (0, 0).
    return fraction >= 1.0f ? points.back() : Point{0.0f, 0.0f};
}

std::vector<Point> cutPolylineAtFraction(std::vector<Point> points, float fraction) {
    std::vector<Point> result;
    if (points.size() < 2) {
        return result;
    }
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += length(points[i] - points[i - 1]);
    }
    const float target = total * fraction;
    float travelled = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point span = points[i] - points[i - 1];
        const float spanLength = length(span);
        // The start of each span passed is kept, and the cut point closes the list. A fraction of
        // 0 therefore returns the first point twice.
        result.push_back(points[i - 1]);
        if (travelled <= target && target <= travelled + spanLength) {
            result.push_back(points[i - 1] + normalized(span) * (target - travelled));
            return result;
        }
        travelled += spanLength;
    }
    return fraction >= 1.0f ? points : result;
}

bool segmentIntersectsRect(double x0, double y0, double x1, double y1, float xmin, float ymin,
                           float xmax, float ymax) {
    const double left = xmin;
    const double bottom = ymin;
    const double right = xmax;
    const double top = ymax;
    auto outcode = [&](double x, double y) {
        // One bit for each side the point lies beyond: 1 left, 2 right, 4 below, 8 above. A point
        // on the border has no bit set and counts as inside.
        int code = 0;
        if (x < left) {
            code |= 1;
        } else if (x > right) {
            code |= 2;
        }
        if (y < bottom) {
            code |= 4;
        } else if (y > top) {
            code |= 8;
        }
        return code;
    };
    int code0 = outcode(x0, y0);
    int code1 = outcode(x1, y1);
    // Exact arithmetic settles within four clips; the cap only guards against
    // rounding bouncing an end between two boundaries, and an undecided
    // segment counts as crossing so that a visible line is never culled.
    for (int step = 0; step < 16; ++step) {
        if ((code0 | code1) == 0) {
            return true;
        }
        // A shared bit means both ends lie beyond the same side, so no part can reach the
        // rectangle. With the rectangle 0..10 on both axes, (-6, 6)-(2, 14) has codes 1 and 8;
        // clipping at the left side moves the first end to (0, 12), code 8, and the shared bit
        // rejects it.
        if ((code0 & code1) != 0) {
            return false;
        }
        const int outside = code0 != 0 ? code0 : code1;
        double x = 0.0;
        double y = 0.0;
        // The divisions are sound because the ends share no bit: when one lies beyond this side
        // the other does not, so their coordinates on that axis differ.
        if ((outside & 8) != 0) {
            x = x0 + (x1 - x0) * (top - y0) / (y1 - y0);
            y = top;
        } else if ((outside & 4) != 0) {
            x = x0 + (x1 - x0) * (bottom - y0) / (y1 - y0);
            y = bottom;
        } else if ((outside & 2) != 0) {
            y = y0 + (y1 - y0) * (right - x0) / (x1 - x0);
            x = right;
        } else {
            y = y0 + (y1 - y0) * (left - x0) / (x1 - x0);
            x = left;
        }
        // Equal non-zero codes were rejected above, so this comparison names the end that was
        // clipped.
        if (outside == code0) {
            x0 = x;
            y0 = y;
            code0 = outcode(x0, y0);
        } else {
            x1 = x;
            y1 = y;
            code1 = outcode(x1, y1);
        }
    }
    return true;
}

std::vector<Point> polygonBoundingBox(const Point* points, int count) {
    // The maxima start at 0, so a polygon lying wholly at negative coordinates still gets 0 as its
    // right or top. An empty list keeps the starting values, with the minimum far above the
    // maximum.
    double minX = 2147483647.0;
    double minY = 2147483647.0;
    double maxX = 0.0;
    double maxY = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x;
        const double y = points[i].y;
        if (x < minX) {
            // Truncation goes toward zero, 10.9 to 10 and -10.9 to -10, so the box can fall short
            // of the outline by less than one unit.
            minX = std::trunc(x);
        }
        if (y < minY) {
            minY = std::trunc(y);
        }
        if (x > maxX) {
            maxX = std::trunc(x);
        }
        if (y > maxY) {
            maxY = std::trunc(y);
        }
    }
    const float left = static_cast<float>(minX);
    const float bottom = static_cast<float>(minY);
    const float right = static_cast<float>(maxX);
    const float top = static_cast<float>(maxY);
    return {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
}

int turnDirectionTowards(Point heading, Point target) {
    // Five radians either way: A lies about 73.5 degrees counter-clockwise of
    // the heading, B about 73.5 degrees clockwise.
    const Point a = normalized(rotated(heading, -5.0f));
    const Point b = normalized(rotated(heading, 5.0f));
    const Point t = normalized(target);
    const float angleA = angleBetweenUnits(a, t);
    const float angleB = angleBetweenUnits(b, t);
    if (angleB < FLT_EPSILON) {
        return 1;
    }
    // The side whose direction is closer to the target wins, and a tie gives 1. For heading (0, 1)
    // and target (1, 0), B is about 16.5 degrees away and A about 163.5, so the result is 1,
    // clockwise.
    return angleB <= angleA ? 1 : -1;
}

bool isPointInPolygon(const Point* points, int count, float x, float y) {
    bool inside = false;
    for (int j = 1; j <= count; ++j) {
        const Point p1 = points[j - 1];
        const Point p2 = points[j % count];
        // Excluding the lower end and including the upper one counts a corner shared by two rising
        // edges once. It also settles the border: in a square 0..10, points on the right and top
        // sides read as inside, those on the left and bottom as outside.
        if (y > std::min(p1.y, p2.y) && y <= std::max(p1.y, p2.y) && x <= std::max(p1.x, p2.x) &&
            p1.y != p2.y) {
            if (p1.x == p2.x) {
                inside = !inside;
            } else {
                const float crossingX = (y - p1.y) * (p2.x - p1.x) / (p2.y - p1.y) + p1.x;
                if (static_cast<double>(x) <= static_cast<double>(crossingX)) {
                    inside = !inside;
                }
            }
        }
    }
    return inside;
}

std::vector<Point> smoothPathCatmullRom(bool closed, std::vector<Point> points) {
    std::vector<Point> result;
    const std::size_t n = points.size();
    if (closed) {
        // Both 0 and 1 are sampled, so each joint appears twice, as the end of one span and the
        // start of the next; four points give 20.
        static constexpr float steps[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
        result.reserve(n * 5);
        for (std::size_t i = 0; i < n; ++i) {
            // Adding n before subtracting keeps the unsigned index from wrapping below zero at the
            // first point.
            const Point p0 = points[(i + n - 1) % n];
            const Point p1 = points[i];
            const Point p2 = points[(i + 1) % n];
            const Point p3 = points[(i + 2) % n];
            for (float t : steps) {
                result.push_back(catmullRom(p0, p1, p2, p3, t));
            }
        }
        return result;
    }
    if (n < 2) {
        return result;
    }
    // Phantom neighbours of the two ends, 100 units out along the chord.
    const Point before = points.front() + normalized(points.front() - points.back()) * 100.0f;
    // When the path ends where it starts the chord is zero, and both phantoms fall on the end
    // points themselves.
    const Point after = points.back() + normalized(points.back() - points.front()) * 100.0f;
    result.reserve((n - 1) * 14);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point p0 = i > 0 ? points[i - 1] : before;
        const Point p3 = i + 2 < n ? points[i + 2] : after;
        // Steps of 0.075 give 14 samples from 0 to about 0.975, which the reserve above counts on.
        // A span leaves its end point to the next one, so the path's very last point is not in the
        // result.
        for (float t = 0.0f; t <= 1.0f; t = static_cast<float>(static_cast<double>(t) + 0.075)) {
            result.push_back(catmullRom(p0, points[i], points[i + 1], p3, t));
        }
    }
    return result;
}

}  // namespace game
