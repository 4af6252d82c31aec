#pragma once
// The search for a point from which a ship attacks without crowding the
// other attackers: candidates on a circle around the target, starting along
// a direction and fanning out to either side (turned -5, +10, -15, +20, ...
// degrees from one candidate to the next, so 5 degrees further out each
// time). The search ends after one full turn: when every candidate is taken
// it finds nothing, and the ship keeps its position. Pure; any thread.

#include <functional>
#include <optional>

#include "engine/base/Geometry.h"

namespace game {

// Candidates tried before giving up: one full turn in steps of 5 degrees.
inline constexpr int attackCandidateLimit = 72;

// The first candidate centre + u * reach (u turned as above from the unit
// vector of `direction`) that `conflicts` accepts; nothing after
// attackCandidateLimit candidates or for a zero direction.
std::optional<engine::Point> firstFreeAttackPoint(engine::Point centre, engine::Point direction, float reach,
                                                  const std::function<bool(engine::Point)>& conflicts);

}  // namespace game
