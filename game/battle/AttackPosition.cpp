/*
 * Tries points at distance reach around a centre, first along the given direction and then
 * swinging from side to side, until the caller's test reports no conflict.
 */
#include "game/battle/AttackPosition.h"

#include <cmath>

#include "game/battle/SteeringMath.h"

namespace game {

using engine::Point;

std::optional<Point> firstFreeAttackPoint(Point centre, Point direction, float reach,
                                          const std::function<bool(Point)>& conflicts) {
    Point u = normalizedVector(direction);
    if (u == Point()) {
        return std::nullopt;
    }
    for (int tried = 0; tried < attackCandidateLimit; ++tried) {
        const Point candidate = centre + u * reach;
        if (!conflicts(candidate)) {
            return candidate;
        }
        // -5, +10, -15, +20, ...: the next one on the other side, 5 further out.
        const float turn = static_cast<float>(5 * (tried + 1)) * (tried % 2 == 0 ? -1.0f : 1.0f);
        // Turns add up from the last candidate: -5, then +10, then -15 land at -5, +5 and -10.
        u = turnVectorToward(u, turn > 0.0f ? Point(-u.y, u.x) : Point(u.y, -u.x), std::fabs(turn));
    }
    return std::nullopt;
}

}  // namespace game
