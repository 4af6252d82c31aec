/*
 * Computes rectangles and limits drawing to them. drawnBox measures what a node subtree covers,
 * unionBox, commonBox and grownBox combine or resize boxes, joinedBoxes and disjointBoxes turn a
 * list into fewer or non-overlapping boxes, and drawInBoxes runs a draw callback once per box
 * under a GL scissor. Apart from drawInBoxes, which needs a current GL context and puts the
 * scissor state back, the functions keep no state of their own and work on the values passed in.
 */
#include "game/gui/BlurBoxes.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "game/gui/GuiMenu.h"

namespace game {

// Written as a negated test so that a NaN size counts as empty too, as do zero and negative sizes.
bool isEmptyBox(const engine::Rect& box) {
    return !(box.size.width > 0.0f && box.size.height > 0.0f);
}

namespace {

// Strict overlap: boxes that only touch stay apart.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Recursive half of drawnBox: `toLayer` maps this node's own space to the layer's, and `any` tells
// whether `box` holds anything yet. The node itself is taken without a test of `skip` or
// visibility; only children are tested, and a rejected child takes its whole subtree with it.
void addDrawn(engine::Node& node, const engine::AffineTransform& toLayer, const engine::Node* skip, bool menuSizes,
              bool& any, engine::Rect& box) {
    // With menuSizes off, a GuiMenu's content size is left out, but its children still count in
    // full.
    const engine::Size size =
        menuSizes || dynamic_cast<GuiMenu*>(&node) == nullptr ? node.getContentSize() : engine::Size();
    const engine::Rect own =
        engine::rectApplyAffineTransform(engine::Rect(0.0f, 0.0f, size.width, size.height), toLayer);
    // The first box replaces the blank one, since a union with a blank box at the origin would
    // stretch the result to the origin.
    box = any ? unionBox(box, own) : own;
    any = true;
    engine::Array* children = node.getChildren();
    for (uint32_t i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = static_cast<engine::Node*>(children->objectAt(i));
        if (child == skip || !child->isVisible()) {
            continue;
        }
        // The child's transform comes first, then the parent's, so the product maps the child
        // straight to the layer.
        addDrawn(*child, engine::affineTransformConcat(child->localToParentTransform(), toLayer), skip, menuSizes, any,
                 box);
    }
}

}  // namespace

engine::Rect drawnBox(engine::Node& node, const engine::AffineTransform& toLayer, const engine::Node* skip,
                      bool menuSizes) {
    bool any = false;
    engine::Rect box;
    addDrawn(node, toLayer, skip, menuSizes, any, box);
    return box;
}

// Empty boxes are not skipped: a zero-size box at (0, 0) joined with one at (10, 10) sized 5 by 5
// gives (0, 0) sized 15 by 15.
engine::Rect unionBox(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX());
    const float y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX());
    const float y1 = std::max(a.getMaxY(), b.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

engine::Rect commonBox(const engine::Rect& a, const engine::Rect& b) {
    if (!overlaps(a, b)) {
        return {};
    }
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

// The emptiness test matters beyond overlaps: a zero-width box strictly inside another passes the
// strict overlap, yet shares no area.
bool meetsAnyBox(const engine::Rect& box, const std::vector<engine::Rect>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&box](const engine::Rect& other) { return !isEmptyBox(commonBox(box, other)); });
}

engine::Rect grownBox(const engine::Rect& box, float by) {
    return {box.origin.x - by, box.origin.y - by, box.size.width + 2.0f * by, box.size.height + 2.0f * by};
}

// Both boxes grow by `gap`, so they join when less than twice the gap apart. With gap 2, spans
// 0..10 and 13..20 join (12 is past 11), while 0..10 and 14..20 only touch at 12 and stay apart.
std::vector<engine::Rect> joinedBoxes(std::vector<engine::Rect> boxes, float gap) {
    // Must come before the growing, which would give an empty box a size and let it join others.
    std::erase_if(boxes, isEmptyBox);
    bool joined = true;
    // A union may reach boxes already passed over, so the scan restarts after each join. Every
    // join removes one box, so the loop ends.
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (overlaps(grownBox(boxes[i], gap), grownBox(boxes[j], gap))) {
                    boxes[i] = unionBox(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
    std::sort(boxes.begin(), boxes.end(), [](const engine::Rect& a, const engine::Rect& b) {
        return a.origin.x != b.origin.x ? a.origin.x < b.origin.x : a.origin.y < b.origin.y;
    });
    return boxes;
}

// Covers the same area with boxes that don't overlap, cutting it into rows at every top and bottom
// edge. Squares 0..10 and 5..15 on both axes give rows 0..5, 5..10 and 10..15 with spans 0..10,
// 0..15 and 5..15: three boxes.
std::vector<engine::Rect> disjointBoxes(const std::vector<engine::Rect>& boxes, const engine::Rect& within,
                                        float grid) {
    const auto down = [grid](float v) { return grid > 0.0f ? std::floor(v / grid) * grid : v; };
    const auto up = [grid](float v) { return grid > 0.0f ? std::ceil(v / grid) * grid : v; };
    struct Span {
        float x0, y0, x1, y1;
    };
    std::vector<Span> spans;
    std::vector<float> rows;
    for (const engine::Rect& box : boxes) {
        if (isEmptyBox(box)) {
            continue;  // the grid would give it a size
        }
        // Edges snap outward to the grid (with grid 4, 5..10 becomes 4..12) and are clipped
        // afterwards, so `within` holds even where its own edges are off the grid.
        const Span s{std::max(down(box.getMinX()), within.getMinX()), std::max(down(box.getMinY()), within.getMinY()),
                     std::min(up(box.getMaxX()), within.getMaxX()), std::min(up(box.getMaxY()), within.getMaxY())};
        if (s.x0 < s.x1 && s.y0 < s.y1) {
            spans.push_back(s);
            rows.push_back(s.y0);
            rows.push_back(s.y1);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    std::vector<Span> done;
    std::vector<Span> open;  // boxes reaching the current row's bottom
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        const float y0 = rows[r];
        const float y1 = rows[r + 1];
        // The row's spans: the boxes crossing it, joined where they meet.
        std::vector<std::pair<float, float>> cut;
        for (const Span& s : spans) {
            // Rows are cut at every box edge, so a box spans a row completely or not at all.
            if (s.y0 <= y0 && s.y1 >= y1) {
                cut.emplace_back(s.x0, s.x1);
            }
        }
        std::sort(cut.begin(), cut.end());
        std::vector<std::pair<float, float>> row;
        for (const auto& span : cut) {
            // Touching spans merge as well, unlike in overlaps, which saves a needless split.
            if (!row.empty() && span.first <= row.back().second) {
                row.back().second = std::max(row.back().second, span.second);
            } else {
                row.push_back(span);
            }
        }
        std::vector<Span> next;
        for (const auto& [x0, x1] : row) {
            // A span with exactly the same ends as one in the row before extends that box instead
            // of starting another. Exact float comparison works because the ends are copied, never
            // recomputed.
            const auto below = std::find_if(open.begin(), open.end(),
                                            [&](const Span& s) { return s.x0 == x0 && s.x1 == x1 && s.y1 == y0; });
            if (below != open.end()) {
                next.push_back({x0, below->y0, x1, y1});
                open.erase(below);
            } else {
                next.push_back({x0, y0, x1, y1});
            }
        }
        // Whatever is still open was not continued by this row, so it is finished.
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::sort(done.begin(), done.end(),
              [](const Span& a, const Span& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    std::vector<engine::Rect> out;
    out.reserve(done.size());
    for (const Span& s : done) {
        out.emplace_back(s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0);
    }
    return out;
}

// Boxes are in units of `fullSize`, which maps onto the current viewport. `draw` runs once per box
// left after clipping and must leave the scissor test on, as it is enabled only once, before the
// loop.
void drawInBoxes(const std::vector<engine::Rect>& boxes, const engine::Size& fullSize,
                 const std::function<void()>& draw, BoxEdges edges) {
    if (boxes.empty() || fullSize.width <= 0.0f || fullSize.height <= 0.0f) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint savedScissor[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, savedScissor);
    const GLboolean wasOn = glIsEnabled(GL_SCISSOR_TEST);
    // Nearest gives a shared edge the same pixel from both sides, so neighbours neither overlap
    // nor leave a gap; otherwise edges round outward and neighbours may share a pixel. For an edge
    // at 33 of 100 in a 130-pixel viewport (42.9), Nearest gives 43 for both, while outward gives
    // 42 as a low edge and 43 as a high one.
    const auto pixel = [&](float at, float full, int axis, bool high) {
        if (edges == BoxEdges::Nearest) {
            const double share = std::clamp(static_cast<double>(at) / static_cast<double>(full), 0.0, 1.0);
            return viewport[axis] + static_cast<GLint>(std::lround(share * viewport[axis + 2]));
        }
        const float scaled = std::clamp(at / full, 0.0f, 1.0f) * static_cast<float>(viewport[axis + 2]);
        return viewport[axis] + static_cast<GLint>(high ? std::ceil(scaled) : std::floor(scaled));
    };
    glEnable(GL_SCISSOR_TEST);
    for (const engine::Rect& box : boxes) {
        GLint x0 = pixel(box.getMinX(), fullSize.width, 0, false);
        GLint y0 = pixel(box.getMinY(), fullSize.height, 1, false);
        GLint x1 = pixel(box.getMaxX(), fullSize.width, 0, true);
        GLint y1 = pixel(box.getMaxY(), fullSize.height, 1, true);
        // A scissor the caller already had on still clips: each box is cut to it, not put in its
        // place.
        if (wasOn == GL_TRUE) {
            x0 = std::max(x0, savedScissor[0]);
            y0 = std::max(y0, savedScissor[1]);
            x1 = std::min(x1, savedScissor[0] + savedScissor[2]);
            y1 = std::min(y1, savedScissor[1] + savedScissor[3]);
        }
        if (x1 <= x0 || y1 <= y0) {
            continue;
        }
        glScissor(x0, y0, x1 - x0, y1 - y0);
        draw();
    }
    glScissor(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
    if (wasOn == GL_FALSE) {
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace game
