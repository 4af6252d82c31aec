#pragma once
// A destroyer of a fleet slot: as fast and agile as its design's top speed
// says, and it orbits what it is told to guard. When it moves near its top
// speed it steers around the mothership and the other destroyers. Below half
// health its health bar stays shown (unless the settings' "mode" is 1). It
// dies as the mothership does, a second after the first kill, and its loss is
// then announced ("destroyer lost"). While the mothership repairs it, and
// while it guards a unit, a symbol beside it says so when it is selected.
// Main thread only.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "game/units/PlayerShip.h"

namespace engine {
class Sprite;
}

namespace game {

class FrigateShip : public PlayerShip {
public:
    static constexpr float awarenessAtStart = 2000.0f;
    // Above this share of its speed limit the destroyer avoids the fleet.
    static constexpr float fastShare = 0.9f;
    static constexpr int lossExplosionKind = 4;

    // Built at (x, y), heading 0.
    explicit FrigateShip(ShipDesign* shipDesign, float x = 0.0f, float y = 0.0f);
    ~FrigateShip() override;

    void update(float dt) override;
    void lateUpdate(float value) override;
    // Back to its start (or the spot the fleet positioning gave it), heading 0.
    void firstTick() override;
    // The first call starts the death delay; a call a second later completes
    // the death and announces the loss.
    void kill() override;
    void onMoveOrder() override;
    void onLeftRelease() override;
    void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) override;

    engine::Sprite* repairSymbol() const { return repairSymbol_; }
    engine::Sprite* shieldSymbol() const { return shieldSymbol_; }

    // The destroyer's place in the fleet (its fleet slot), -1 until set.
    int32_t fleetIndex = -1;
    engine::Point startPoint;
    bool inRepairRange = false;
    // battleClock of the last move order without Ctrl; -1 none.
    float moveOrderTime = -1.0f;

protected:
    std::string hoverTitle() const override;
    void onDeathDelayStart() override;

private:
    void showSymbols();
    // The guard line of the selected guarded ship.
    void drawGuardLine(engine::DrawNode* node) const;

    engine::Sprite* repairSymbol_ = nullptr;
    engine::Sprite* shieldSymbol_ = nullptr;
};

}  // namespace game
