// The only file that includes the clipper: conversions in both directions and
// the three kinds of clipping run the game needs.
#include "game/gui/PolygonClipping.h"

#include <cmath>
#include <exception>
#include <polyclipping/clipper.hpp>

#include "engine/base/Log.h"

namespace game {

using engine::Point;

namespace {

// Far inside the clipper's own limit (about 4.6e18), so its products stay exact.
constexpr double coordinateLimit = 1.0e15;

// Refills `path`, whatever it held before. With scale 100 an x of 1.239 is stored as 123 and comes
// back as 1.23; -1.239 becomes -123. After a failure the path holds just the points before the bad
// one and must not be used.
bool toPath(const PointList& points, double scale, const char* label, ClipperLib::Path& path) {
    path.clear();
    path.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = std::trunc(static_cast<double>(points[i].x) * scale);
        const double y = std::trunc(static_cast<double>(points[i].y) * scale);
        // This has to come before the casts below, since converting a double that does not fit the
        // integer type is undefined. The finite test is needed as well: a NaN compares false with
        // the limit and would pass the range test alone.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > coordinateLimit ||
            std::fabs(y) > coordinateLimit) {
            engine::logMessage("%s: POINT %zu (%g, %g) OUT OF RANGE", label, i, static_cast<double>(points[i].x),
                               static_cast<double>(points[i].y));
            return false;
        }
        path.emplace_back(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
    }
    return true;
}

// The division runs in double, which holds whole numbers of this size exactly, so rounding happens
// only in the last step to float.
PointList fromPath(const ClipperLib::Path& path, double scale) {
    PointList points;
    points.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path) {
        points.push_back({static_cast<float>(static_cast<double>(p.X) / scale),
                          static_cast<float>(static_cast<double>(p.Y) / scale)});
    }
    return points;
}

// One bad point refuses the whole run, not just its own list. `path` is a single buffer shared by
// all the lists, which works because toPath clears it each time.
bool addPaths(ClipperLib::Clipper& clipper, const std::vector<PointList>& lists, ClipperLib::PolyType type,
              bool closed, double scale, const char* label) {
    ClipperLib::Path path;
    for (const PointList& points : lists) {
        if (!toPath(points, scale, label, path)) {
            return false;
        }
        // Degenerate paths (too few distinct points) are ignored by the clipper.
        clipper.AddPath(path, type, closed);
    }
    return true;
}

// Anything but Union runs as a difference, so a new ClipOperation needs its own branch here.
ClipperLib::ClipType clipType(ClipOperation operation) {
    return operation == ClipOperation::Union ? ClipperLib::ctUnion : ClipperLib::ctDifference;
}

}  // namespace

namespace {

// One clipping run: closed or open subjects against closed clips. Open
// results come out of a poly tree, in the order the tree lists them.
std::vector<PointList> runClip(const std::vector<PointList>& subjects, const std::vector<PointList>& clips,
                               ClipOperation operation, bool openSubjects, double scale, const char* label) {
    std::vector<PointList> result;
    try {
        ClipperLib::Clipper clipper;
        // Only the subjects may be open; ClipperLib throws when an open path is added as a clip.
        if (!addPaths(clipper, subjects, ClipperLib::ptSubject, !openSubjects, scale, label) ||
            !addPaths(clipper, clips, ClipperLib::ptClip, true, scale, label)) {
            return result;
        }
        // ClipperLib refuses to run open paths into a plain path list, so they need the tree.
        // GetNext goes down into child nodes as well as on to siblings, so nested contours are
        // reached too.
        if (openSubjects) {
            ClipperLib::PolyTree tree;
            clipper.Execute(clipType(operation), tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            for (const ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr; node = node->GetNext()) {
                result.push_back(fromPath(node->Contour, scale));
            }
        } else {
            ClipperLib::Paths solution;
            clipper.Execute(clipType(operation), solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            for (const ClipperLib::Path& path : solution) {
                result.push_back(fromPath(path, scale));
            }
        }
    } catch (const std::exception& error) {
        engine::logMessage("%s FAILED: %s", label, error.what());
        // Pieces already converted are dropped, so a caller gets a complete result or an empty
        // one.
        result.clear();
    }
    return result;
}

}  // namespace

// A 10 x 10 square minus a 4 x 4 square inside it gives two outlines, the outer edge and the hole,
// wound in opposite directions.
std::vector<PointList> clipClosedPolygons(const std::vector<PointList>& subjects, const std::vector<PointList>& clips,
                                          ClipOperation operation, double scale, const char* label) {
    return runClip(subjects, clips, operation, false, scale, label);
}

// A line from (0, 0) to (10, 0) minus a box covering x 4 to 6 across it gives two pieces, one from
// 0 to 4 and one from 6 to 10.
std::vector<PointList> clipOpenPolylines(const std::vector<PointList>& subjects, const std::vector<PointList>& clips,
                                         ClipOperation operation, double scale, const char* label) {
    return runClip(subjects, clips, operation, true, scale, label);
}

std::vector<PointList> offsetClosedPolygon(const Point* points, int count, double delta, OffsetJoin join,
                                           double scale, const char* label) {
    std::vector<PointList> result;
    if (points == nullptr || count <= 0) {
        return result;
    }
    ClipperLib::Path path;
    if (!toPath(PointList(points, points + count), scale, label, path)) {
        return result;
    }
    try {
        // The arc tolerance is not multiplied by the scale, so a larger scale gives round joins
        // finer steps. The miter limit has no effect on the two join types used here.
        ClipperLib::ClipperOffset offsetter(2.0, 0.25);
        offsetter.AddPath(path, join == OffsetJoin::Round ? ClipperLib::jtRound : ClipperLib::jtSquare,
                          ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        // The distance is scaled like the points: delta 2 at scale 100 is 200 clipper units.
        // ClipperLib orients a closed polygon itself, so the sign means grow or shrink whatever
        // the winding.
        offsetter.Execute(solution, delta * scale);
        for (const ClipperLib::Path& outline : solution) {
            result.push_back(fromPath(outline, scale));
        }
    } catch (const std::exception& error) {
        engine::logMessage("%s FAILED: %s", label, error.what());
        result.clear();
    }
    return result;
}

}  // namespace game
