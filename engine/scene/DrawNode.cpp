/*
 * Turns shapes into coloured triangles on the CPU and draws them as one batch. The append methods
 * reserve room, convert the colour to bytes, push vertices and set dirty_; arcs and polylines are
 * reduced to segments, circles to a bordered polygon. The vertices wait in one growing array until
 * draw picks the blending, binds the program and hands array, count and dirty_ to the buffer.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"

namespace engine {

namespace {

constexpr double twoPi = 6.283185307179586;
// A full turn less a hundredth of pi: the circle's last point is never its first again.
constexpr double circleLimit = 6.2517693806436885;

uint8_t channelByte(float channel) {
    const float scaled = channel * 255.0f;
    // Written as a negated test so that NaN also ends up as 0 instead of reaching the cast.
    // In-range values are truncated: 0.5 gives 127.5 and so 127.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? uint8_t{255} : static_cast<uint8_t>(scaled);
}

RgbaColor toBytes(const RgbaColorF& color) {
    return {channelByte(color.r), channelByte(color.g), channelByte(color.b), channelByte(color.a)};
}

// The unit normal (-dy, dx) of an edge; (0, 0) for a zero-length one.
Point unitNormal(const Point& edge) {
    const Point normal(-edge.y, edge.x);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    // Keeps the division below from producing NaN when two points coincide.
    if (length == 0.0f) {
        return {};
    }
    return {normal.x / length, normal.y / length};
}

Point negate(const Point& p) { return {-p.x, -p.y}; }

}  // namespace

DrawNode::DrawNode() = default;

DrawNode::~DrawNode() { releaseReference(antialiasProgram_); }

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (node->init()) {
        return autoreleased(node);
    }
    delete node;
    return nullptr;
}

bool DrawNode::init() {
    blend_ = BlendFunc{};
    ShaderCache* shaders = ShaderCache::instance();
    setShaderProgram(shaders ? shaders->programByName("ShaderPositionLengthTextureColor") : nullptr);
    // Must come before the buffer is created, which takes its size from capacity_.
    ensureCapacity(initialCapacity);
    buffer_.create(capacity_);
    dirty_ = true;
    return true;
}

void DrawNode::ensureCapacity(uint32_t more) {
    if (count_ + more <= capacity_) {
        return;
    }
    // At least doubles: a full array of 512 asked for 6 more grows to 1024, while a request for
    // 600 grows it to 1112.
    const uint32_t grown = capacity_ + std::max(more, capacity_);
    std::unique_ptr<ShapeVertex[]> storage(new ShapeVertex[grown]);
    if (count_ > 0) {
        std::memcpy(static_cast<void*>(storage.get()), vertices_.get(), sizeof(ShapeVertex) * count_);
    }
    vertices_ = std::move(storage);
    capacity_ = grown;
}

// Does not check for room: callers reserve all their vertices with ensureCapacity first.
void DrawNode::push(const Point& position, RgbaColor color, const Point& offset) {
    vertices_[count_++] = ShapeVertex{position.x, position.y, color, offset.x, offset.y};
}

void DrawNode::appendDot(const Point& p, float r, const RgbaColorF& color) {
    ensureCapacity(6);
    const RgbaColor c = toBytes(color);
    // Two triangles sharing a diagonal form a square of side 2r. Its corners have offsets of
    // length 1.41, beyond the length 1 at which the default program cuts, so a disc remains.
    push({p.x - r, p.y - r}, c, {-1.0f, -1.0f});
    push({p.x - r, p.y + r}, c, {-1.0f, 1.0f});
    push({p.x + r, p.y + r}, c, {1.0f, 1.0f});
    push({p.x - r, p.y - r}, c, {-1.0f, -1.0f});
    push({p.x + r, p.y + r}, c, {1.0f, 1.0f});
    push({p.x + r, p.y - r}, c, {1.0f, -1.0f});
    dirty_ = true;
}

void DrawNode::appendSegment(const Point& from, const Point& to, float r, const RgbaColorF& color) {
    // Three quads of six vertices each: a cap, the body and the other cap. When both ends
    // coincide, n and t are zero and every vertex falls on that one point, so the segment covers
    // no area.
    ensureCapacity(18);
    const RgbaColor c = toBytes(color);
    const Point n = unitNormal(to - from);
    // Along the segment, from `to` back towards `from`.
    const Point t(-n.y, n.x);
    // For (0,0) to (10,0) with r = 2, n is (0,1) and t is (-1,0). Subtracting tw therefore moves
    // away from `from`: the first cap corner is (12,-2) with offset (1,-1).
    const Point nw = n * r;
    const Point tw = t * r;

    // The cap beyond `to`.
    push(to - nw - tw, c, negate(n + t));
    push(to + nw - tw, c, n - t);
    push(to - nw, c, negate(n));
    push(to + nw, c, n);
    push(to + nw - tw, c, n - t);
    push(to - nw, c, negate(n));
    // The body.
    push(to + nw, c, n);
    // Body offsets run only from -n to n, so their length stays within 1 and the default program
    // cuts nothing here, unlike in the caps.
    push(from - nw, c, negate(n));
    push(to - nw, c, negate(n));
    push(to + nw, c, n);
    push(from - nw, c, negate(n));
    push(from + nw, c, n);
    // The cap beyond `from`.
    push(from - nw + tw, c, t - n);
    push(from - nw, c, negate(n));
    push(from + nw, c, n);
    push(from - nw + tw, c, t - n);
    push(from + nw + tw, c, n + t);
    push(from + nw, c, n);
    dirty_ = true;
}

void DrawNode::appendPolygon(const Point* v, uint32_t count, const RgbaColorF& fill, float borderWidth,
                             const RgbaColorF& borderColor) {
    // One point has no edge to fringe; the vertex budget below needs two.
    if (v == nullptr || count < 2) {
        return;
    }
    std::vector<Point> offsets(count);
    std::vector<Point> normals(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Adding count before subtracting keeps the unsigned index from wrapping at i = 0, where
        // the previous point is the last one.
        const Point& prev = v[(i + count - 1) % count];
        const Point& next = v[(i + 1) % count];
        const Point in = unitNormal(v[i] - prev);
        const Point out = unitNormal(next - v[i]);
        // The sum of both unit normals divided by 1 + their dot product is the miter: moving the
        // corner by it shifts both edges outwards by exactly 1. For normals (1,0) and (0,1) the
        // dot product is 0 and the offset (1,1). Beside a zero-length edge one normal is (0,0),
        // and the offset is simply the other normal.
        const double denominator = static_cast<double>(in.x * out.x + in.y * out.y) + 1.0;
        // Edges that double straight back have no miter: the corner stays put.
        if (denominator != 0.0) {
            const double scale = 1.0 / denominator;
            offsets[i] = Point(static_cast<float>((in.x + out.x) * scale), static_cast<float>((in.y + out.y) * scale));
        }
        normals[i] = out;
    }

    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // The fan takes 3 × (count - 2) vertices and the edges 6 × count. A square needs 6 + 24 = 30;
    // two points need 12, all for edges.
    ensureCapacity(9 * count - 6);

    // Without an outline the fill stops half a unit inside the edge, where the inner side of the
    // fringe begins, so the two meet without overlapping. With an outline it runs to the edge
    // itself, under the border.
    const float inset = outline ? 0.0f : 0.5f;
    // Channels below 1/255 become 0 here. The fill is left out only if all four bytes are 0, so a
    // coloured fill with alpha 0 is still appended.
    const RgbaColor fillBytes = toBytes(fill);
    // A transparent fill (inside a ring, a box, or a ring faded out) adds
    // nothing to any pixel under the node's blend, yet its fan costs the
    // rasteriser the whole area inside: it is left out, and so is a
    // transparent polygon without a border, fringe and all.
    const bool fillShows = drawClearFills || !(fillBytes == RgbaColor{0, 0, 0, 0});
    if (!fillShows && !outline) {
        return;
    }
    // The bound is written as i + 2 < count because count - 2 would be unsigned arithmetic. Two
    // points give no triangle.
    for (uint32_t i = 0; fillShows && i + 2 < count; ++i) {
        push(v[0] - offsets[0] * inset, fillBytes, {});
        push(v[i + 1] - offsets[i + 1] * inset, fillBytes, {});
        push(v[i + 2] - offsets[i + 2] * inset, fillBytes, {});
    }

    const float width = outline ? borderWidth : 0.5f;
    const RgbaColor edgeBytes = outline ? toBytes(borderColor) : fillBytes;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t j = (i + 1) % count;
        const Point& ne = normals[i];
        // Each edge becomes a quad reaching `width` to either side. Neighbouring quads use the
        // same mitered corner points, so they join without gaps.
        const Point inner0 = v[i] - offsets[i] * width;
        const Point inner1 = v[j] - offsets[j] * width;
        const Point outer0 = v[i] + offsets[i] * width;
        const Point outer1 = v[j] + offsets[j] * width;
        // Across an outline the offset runs from -ne to ne, with 0 on the edge line; across a
        // fringe it runs from 0 inside to ne outside.
        const Point innerOffset = outline ? negate(ne) : Point();
        push(inner0, edgeBytes, innerOffset);
        push(inner1, edgeBytes, innerOffset);
        push(outer1, edgeBytes, ne);
        push(inner0, edgeBytes, innerOffset);
        push(outer0, edgeBytes, ne);
        push(outer1, edgeBytes, ne);
    }
    dirty_ = true;
}

void DrawNode::appendArc(const Point& centre, float radius, int segments, float startDegrees, float fraction,
                         float lineWidth, const RgbaColorF& color, bool dashed) {
    if (segments <= 0) {
        return;
    }
    const auto step = static_cast<float>(twoPi / segments);
    const double limit = twoPi * static_cast<double>(fraction);
    const float start = startDegrees * 0.017453292f;
    float a = 0.0f;
    int i = 0;
    Point previous;
    // A negative fraction makes the limit negative, so no point is visited and nothing is
    // appended.
    while (limit >= static_cast<double>(a)) {
        const Point p(centre.x + radius * std::cos(start + a), centre.y + radius * std::sin(start + a));
        // The first point has no predecessor to join. Dashed arcs append only when i is odd,
        // giving the pieces 0–1, 2–3, 4–5 with gaps between them.
        if (a > 0.0f && (!dashed || i % 2 == 1)) {
            appendSegment(p, previous, lineWidth, color);
        }
        previous = p;
        a += step;
        ++i;
    }
    // At fraction 0 the loop visits just the start point and leaves i at 1; the second test then
    // prevents a zero-length segment.
    if (i % 2 == 1 && fraction > 0.0f) {
        const float end = start + static_cast<float>(limit);
        const Point p(centre.x + radius * std::cos(end), centre.y + radius * std::sin(end));
        appendSegment(p, previous, lineWidth, color);
    }
}

void DrawNode::appendCircleOutline(const Point& centre, float radius, float borderWidth, int segments,
                                   const RgbaColorF& color) {
    if (radius < 3.0f || segments <= 0) {
        return;
    }
    const auto step = static_cast<float>(twoPi / segments);
    std::vector<Point> points;
    // With 4 segments the angles are 0, 1.57, 3.14 and 4.71; the next, 6.28, is past the limit,
    // which leaves 4 points. appendPolygon joins the last to the first.
    for (float a = 0.0f; static_cast<double>(a) < circleLimit; a += step) {
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    // The clear fill leaves just the ring, unless drawClearFills is set. A zero border width or
    // alpha then appends nothing.
    appendPolygon(points.data(), static_cast<uint32_t>(points.size()), RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f},
                  borderWidth, color);
}

void DrawNode::appendPolyline(const Point* points, uint32_t count, float width, const RgbaColorF& color,
                              bool closed) {
    if (points == nullptr) {
        return;
    }
    // Starting at 1 means that zero or one point appends nothing.
    for (uint32_t i = 1; i < count; ++i) {
        appendSegment(points[i], points[i - 1], width, color);
    }
    if (closed && count >= 2) {
        appendSegment(points[0], points[count - 1], width, color);
    }
}

void DrawNode::clearShapes() {
    // Keeping the storage lets a node that is refilled every frame do so without allocating again,
    // as long as the shapes fit.
    count_ = 0;
    dirty_ = true;
}

void DrawNode::installAntialiasProgram() {
    GLProgram* program = DrawNodeBuffer::buildAntialiasProgram();
    if (program == nullptr) {
        return;
    }
    releaseReference(antialiasProgram_);
    // The node keeps this reference until another program is installed or the node is destroyed.
    antialiasProgram_ = program;
    setShaderProgram(program);
}

void DrawNode::renderBuffer() { buffer_.render(vertices_.get(), capacity_, count_, dirty_); }

void DrawNode::draw() {
    GLProgram* program = getShaderProgram();
    // Without a program the shapes and dirty_ stay as they are, ready for a later draw.
    if (program == nullptr) {
        return;
    }
    // With maxBlend set, blend_ is not applied.
    if (!maxBlend) {
        setBlendFunction(blend_.src, blend_.dst);
    }
    // GL sets uniforms on the program in use, so binding has to come before the upload.
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms();
    if (maxBlend) {
        buffer_.renderWithMaxBlend(vertices_.get(), capacity_, count_, dirty_);
    } else {
        renderBuffer();
    }
}

}  // namespace engine
