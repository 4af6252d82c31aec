/*
 * Empty fallbacks for the battle's effect passes: a derived class overrides only what it draws,
 * and the null from effectNode tells the scene that it has no node of that kind.
 */
#include "game/battle/BattleEffects.h"

namespace game {

engine::Node* BattleEffects::effectNode(EffectNode) {
    return nullptr;
}
void BattleEffects::onFirstTick() {}
void BattleEffects::updateEffects(float) {}
void BattleEffects::initStars() {}
void BattleEffects::drawPlanetOutlines() {}
void BattleEffects::renderGlow() {}
void BattleEffects::cameraMoved(const engine::Point&) {}
void BattleEffects::cameraScaled(float, float, float) {}
void BattleEffects::addStarLight(const engine::Point&) {}
void BattleEffects::spawnExplosion(const engine::Point&, int, bool) {}

}  // namespace game
