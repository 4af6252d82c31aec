// The only file that includes CGAL: its templates are heavy to compile, so the
// triangulation stays behind the two functions of Triangulation.h.
#include "game/gui/Triangulation.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cmath>
#include <deque>
#include <exception>

#include "engine/base/Log.h"

namespace game {

using engine::Point;

namespace {

// Exact predicates decide every orientation and incircle test exactly on the
// input doubles, and with intersections forbidden no new coordinates are ever
// constructed: each triangle corner is an input point, unchanged.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

// Number of constrained edges crossed on the way from the unbounded face:
// 1 inside the outline, 2 inside the hole, -1 not yet visited.
struct FaceInfo {
    // The fill also reads this as its visited mark, so markNestingLevels works only on faces that
    // still hold -1.
    int nestingLevel = -1;
};

using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<
    Kernel, CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure,
                                                       CGAL::No_constraint_intersection_tag>;
using VertexHandle = Cdt::Vertex_handle;
using FaceHandle = Cdt::Face_handle;

// Refuses a ring with fewer than 3 points or with a NaN or infinite coordinate, logging it under
// the given name. Repeated, collinear or crossing points pass here and are caught later. Callers
// rely on a passed ring not being empty, as when triangulate takes the hole's first point.
bool checkRing(const std::vector<Point>& ring, const char* name) {
    if (ring.size() < 3) {
        engine::logMessage("TRIANGULATION: %s HAS %zu POINTS, AT LEAST 3 NEEDED", name,
                           ring.size());
        return false;
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (!std::isfinite(ring[i].x) || !std::isfinite(ring[i].y)) {
            engine::logMessage("TRIANGULATION: %s POINT %zu IS NOT FINITE", name, i);
            return false;
        }
    }
    return true;
}

// Widening a float to double is exact, so casting a vertex's coordinates back to float gives the
// input value again.
Kernel::Point_2 toCgal(Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Returns one handle for each ring point, in ring order. Inserting a point that is already there
// gives back its existing vertex, so repeats make the handles outnumber the vertices; triangulate
// tests for that.
std::vector<VertexHandle> insertPoints(Cdt& cdt, const std::vector<Point>& ring) {
    std::vector<VertexHandle> vertices;
    vertices.reserve(ring.size());
    FaceHandle hint;
    for (const Point& p : ring) {
        vertices.push_back(cdt.insert(toCgal(p), hint));
        // The search for the next point starts beside the last one, which is short when ring
        // neighbours lie close. The face is taken anew after each insertion because inserting may
        // replace faces.
        hint = vertices.back()->face();
    }
    return vertices;
}

void constrainRing(Cdt& cdt, const std::vector<VertexHandle>& ring) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // The modulo closes the ring: 4 points give the edges 0-1, 1-2, 2-3 and 3-0. An empty
        // ring, as with no hole, adds nothing.
        cdt.insert_constraint(ring[i], ring[(i + 1) % ring.size()]);
    }
}

// Whether every edge of the ring survived as one edge of the triangulation.
// Points are inserted before any edge, so an edge running through another
// input point is split there instead of throwing; a missing edge therefore
// means the ring touches itself or the other ring.
bool ringEdgesIntact(const Cdt& cdt, const std::vector<VertexHandle>& ring) {
    // With the ring (0,0), (4,0), (4,4), (2,0), the first edge runs through the last point and is
    // split at (2,0), so no single edge joins (0,0) to (4,0) and the ring is refused.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (!cdt.is_edge(ring[i], ring[(i + 1) % ring.size()])) {
            return false;
        }
    }
    return true;
}

// Flood fill from the unbounded face; crossing a constrained edge enters the
// next nesting level.
void markNestingLevels(Cdt& cdt) {
    // Each entry is a face to start a region from and that region's level. Taken first in, first
    // out, the regions of one level are filled before those of the next, so a face gets the lowest
    // level that reaches it.
    std::deque<std::pair<FaceHandle, int>> border{{cdt.infinite_face(), 0}};
    while (!border.empty()) {
        const auto [seed, level] = border.front();
        border.pop_front();
        // A region is queued once for each constrained edge it was seen across; the first entry
        // fills it and the others are dropped here.
        if (seed->info().nestingLevel != -1) {
            continue;
        }
        std::deque<FaceHandle> region{seed};
        while (!region.empty()) {
            const FaceHandle face = region.front();
            region.pop_front();
            if (face->info().nestingLevel != -1) {
                continue;
            }
            face->info().nestingLevel = level;
            for (int i = 0; i < 3; ++i) {
                const FaceHandle neighbour = face->neighbor(i);
                if (neighbour->info().nestingLevel != -1) {
                    continue;
                }
                // Index i names the edge opposite vertex i, the same one neighbor(i) lies across.
                if (face->is_constrained(i)) {
                    border.emplace_back(neighbour, level + 1);
                } else {
                    region.push_back(neighbour);
                }
            }
        }
    }
}

// Shared by both polygon functions; a null hole means none. Any refusal or library exception is
// logged and gives an empty list, never a partial one. A square with a square hole inside makes 10
// finite faces: 2 fill the hole and are dropped, 8 are returned.
std::vector<Triangle> triangulate(const std::vector<Point>& outline,
                                  const std::vector<Point>* hole) {
    if (!checkRing(outline, "OUTLINE") || (hole != nullptr && !checkRing(*hole, "HOLE"))) {
        return {};
    }
    std::vector<Triangle> triangles;
    try {
        Cdt cdt;
        const std::vector<VertexHandle> outer = insertPoints(cdt, outline);
        std::vector<VertexHandle> inner;
        if (hole != nullptr) {
            inner = insertPoints(cdt, *hole);
        }
        // Catches a point repeated within a ring or shared by both. A square whose first corner is
        // given again at the end has 5 handles but 4 vertices.
        if (cdt.number_of_vertices() != outer.size() + inner.size()) {
            engine::logMessage("TRIANGULATION: REPEATED POINTS");
            return {};
        }
        // Below dimension 2 the triangulation has no finite faces to keep.
        if (cdt.dimension() < 2) {
            engine::logMessage("TRIANGULATION: ALL POINTS ON ONE LINE");
            return {};
        }
        constrainRing(cdt, outer);
        constrainRing(cdt, inner);
        if (!ringEdgesIntact(cdt, outer) || !ringEdgesIntact(cdt, inner)) {
            engine::logMessage("TRIANGULATION: EDGES TOUCH OR OVERLAP");
            return {};
        }
        // Levels only count crossed edges: a hole lying beside the outline would get level 1 too
        // and be returned as filled. This must follow the edge checks, since testing one point is
        // enough only when the rings do not meet.
        if (hole != nullptr) {
            std::vector<Kernel::Point_2> ring;
            ring.reserve(outline.size());
            for (const Point& p : outline) {
                ring.push_back(toCgal(p));
            }
            // The rings do not meet, so one hole point decides for all.
            if (CGAL::bounded_side_2(ring.begin(), ring.end(), toCgal(hole->front()), Kernel()) !=
                CGAL::ON_BOUNDED_SIDE) {
                engine::logMessage("TRIANGULATION: HOLE NOT INSIDE OUTLINE");
                return {};
            }
        }
        markNestingLevels(cdt);
        for (FaceHandle face : cdt.finite_face_handles()) {
            // Level 0 is the space between a concave outline and its convex hull, level 2 the
            // hole.
            if (face->info().nestingLevel != 1) {
                continue;
            }
            Triangle triangle;
            for (int i = 0; i < 3; ++i) {
                const Kernel::Point_2& p = face->vertex(i)->point();
                triangle[static_cast<std::size_t>(i)] = {static_cast<float>(p.x()),
                                                         static_cast<float>(p.y())};
            }
            triangles.push_back(triangle);
        }
    } catch (const std::exception& error) {
        // Crossing edges end up here (the triangulation refuses to construct
        // intersection points), as do the library's own checks.
        engine::logMessage("TRIANGULATION FAILED: %s", error.what());
        return {};
    }
    return triangles;
}

// The point-set triangulation: each vertex carries the index it was given.
using IndexedVertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using PlainFaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using IndexedDataStructure = CGAL::Triangulation_data_structure_2<IndexedVertexBase, PlainFaceBase>;
using IndexedCdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, IndexedDataStructure,
                                                              CGAL::No_constraint_intersection_tag>;

}  // namespace

// The triangles hold indices, not coordinates: the points come first, then the boundary corners.
// With 5 points and 4 corners, 0 to 4 are points and 5 to 8 corners. One bad point refuses the
// whole set.
std::vector<IndexTriangle> triangulatePointSet(const std::vector<Point>& boundary, const std::vector<Point>& points) {
    if (!checkRing(boundary, "BOUNDARY")) {
        return {};
    }
    std::vector<Kernel::Point_2> ring;
    for (const Point& p : boundary) {
        ring.push_back(toCgal(p));
    }
    // Must come before the inside tests below, which need a simple polygon.
    if (!CGAL::is_simple_2(ring.begin(), ring.end(), Kernel())) {
        engine::logMessage("TRIANGULATION: THE BOUNDARY IS NOT A SIMPLE POLYGON");
        return {};
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            engine::logMessage("TRIANGULATION: POINT %zu IS NOT FINITE", i);
            return {};
        }
        // A point on the boundary itself is refused too, so no later insertion can land on a
        // corner and overwrite its index, or split a boundary edge.
        if (CGAL::bounded_side_2(ring.begin(), ring.end(), toCgal(points[i]), Kernel()) != CGAL::ON_BOUNDED_SIDE) {
            engine::logMessage("TRIANGULATION: POINT %zu IS NOT INSIDE THE BOUNDARY", i);
            return {};
        }
    }
    std::vector<IndexTriangle> triangles;
    try {
        IndexedCdt cdt;
        const int firstCorner = static_cast<int>(points.size());
        std::vector<IndexedCdt::Vertex_handle> corners;
        for (std::size_t k = 0; k < boundary.size(); ++k) {
            corners.push_back(cdt.insert(toCgal(boundary[k])));
            corners.back()->info() = firstCorner + static_cast<int>(k);
        }
        if (cdt.number_of_vertices() != boundary.size() || cdt.dimension() < 2) {
            engine::logMessage("TRIANGULATION: THE BOUNDARY IS NOT A POLYGON");
            return {};
        }
        // The edges are fixed before the inner points go in, so the flips those insertions cause
        // leave the boundary in place.
        for (std::size_t k = 0; k < corners.size(); ++k) {
            cdt.insert_constraint(corners[k], corners[(k + 1) % corners.size()]);
        }
        IndexedCdt::Face_handle hint;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::size_t before = cdt.number_of_vertices();
            const IndexedCdt::Vertex_handle vertex = cdt.insert(toCgal(points[i]), hint);
            // A repeated point gets the vertex already there, which keeps its first index: if
            // points 2 and 7 coincide, triangles name 2 and never 7.
            if (cdt.number_of_vertices() > before) {
                vertex->info() = static_cast<int>(i);
            }
            hint = vertex->face();
        }
        for (IndexedCdt::Face_handle face : cdt.finite_face_handles()) {
            triangles.push_back({face->vertex(0)->info(), face->vertex(1)->info(), face->vertex(2)->info()});
        }
    } catch (const std::exception& error) {
        engine::logMessage("TRIANGULATION FAILED: %s", error.what());
        return {};
    }
    return triangles;
}

std::vector<Triangle> triangulatePolygon(const std::vector<Point>& outline) {
    return triangulate(outline, nullptr);
}

// An empty hole is not the same as no hole: its address is still passed, checkRing refuses it and
// the result is empty.
std::vector<Triangle> triangulatePolygonWithHole(const std::vector<Point>& outline,
                                                 const std::vector<Point>& hole) {
    return triangulate(outline, &hole);
}

}  // namespace game
