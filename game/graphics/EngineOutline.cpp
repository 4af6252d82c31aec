// PartBlueprint: the engine's outline with its nozzle profile cut into the
// lower edge.

#include "engine/base/Log.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonClipping.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonTools.h"

namespace game {

using engine::Point;

namespace {

// The two nozzle profiles, 112 units wide (x 8 to 120).
const std::vector<Point>& nozzleProfile(int index) {
    // Both profiles run along y 0 at the bottom and rise in notches. They are static, so the
    // returned reference stays valid.
    static const std::vector<Point> profiles[2] = {
        {{28, 20}, {32, 12}, {40, 12}, {44, 20}, {52, 20}, {56, 12}, {64, 12}, {72, 12}, {76, 20}, {84, 20},
         {88, 12}, {96, 12}, {100, 20}, {108, 20}, {120, 8}, {120, 0}, {8, 0}, {8, 8}},
        {{12, 12}, {16, 12}, {24, 20}, {24, 24}, {48, 24}, {52, 16}, {76, 16}, {80, 24}, {104, 24}, {104, 20},
         {112, 12}, {116, 12}, {120, 8}, {120, 0}, {8, 0}, {8, 8}},
    };
    return profiles[index];
}

// The outline with a random nozzle profile, scaled by `factor`, cut out of
// the middle of its lower edge (one draw).
std::vector<Point> cutEngineNozzle(const std::vector<Point>& outline, float factor, engine::RandomGenerator& random) {
    const std::vector<Point>& profile = nozzleProfile(random.next() % 2);
    const int count = static_cast<int>(profile.size());
    // Scaling keeps the number of points, so count still fits the nozzle on the next line.
    std::vector<Point> nozzle = scalePolygon(profile.data(), count, factor, polygonCentroid(profile.data(), count));
    const float nozzleCentreX = polygonCentroid(nozzle.data(), count).x;
    // Centres the nozzle on half the outline's largest x. The 5 units down push its flat bottom
    // past the lower edge, at factor 1 from y 0 to -5, so the cut opens through the edge instead
    // of leaving a thin strip.
    translatePoints(nozzle, 0.5f * polygonMaxCorner(outline).x - nozzleCentreX, -5.0f);
    std::vector<PointList> result =
        clipClosedPolygons({outline}, {nozzle}, ClipOperation::Difference, 1.0, "ENGINE NOZZLE");
    // If the cut splits the outline, only the first piece is kept. No piece at all gives an empty
    // outline, which the caller turns into a failure.
    return result.empty() ? std::vector<Point>() : std::move(result.front());
}

}  // namespace

bool PartBlueprint::buildEngineShape(engine::RandomGenerator& random, const PartShapeLibrary& library) {
    // Random choices run in a fixed order: top, bottom, nozzle, stripes. If there is no top, the
    // bottom is never asked for.
    const ShapePolygon* top =
        randomShape(library.set(PartShapeLibrary::EngineTopCornerShapes), "part_engine_top_corners", random);
    const ShapePolygon* bottom =
        top ? randomShape(library.set(PartShapeLibrary::EngineBottomCornerShapes), "part_engine_bottom_corners", random)
            : nullptr;
    if (bottom == nullptr) {
        engine::logMessage("NO ENGINE OUTLINE: A SHAPE SET IS EMPTY");
        return false;
    }
    // The factor is size / 128, as the shapes are drawn for a part of 128. Size 256 gives 2, which
    // makes the 112-unit nozzle 224 wide.
    const float factor = size * 0.0078125f;
    const std::vector<Point> body = assembleTwoRows(*top, *bottom, factor, engineRowPlacement);
    shape = body.empty() ? body : cutEngineNozzle(body, factor, random);
    baseTriangles = triangulatePolygon(shape);
    if (baseTriangles.empty()) {
        engine::logMessage("NO ENGINE OUTLINE: THE OUTLINE OF %d POINTS CANNOT BE FILLED", static_cast<int>(shape.size()));
        // Cleared after the log has read its size, so a refused build leaves no unusable outline
        // behind.
        shape.clear();
        return false;
    }
    const float largestX = polygonMaxCorner(shape).x;
    const int count = static_cast<int>(shape.size());
    // The two insets are 15 and 25 percent of the largest x, cut to whole pixels: 250 gives 37 and
    // 62. The shallower one serves only as the base for the stripes, while the deeper one is kept
    // with the part.
    const std::vector<Point> innerA = offsetPolygonInward(shape.data(), count, 0, static_cast<int>(largestX * 0.15f));
    insetShape = offsetPolygonInward(shape.data(), count, 0, static_cast<int>(largestX * 0.25f));
    // Appends to the groups instead of replacing them, so a second build on the same blueprint
    // would add another set of stripes.
    engineLineGroups.push_back(cutOutlineStripes(innerA, random));
    return true;
}

}  // namespace game
