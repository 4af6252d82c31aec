#pragma once
// The positions a strain stores, derived from its hull outline: the reactor,
// the engine, the spawn doors of a queen and the turret placements. Every
// result is in sprite coordinates (outline coordinates plus (50, 50), the
// margin of the unit texture). Plain functions; no random draws.

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class EnemyStrain;

// [centroid + (50, 50)].
std::vector<engine::Point> reactorPoints(const std::vector<engine::Point>& outline);

// [the lowest point of the outline on the upright line through its centroid].
// Outlines up to 1024 units tall are covered.
std::vector<engine::Point> enginePoints(const std::vector<engine::Point>& outline);

// The spawn doors for the queen strain's child strain count: door 0 is the
// rear door (straight down from the centroid, at least 450 units inside the
// outline); 2 or 3 child strains add a door left and right, 4 add four doors
// to the sides, each at least 225 units inside. Other counts give only the
// rear door. The walk inward goes 10 units a step, 5000 steps at most: a
// door of a hull larger than that stays where the walk ended (logged).
std::vector<engine::Point> doorPoints(const std::vector<engine::Point>& outline, const EnemyStrain& queenStrain);

// The midpoint, on the upright line through the centroid, between the lowest
// and the highest crossing of the outline (outline coordinates, no margin):
// where an enemy ship's turret sits.
engine::Point centreLineMountPoint(const std::vector<engine::Point>& outline);

// Fills the strain's turret placements from its outline, unit type and turret
// count, then builds its design parts. Enemy ships (unit type 10) with 1 or 2
// turrets get one gun (catalogue part 0) on the centre line; queens get 1, 2
// or 3 turrets (catalogue part 1) on one horizontal line, 270 or 600 units
// across.
void placeTurrets(EnemyStrain& strain);

}  // namespace game
