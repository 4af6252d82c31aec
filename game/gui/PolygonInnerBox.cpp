/*
 * Finds a box that an outline leaves free and splits the rest of a picture around it. The search
 * puts the outline's edges and their upside-down copies in one list and goes through horizontal
 * bands: extentInBand turns edges into blocked x ranges, and insideOutline decides whether a gap
 * between them lies inside both outlines. The biggest accepted gap is rounded to pixels, and
 * boxesAround lists the strips outside such a box. No state is kept between calls.
 */
#include "game/gui/PolygonInnerBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

using engine::Point;

namespace {

struct Edge {
    Point a;
    Point b;
};

// Even-odd: a ray towards +x crosses the outline an odd number of times.
bool insideOutline(const std::vector<Point>& outline, const Point& p) {
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point& a = outline[i];
        const Point& b = outline[j];
        // Testing both ends with the same strict comparison counts a corner at the ray's height
        // once and leaves level edges out, so the division never meets a zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// The x extent of the edge's part within the band y0..y1 (edges included);
// false when the edge misses the band.
bool extentInBand(const Edge& edge, float y0, float y1, float& left, float& right) {
    const float low = std::min(edge.a.y, edge.b.y);
    const float high = std::max(edge.a.y, edge.b.y);
    if (high < y0 || low > y1) {
        return false;
    }
    if (high == low) {
        left = std::min(edge.a.x, edge.b.x);
        right = std::max(edge.a.x, edge.b.x);
        return true;
    }
    const auto xAt = [&edge](float y) {
        return edge.a.x + (edge.b.x - edge.a.x) * (y - edge.a.y) / (edge.b.y - edge.a.y);
    };
    // The edge is straight, so its extremes lie where the clipped part ends: (0, 0) to (10, 20) in
    // the band 5..10 gives x 2.5 to 5.
    const float from = xAt(std::max(low, y0));
    const float to = xAt(std::min(high, y1));
    left = std::min(from, to);
    right = std::max(from, to);
    return true;
}

}  // namespace

engine::Rect innerBoxOfOutline(const std::vector<Point>& outline, float height, float margin) {
    if (outline.size() < 3) {
        return {};
    }
    std::vector<Point> mirrored;
    std::vector<Edge> edges;
    float minX = outline.front().x;
    float maxX = minX;
    float minY = outline.front().y;
    float maxY = minY;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point& p = outline[i];
        const Point& q = outline[(i + 1) % outline.size()];
        mirrored.emplace_back(p.x, height - p.y);
        edges.push_back({p, q});
        edges.push_back({Point(p.x, height - p.y), Point(q.x, height - q.y)});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Sixteen rows at most: well under a millisecond for a frame's outline.
    const float step = std::max(8.0f, (maxY - minY) / 16.0f);
    engine::Rect best;
    float bestArea = 0.0f;
    std::vector<std::pair<float, float>> blocked;
    // An outline 80 high is searched in rows of 8, one 320 high in rows of 20; one lower than 8
    // fits no band and gives an empty box.
    for (float y0 = minY; y0 < maxY; y0 += step) {
        for (float y1 = y0 + step; y1 <= maxY; y1 += step) {
            blocked.clear();
            for (const Edge& edge : edges) {
                float left = 0.0f;
                float right = 0.0f;
                if (extentInBand(edge, y0, y1, left, right)) {
                    blocked.emplace_back(left, right);
                }
            }
            std::sort(blocked.begin(), blocked.end());
            // The furthest x blocked so far. Ranges 0..2, 1..5 and 9..10 leave the gap 5..9;
            // overlapping ranges give a negative area, which never beats bestArea. The extra turn
            // after the last range tries the gap up to maxX.
            float reach = minX;
            for (std::size_t i = 0; i <= blocked.size(); ++i) {
                const float next = i < blocked.size() ? blocked[i].first : maxX;
                const float area = (next - reach) * (y1 - y0);
                if (area > bestArea) {
                    const Point middle((reach + next) * 0.5f, (y0 + y1) * 0.5f);
                    // One point speaks for the whole gap: no edge of either outline enters it, so
                    // the even-odd answer is the same throughout.
                    if (insideOutline(outline, middle) && insideOutline(mirrored, middle)) {
                        best = engine::Rect(reach, y0, next - reach, y1 - y0);
                        bestArea = area;
                    }
                }
                if (i < blocked.size()) {
                    reach = std::max(reach, blocked[i].second);
                }
            }
        }
    }
    if (bestArea <= 0.0f) {
        return {};
    }
    // Whole pixels, the margin off, the same box upside down.
    const float x0 = std::ceil(best.getMinX() + margin);
    const float x1 = std::floor(best.getMaxX() - margin);
    // The box is cut with its own mirror image: for height 100 and no margin, y 20..70 meets
    // 30..80 and leaves 30..70. A box wholly above or below the middle meets nothing and ends up
    // empty.
    const float y0 = std::max(std::ceil(best.getMinY() + margin), height - std::floor(best.getMaxY() - margin));
    const float y1 = std::min(std::floor(best.getMaxY() - margin), height - std::ceil(best.getMinY() + margin));
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<engine::Rect> boxesAround(const engine::Rect& box, float width, float height) {
    if (box.size.width <= 0.0f || box.size.height <= 0.0f) {
        return {engine::Rect(0.0f, 0.0f, width, height)};
    }
    const float x0 = box.getMinX();
    const float x1 = box.getMaxX();
    const float y0 = box.getMinY();
    const float y1 = box.getMaxY();
    // The lower and upper strips take the full width and the side strips just the box's rows, so
    // no pixel is covered twice.
    const engine::Rect around[] = {{0.0f, 0.0f, width, y0},
                                   {0.0f, y1, width, height - y1},
                                   {0.0f, y0, x0, y1 - y0},
                                   {x1, y0, width - x1, y1 - y0}};
    std::vector<engine::Rect> boxes;
    for (const engine::Rect& r : around) {
        if (r.size.width > 0.0f && r.size.height > 0.0f) {
            boxes.push_back(r);
        }
    }
    return boxes;
}

}  // namespace game
