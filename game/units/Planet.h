#pragma once
// A planet or moon of the battle's star system (UNIT_TYPE 13): it spins in
// place on the physics thread, keeps lists of the units around it (enemy
// ships and queens within size + 5000, player-side units within size +
// 20000, rebuilt every 0.5 s once the battle clock has passed 3 s), may hold
// resources that enemy ships drain, and marks the battle ring around a
// resource planet in the HUD. The star system's set-up makes the sun first
// (Sun.h), then one Planet per planet record; the battle layer lists and
// owns them.
//
// Sizes: `size` is the radius in battle units. The sprite is drawn from a
// 25-point outline in sprite units (radius size / textureScale) and scaled by
// textureScale = size / 256, worked out in floating point so that a planet
// smaller than 256 keeps a finite outline and a visible sprite. Without a
// sprite (headless battles) the body takes the outline in battle units.
//
// Threads: physicsStep writes only spinAngle and the body's heading; the rest
// is main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/battle/BattlePlanet.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class PerlinNoise;

// Two letters, an underscore and three digits ("%c%c_%c%c%c"), from five
// draws of the thread's game generator: one seed, one sequence of names.
std::string makePlanetName();

// The battle's planet colours (each planet's first colour, once); a star's
// construction starts the list afresh for its battle. Main thread.
std::vector<engine::RgbColor>& battlePlanetColours();

class Planet : public BattlePlanet {
public:
    static constexpr int pointCount = 25;
    static constexpr float textureSide = 256.0f;
    // The update does nothing before this much battle clock.
    static constexpr float quietSeconds = 3.0f;
    static constexpr float listInterval = 0.5f;
    static constexpr float enemyReach = 5000.0f;
    static constexpr float playerReach = 20000.0f;
    static constexpr float pulsePeriod = 4.5f;
    static constexpr float markerSeconds = 0.5f;

    struct HitMarker {
        engine::Point at;
        float time = 0.0f;
        bool done = false;
    };

    // A size of 0 is taken as 100. A body orbiting the star is a planet, any
    // other orbit makes a moon placed at `position`.
    Planet(GameObject* orbitAround, int planetSize, float spin, engine::RgbColor firstColour,
           engine::RgbColor secondColour, bool star, engine::Point position, float secondValue);
    ~Planet() override;

    std::string infoText() const override;
    void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) override;
    void drawHudPass2(engine::DrawNode* first, engine::DrawNode* second) override;
    void update(float dt) override;
    void lateUpdate(float value) override;
    void physicsStep(float dt) override;
    void onBulletCollision(GameObject* partner) override;
    void hashState(StateHasher& hasher) const override;

    // An enemy ship mines or shoots the planet's resources: a hit marker at
    // the ship (when given), and the amount off what is left; at 0 or below
    // the planet is exhausted (-1) and ignores further drains.
    void drainResource(float amount, GameObject* ship) override;
    // What is left of the resources, 0..1 (0 once exhausted or without any).
    float resourceShare() const;
    // The HUD's colour of the share: red when empty through green when full.
    engine::RgbColor resourceColour() const;

    GameObject* orbitObject = nullptr;
    bool isStar = false;
    bool isSatellite = true;
    int orbitRadius = 0;
    float spinSpeed = 0.0f;
    float secondFactor = 0.0f;
    engine::RgbColor colourA;
    engine::RgbColor colourB;
    // The colour of the body's outline in battle (the star system's record).
    engine::RgbColor outlineColour{255, 255, 255};
    std::string name;
    float spinAngle = 0.0f;
    float orbitAngle = 0.0f;
    float textureScale = 1.0f;
    // The glow reach the battle effects draw around it.
    float effectRadius = 0.0f;
    bool hasResources = false;
    float resourceCapacity = 0.0f;
    float resourceLeft = 0.0f;
    std::vector<HitMarker> hitMarkers;
    std::vector<GameObject*> nearbyEnemies;
    bool queenNear = false;
    std::vector<GameObject*> nearbyPlayerUnits;
    float listsTime = 0.0f;
    // Noise of battle time, about 0..1, refreshed each late update.
    float noiseValue = 0.5f;
    // On the HUD layer, planets orbiting the star only (retained).
    engine::LabelBMFont* nameLabel = nullptr;
    engine::LabelBMFont* infoLabel = nullptr;

protected:
    // The outline in battle units about the centre (for debug drawing and
    // bodies without a sprite).
    std::vector<engine::Point> worldOutline() const;

private:
    void placeInOrbit(engine::Point position);
    void dressSprite();
    void createLabels();
    void noteColour();
    bool listsStale() const;
    void rebuildLists();
    void drawResourceRings(engine::DrawNode* node);
    void drawHitMarkers(engine::DrawNode* node);
    void drawOutlineDots(engine::DrawNode* node) const;

    std::unique_ptr<PerlinNoise> noise_;
};

}  // namespace game
