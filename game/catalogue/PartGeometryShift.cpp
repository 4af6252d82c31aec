/*
 * Moves the geometry of a part by one offset, with small helpers per element type and one function
 * that applies them to each list of a blueprint. Shifts add up, so calling it twice with (8, 8)
 * moves the part by 16 in both directions.
 */
#include "game/catalogue/PartGeometryShift.h"

#include "game/gui/PolygonTools.h"

namespace game {

void translateTriangles(std::vector<Triangle>& triangles, float dx, float dy) {
    for (Triangle& triangle : triangles) {
        for (engine::Point& corner : triangle) {
            corner.x += dx;
            corner.y += dy;
        }
    }
}

void translateLineRecords(std::vector<LineRecord>& lines, float dx, float dy) {
    for (LineRecord& line : lines) {
        translatePoints(line.points, dx, dy);
    }
}

void translateCoreDots(std::vector<CoreDot>& dots, float dx, float dy) {
    for (CoreDot& dot : dots) {
        dot.x += dx;
        dot.y += dy;
    }
}

// A geometry list added to PartBlueprint must be added here too, or it will stay behind while the
// rest of the part moves.
void shiftPartGeometry(PartBlueprint& part, float dx, float dy) {
    // The loop runs over pointers so that the blueprint's own vectors are changed rather than
    // copies of them.
    for (std::vector<engine::Point>* outline :
         {&part.shape, &part.insetShape, &part.turretShape, &part.turretInsetShape, &part.barrelShape,
          &part.coreOuterRingA, &part.coreOuterRingB, &part.coreInnerRingA, &part.coreInnerRingB}) {
        translatePoints(*outline, dx, dy);
    }
    for (std::vector<Triangle>* triangles :
         {&part.baseTriangles, &part.turretTriangles, &part.turretInsetTriangles, &part.barrelTriangles,
          &part.coreOuterTriangles, &part.coreInnerTriangles}) {
        translateTriangles(*triangles, dx, dy);
    }
    translateLineRecords(part.baseGlowLines, dx, dy);
    for (std::vector<LineRecord>& group : part.turretStripeGroups) {
        translateLineRecords(group, dx, dy);
    }
    for (std::vector<LineRecord>& group : part.engineLineGroups) {
        translateLineRecords(group, dx, dy);
    }
    translateCoreDots(part.coreOuterDots, dx, dy);
    translateCoreDots(part.coreInnerDots, dx, dy);
}

}  // namespace game
