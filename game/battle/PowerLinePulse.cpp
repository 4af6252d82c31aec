/*
 * Moves light pulses along a part's line of points. updatePowerLine first adds the pulses the line
 * still lacks, then advances each one. Between calls a pulse carries its index, position and last
 * update time, from which advance works out the next step.
 */
#include "game/battle/PowerLinePulse.h"

#include <cmath>

#include "game/battle/ShipDesignPart.h"

namespace game {

using engine::Point;

namespace {

float length(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

}  // namespace

void PowerLinePulse::advance(float now, const std::vector<Point>& line) {
    if (line.empty()) {
        return;
    }
    const std::size_t legs = line.size() - 1;
    if (pointIndex >= line.size()) {
        pointIndex = 0;
    }
    if (lastUpdateTime == 0.0f) {
        position = line[pointIndex];
        lastUpdateTime = now;
        return;
    }
    if (pointIndex >= legs) {
        // A line of one point, or an index left past the last leg.
        pointIndex = 0;
        position = line[0];
        lastUpdateTime = now;
        return;
    }
    legStart = line[pointIndex];
    legEnd = line[pointIndex + 1];
    const Point leg(legEnd.x - legStart.x, legEnd.y - legStart.y);
    const float legLength = length(leg);
    direction = legLength > 0.0f ? Point(leg.x / legLength, leg.y / legLength) : Point();
    const float travelled = (now - lastUpdateTime) * speed;
    position = Point(position.x + direction.x * travelled, position.y + direction.y * travelled);
    const Point left(legEnd.x - position.x, legEnd.y - position.y);
    // The end counts as reached when less than one step is left: on a leg of 10 with steps of 3
    // the pulse goes to 3, 6 and then 10, since at 9 only 1 is left. A leg of no length is left
    // even when no time has passed.
    if (length(left) < travelled || legLength == 0.0f) {
        position = legEnd;
        ++pointIndex;
        // With 3 points there are 2 legs, so index 2 wraps to 0.
        if (pointIndex > legs - 1) {
            pointIndex = 0;
            position = line[0];
        }
    }
    lastUpdateTime = now;
}

void updatePowerLine(ShipDesignPart& part, float now) {
    const std::size_t points = part.powerLine.size();
    if (points < 1) {
        return;
    }
    // Adding 1 to the size avoids subtracting from an unsigned 0; 4 points give pulses at 0, 1 and
    // 2.
    while (part.pulses.size() + 1 < points) {
        PowerLinePulse pulse;
        pulse.owner = &part;
        pulse.pointIndex = static_cast<uint32_t>(part.pulses.size());
        pulse.creationTime = now;
        part.pulses.push_back(pulse);
    }
    for (PowerLinePulse& pulse : part.pulses) {
        pulse.advance(now, part.powerLine);
    }
}

}  // namespace game
