#pragma once
// DrawNode collects filled shapes (dots, thick segments with round ends,
// convex polygons with an antialiased fringe or an outline, and the arcs,
// circles and polylines built from them) into one vertex array and draws them
// with one call. Shapes are in the node's own space and stay until
// clearShapes; the usual pattern is to clear and append again every frame.
//
// Each vertex carries its offset from the shape's centre (or centre line) in
// units of its radius as texture coordinates; the default program keeps only
// fragments within length 1 of it, which rounds the square corners of dots
// and segment caps. The storage grows geometrically, is never shrunk, and is
// uploaded to GL only after a change. Main thread only; creation needs the GL
// context (the buffer and the default program are made at once).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/DrawNodeBuffer.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;

class DrawNode : public Node {
public:
    static constexpr uint32_t initialCapacity = 512;

    DrawNode();
    ~DrawNode() override;

    static DrawNode* create();

    bool init() override;
    void draw() override;

    void appendDot(const Point& position, float radius, const RgbaColorF& color);
    // A segment of half-width `radius` with round ends.
    void appendSegment(const Point& from, const Point& to, float radius, const RgbaColorF& color);
    // A convex polygon filled as a fan from its first point. With a border
    // (width and alpha above 0) its edges get an outline of that half-width;
    // without, a half-unit antialiasing fringe in the fill colour. A fully
    // transparent fill is left out, with its fringe when there is no border
    // (drawClearFills). Fewer than two points append nothing.
    void appendPolygon(const Point* points, uint32_t count, const RgbaColorF& fill, float borderWidth,
                       const RgbaColorF& borderColor);
    // Segments of half-width `lineWidth` between the points of `fraction` of a
    // full turn, starting at `startDegrees`; dashed keeps every other one.
    void appendArc(const Point& centre, float radius, int segments, float startDegrees, float fraction,
                   float lineWidth, const RgbaColorF& color, bool dashed);
    // Nothing for a radius under 3.
    void appendCircleOutline(const Point& centre, float radius, float borderWidth, int segments,
                             const RgbaColorF& color);
    // Segments between consecutive points; closed adds one from the first to
    // the last.
    void appendPolyline(const Point* points, uint32_t count, float width, const RgbaColorF& color, bool closed);
    // The count goes to 0; the storage stays.
    void clearShapes();
    // Replaces the shader program with the antialiasing one read from
    // "BlurGlow.vsh" and "draw_node_aa.fsh"; when that cannot be built the
    // node keeps its program.
    void installAntialiasProgram();
    // Uploads when dirty and draws the vertices in use.
    void renderBuffer();

    // Set directly by game code: blend colour by maximum and alpha by minimum.
    bool maxBlend = false;
    // For tests: a polygon with a fully transparent fill appends its fill's
    // triangles too (by default they are left out: they draw nothing). A
    // node with maxBlend would take its alpha from them.
    static inline bool drawClearFills = false;

    const ShapeVertex* vertices() const { return vertices_.get(); }
    uint32_t vertexCount() const { return count_; }
    uint32_t capacity() const { return capacity_; }
    bool isDirty() const { return dirty_; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    GLProgram* getAntialiasProgram() const { return antialiasProgram_; }
    const DrawNodeBuffer& buffer() const { return buffer_; }

private:
    // Room for `more` vertices past the count.
    void ensureCapacity(uint32_t more);
    void push(const Point& position, RgbaColor color, const Point& offset);

    DrawNodeBuffer buffer_;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    std::unique_ptr<ShapeVertex[]> vertices_;
    BlendFunc blend_;
    bool dirty_ = false;
    GLProgram* antialiasProgram_ = nullptr;
};

}  // namespace engine
