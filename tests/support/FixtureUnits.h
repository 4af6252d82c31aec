#pragma once
// Small stand-ins for the battle's units, built from plain data, for unit
// tests that need units to hold still or do as little as possible: player
// ships, swarm ships of real enemy strains (with fixed values), queens with
// reactors, missiles, bullets, planets with a moon and a shield bubble. They
// use the real battle machinery (AIObject steering and scans, motion bodies,
// the collision grid, the path finder) and do as little of their own as a
// battle needs: chase, fire, take damage, die and come back. The fixture
// battle (BattleFixture.h) fights with the game's own units.
//
// Everything here runs on the main thread except the physicsStep and
// updateMovement overrides (physics pass), which only move their own body.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/AIObject.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/ShieldSource.h"

namespace game {
class GameLayer;
}

namespace battle_fixture {

using EventLog = std::vector<std::string>;

// A strain of the fixture: the values steering and the scans read (contact
// range 500, attack range 2200, speed 900, health 60), the score given.
std::unique_ptr<game::EnemyStrain> fixtureStrain(float score);

// Stub unit data: a hull outline in outline coordinates (its box starts at
// (0, 0)); a unit's sprite would be the outline's box plus a margin of 50 all
// round, as the body's outline is. Fixture units draw nothing: they have no
// sprite, and the collision world centres their outlines on their bodies.
struct FixtureUnitData {
    std::vector<engine::Point> outline;
    engine::Size spriteSize() const;
    engine::Point centre() const;
};

// A design of the fixture catalogue: what a ship of it is made of.
struct FixtureDesign {
    std::string name;
    int32_t unitType = 0;
    FixtureUnitData unitData;
    float health = 100.0f;
    float speed = 500.0f;
    float turnRate = 90.0f;
};

// The catalogue: "mothership", "destroyer", "swarm", "supply", "queen",
// "missile", "bullet". Unknown names give the swarm design.
const FixtureDesign& fixtureDesign(const std::string& name);
// A closed outline of `points` corners on a circle of `radius` (box from 0).
FixtureUnitData roundOutline(float radius, int points);

// What the stand-ins share: the event log and the battle's first object id
// (events name objects by their id counted from it).
struct FixtureContext {
    EventLog* events = nullptr;
    int32_t firstObjectId = 0;
    game::GameLayer* layer = nullptr;
    void record(const char* what, const game::GameObject& subject, const game::GameObject* other = nullptr) const;
};

// Gives the object a body with the outline (plus the 50 margin) and its
// radius, and lists it in the layer and the pool: the unit set-up.
void setUpUnit(game::GameObject& object, const FixtureUnitData& data, game::GameLayer& layer, engine::Point at,
               float heading);

class FixtureShip : public game::AIObject {
public:
    FixtureShip(const FixtureContext& context, const FixtureDesign& design);
    void update(float dt) override;
    // The ship asks for a route to the goal every second while it has one.
    void orderMoveTo(engine::Point goal);

    float lastPathRequest = -10.0f;

protected:
    void onKilled() override;

private:
    FixtureContext context_;
};

class FixtureSwarmShip : public game::AIObject {
public:
    FixtureSwarmShip(const FixtureContext& context, game::EnemyStrain* kind, bool supply);
    void update(float dt) override;

    // battleClock of the death, for the commander's revival.
    float diedAt = -1.0f;

protected:
    void onKilled() override;
    void onLeaveBattle() override;

private:
    FixtureContext context_;
};

class FixtureQueen : public game::AIObject {
public:
    FixtureQueen(const FixtureContext& context, game::EnemyStrain* kind);
    void update(float dt) override;
    void updateMovement(float dt) override;
    void collectReactors(std::vector<game::GameObject*>& out) const override;

    // Reactors are listed in the layer; the queen only points to them.
    std::vector<game::GameObject*> reactors;
    float lastPathRequest = -10.0f;

private:
    FixtureContext context_;
};

class FixtureMissile : public game::AIObject {
public:
    explicit FixtureMissile(const FixtureContext& context);
    void update(float dt) override;
    void explode() override;

private:
    FixtureContext context_;
};

// A bullet flies straight (its body has no movement mode: it moves itself)
// and deals its damage to the first ship it touches.
class FixtureBullet : public game::GameObject {
public:
    FixtureBullet(const FixtureContext& context, bool friendly);
    void update(float dt) override;
    void physicsStep(float dt) override;
    void onBulletCollision(game::GameObject* partner) override;
    // Revives the bullet at `from`, flying toward `to` at `speed`.
    void fire(game::GameObject* by, engine::Point from, engine::Point to, float speed);

    game::GameObject* shooter = nullptr;
    float damage = 10.0f;
    float lifetime = 2.0f;

private:
    FixtureContext context_;
};

// Planets, moons and the sun: a body of a round outline that the planet
// itself moves (a moon along its orbit).
class FixturePlanet : public game::GameObject {
public:
    explicit FixturePlanet(float radiusOfPlanet);
    void update(float dt) override;
    void physicsStep(float dt) override;

    float planetRadius;
    // A moon circles this planet.
    FixturePlanet* orbitCentre = nullptr;
    float orbitRadius = 0.0f;
    float orbitAngle = 0.0f;
    // Degrees per second.
    float orbitSpeed = 3.0f;
};

// A shield bubble around a ship: a ring polyline about the ship's position.
// Hits on it are counted.
class FixtureShield : public game::GameObject, public game::ShieldSource {
public:
    FixtureShield(const FixtureContext& context, game::GameObject& ship, float ringRadius);
    void onBulletCollision(game::GameObject* partner) override;

    game::GameObject* shieldObject() override { return this; }
    float shieldStrength() const override { return strength; }
    float shieldCharge() const override { return strength > 0.0f ? 1.0f : 0.0f; }
    engine::Sprite* shieldSprite() const override { return nullptr; }
    const std::vector<std::vector<engine::Point>>& shieldPolylines() const override { return rings_; }

    float strength = 400.0f;
    int32_t hits = 0;

private:
    FixtureContext context_;
    game::GameObject* ship_;
    std::vector<std::vector<engine::Point>> rings_;
};

}  // namespace battle_fixture
