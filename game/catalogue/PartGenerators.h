#pragma once
// The statistic generators: one per part kind, each filling a fresh
// GeneratedPart for a size in pixels from the ranges of the part balance.
// A catalogue part starts at the worst end of every range of its kind and
// size (the heaviest, weakest part: its score is the lowest of the range), so
// research is what makes parts better. The target score is logged and is
// otherwise unused. Each part's price takes one draw of the calling thread's
// game generator (engine/base/Random.h): a uniform offset of +-10 % of the
// minimum price. Sizes other than a kind's generated sizes give a part with
// zero statistics (logged).
//
// Besides its statistics, a part gets its size, its score with the score
// range of its kind and size, its unlock price (the range's minimum upgrade
// cost), its power use (the minimum; a reactor's power is its energy) and its
// price.

#include "game/catalogue/GeneratedPart.h"

namespace game {

GeneratedPart generateReactor(int sizePixels, float targetScore);          // 256, 512
GeneratedPart generateEngine(int sizePixels, float targetScore);           // 128, 192
GeneratedPart generateArtilleryTurret(int sizePixels, float targetScore);  // 64, 128, 384
GeneratedPart generateLaserTurret(int sizePixels, float targetScore);      // 128, 384
GeneratedPart generateMissileTurret(int sizePixels, float targetScore);    // 128, 384
GeneratedPart generateShieldGenerator(int sizePixels, float targetScore);  // 128, 256
GeneratedPart generateDamageAbsorber(int sizePixels, float targetScore);   // 64, 128

}  // namespace game
