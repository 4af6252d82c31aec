#pragma once
// The score of a ship part: one formula per kind that maps the part's
// statistics, each normalised within its kind's and size's balance range
// (0 at MIN, 1 at MAX), to one number, and the score range (lowest and
// highest possible score) of every generated kind and size.
//
// Formulas (m mass, e energy, t thrust, d damage, r range, f field of view,
// s strength, a arc, all normalised):
//   reactor          (0.5 + 0.5 (1 - m)) e
//   engine           (0.5 + 0.5 (1 - m)) t
//   artillery, laser (3 (d + 1) + r + f) (0.8 + 0.2 (1 - m))
//   missile turret   (3 (d + 1) + r) (0.8 + 0.2 (1 - m))
//   shield generator (s + r + a) (0.8 + 0.2 (1 - m))
//   damage absorber  (0.5 + 0.5 (1 - m)) s
// A statistic whose range is empty (MIN equal to MAX) counts as 1, so a
// balance of empty or zero ranges still gives finite scores. Scores read the
// process-wide PartBalance; sizes are in pixels.

#include <cstdint>

#include "game/catalogue/PartRanges.h"

namespace game {

float reactorScore(float mass, float energy, int sizePixels);
float engineScore(float mass, float thrust, int sizePixels);
float artilleryTurretScore(float mass, float damage, float range, float fov, int sizePixels);
float laserTurretScore(float mass, float damage, float range, float fov, int sizePixels);
float missileTurretScore(float mass, float damage, float range, int sizePixels);
float shieldGeneratorScore(float mass, float strength, float range, float arc, int sizePixels);
float damageAbsorberScore(float mass, float strength, int sizePixels);

// The score of a part of the ranges' kind with these statistics; 0 (logged
// "ERROR IN SCORE") when the result would not be finite.
float partScore(const PartRanges& ranges, const PartStatistics& statistics);

// (score - lowest) / (highest - lowest): where a score lies in its kind's and
// size's range; 0 when the range is empty.
float normalisedScore(float score, float lowest, float highest);

// Evaluates the score range of every generated kind and size from the current
// PartBalance and stores it there. Called by the balance loader.
void computeScoreRanges();

}  // namespace game
