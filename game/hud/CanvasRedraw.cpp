#include "game/hud/CanvasRedraw.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/scene/DrawNode.h"
#include "game/hud/ScreenCells.h"

namespace game {

bool hudCanvasesClearedWhole = false;

namespace {

// A shape's antialiased rim is in its vertices; one point more for the
// canvas's linear filtering.
constexpr float shapeReach = 1.0f;

// Whether the triangle meets the box (separating axes: the box's two and
// the triangle's three edge normals).
bool triangleMeetsBox(const engine::Point (&t)[3], float x0, float y0, float x1, float y1) {
    for (int i = 0; i < 3; ++i) {
        const engine::Point a = t[i];
        const engine::Point b = t[(i + 1) % 3];
        const engine::Point normal(a.y - b.y, b.x - a.x);
        const float third = normal.x * t[(i + 2) % 3].x + normal.y * t[(i + 2) % 3].y;
        const float edge = normal.x * a.x + normal.y * a.y;
        // The box's corner farthest towards the third vertex's side.
        const float toward = third >= edge ? 1.0f : -1.0f;
        const float cornerX = normal.x * toward >= 0.0f ? x1 : x0;
        const float cornerY = normal.y * toward >= 0.0f ? y1 : y0;
        if ((normal.x * cornerX + normal.y * cornerY - edge) * toward < 0.0f) {
            return false;
        }
    }
    return true;
}

// Marks the cells the node's triangles meet, each cell grown by `reach`:
// a long thin triangle (a stretch of an orbit's line) marks the cells along
// it, not its whole box.
void markTriangleCells(const engine::DrawNode& node, float reach, float cell, const engine::Size& screen,
                       ScreenCells& cells) {
    const engine::ShapeVertex* v = node.vertices();
    for (uint32_t i = 0; v != nullptr && i + 2 < node.vertexCount(); i += 3) {
        const engine::Point t[3] = {{v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}, {v[i + 2].x, v[i + 2].y}};
        const float x0 = std::max(std::min({t[0].x, t[1].x, t[2].x}) - reach, 0.0f);
        const float y0 = std::max(std::min({t[0].y, t[1].y, t[2].y}) - reach, 0.0f);
        const float x1 = std::min(std::max({t[0].x, t[1].x, t[2].x}) + reach, screen.width);
        const float y1 = std::min(std::max({t[0].y, t[1].y, t[2].y}) + reach, screen.height);
        if (!(x0 < x1 && y0 < y1)) {
            continue;
        }
        const int c0 = static_cast<int>(std::floor(x0 / cell));
        const int c1 = static_cast<int>(std::ceil(x1 / cell));
        const int r0 = static_cast<int>(std::floor(y0 / cell));
        const int r1 = static_cast<int>(std::ceil(y1 / cell));
        for (int r = r0; r < r1; ++r) {
            for (int c = c0; c < c1; ++c) {
                const float cx = static_cast<float>(c) * cell;
                const float cy = static_cast<float>(r) * cell;
                if (triangleMeetsBox(t, cx - reach, cy - reach, cx + cell + reach, cy + cell + reach)) {
                    ScreenBox one;
                    one.add(engine::Point(cx, cy));
                    one.add(engine::Point(cx + cell, cy + cell));
                    cells.add(one);
                }
            }
        }
    }
}

void clearInside(const ScreenBox& box) {
    const CaptureScissor scissor(box, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void CanvasRedraw::redraw(engine::RenderTexture& canvas, BoxClipNode* clip,
                          std::initializer_list<engine::DrawNode*> nodes, const std::function<void()>& draw) {
    const engine::Size screen = effectScreenSize();
    ScreenCells cells(screen, cell);
    ScreenBox box;
    for (engine::DrawNode* node : nodes) {
        if (node != nullptr) {
            markTriangleCells(*node, shapeReach, cell, screen, cells);
            box.add(drawNodeBoxOnScreen(*node, screen));
        }
    }
    box = box.grown(shapeReach).onScreen(screen);
    cleared_.clear();
    captured_ = hudCanvasesClearedWhole || !known_ || !drawnParts_.empty() || !cells.isEmpty();
    if (!captured_) {
        box.clip(clip, screen);
        return;
    }
    std::vector<ScreenBox> parts = cells.boxes();
    if (hudCanvasesClearedWhole || !known_) {
        canvas.beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        // Where the shapes lay and where they lie now.
        for (const ScreenBox& part : drawnParts_) {
            cells.add(part);
        }
        cleared_ = cells.boxes();
        canvas.beginCapture();
        GLfloat saved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        for (const ScreenBox& part : cleared_) {
            clearInside(part);
        }
        glClearColor(saved[0], saved[1], saved[2], saved[3]);
    }
    if (draw) {
        draw();
    } else {
        for (engine::DrawNode* node : nodes) {
            if (node != nullptr) {
                node->visit();
            }
        }
    }
    canvas.endCapture();
    // Either way the canvas is now clear outside its shapes' cells.
    known_ = true;
    drawnParts_ = std::move(parts);
    if (hudCanvasesClearedWhole) {
        box.clip(clip, screen);
    } else {
        clipInParts(clip, box, drawnParts_, screen);
    }
}

}  // namespace game
