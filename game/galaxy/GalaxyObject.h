#pragma once
// The common base of everything that lives on the galaxy map: star systems,
// queen fleets, drones and the other galaxy weapons, resource ships. It holds
// a map position, a process-wide object id, a kind code and the visibility
// state, and four virtual operations through which the galaxy map updates and
// draws every entity alike (each does nothing here).
//
// Object ids come from one process-wide counter: the first object of a
// process gets 1, and ids keep rising across galaxies, loads and kinds (never
// reset, never saved). Main thread only.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {
class DrawNode;
}

namespace game {

// The kind code of a galaxy object. Codes 0 to 3 are also the galaxy weapon
// kinds, so a weapon's type is its kind.
enum GalaxyObjectType : int32_t {
    GalaxyObjectUnset = -1,
    GalaxyObjectNuke = 0,
    GalaxyObjectDefenceBullet = 1,
    GalaxyObjectDrone = 2,
    GalaxyObjectEmpStrike = 3,
    GalaxyObjectStarSystem = 4,
    GalaxyObjectQueen = 5,
    GalaxyObjectResourceShip = 6,
};

class GalaxyObject {
public:
    // Takes the next object id.
    GalaxyObject();
    virtual ~GalaxyObject() = default;
    GalaxyObject(const GalaxyObject&) = delete;
    GalaxyObject& operator=(const GalaxyObject&) = delete;

    // Per-frame update while the map is shown (seconds).
    virtual void update(float dt);
    // Draws into the map's nodes: expanding rings into the first, dots, arcs
    // and segments into the second.
    virtual void drawMap(engine::DrawNode* rings, engine::DrawNode* lines);
    // Draws trails and bodies into the overlay node.
    virtual void drawOverlay(engine::DrawNode* overlay);
    // Places, turns, scales and fades the entity's sprites in screen space.
    virtual void updateSprite();

    // The id the next object will get.
    static int32_t peekObjectCounter();

    // Map units; the galaxy centre is (0, 0).
    engine::Point position;
    int32_t objectId = 0;
    // Takes part in map drawing at all.
    bool visible = true;
    // 0 hidden to 1 shown; scales sprite and drawing opacity.
    float mapAlpha = 0.0f;
    // Game-clock time the entity appeared on the map; -1 never.
    float appearanceTime = -1.0f;
    int32_t type = GalaxyObjectUnset;
    // Finished: skipped by updates and drawing, purged by the turn engine.
    bool removed = false;
    // Extra opacity factor of galaxy weapons.
    float fade = 1.0f;
    // Game-clock time of the last end-of-turn update; -1 never.
    float turnUpdateTime = -1.0f;
};

}  // namespace game
