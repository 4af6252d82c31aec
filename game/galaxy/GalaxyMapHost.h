#pragma once
// What the galaxy's own rules (queens, galaxy weapons, resource ships, the
// star systems' turn rules) ask of the galaxy map while it is shown: its list
// of map objects, the resource ships it makes, messages for the player, the
// effects of the weapon panel, and the camera and clock the entities draw
// with. The galaxy map window implements it and registers itself with
// setGalaxyMapHost while it exists; the turn engine plays through it; tests
// put a recording stand-in in its place.
//
// Without a host (the generator, the test battle, a headless harness that has
// no map) the rules still change the model, but nothing is registered with a
// map, no message is shown and nothing is drawn: spawned queens live in the
// model only, a fortification fires no defence bullet, a drone no shot, and a
// queen cannot be replaced in place. Main thread only.

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "game/galaxy/GalaxyWeapon.h"

namespace engine {
class DrawNode;
class Node;
class Sprite;
}  // namespace engine

namespace game {

class GalaxyObject;
class StarSystemData;

// How the map is seen this frame: what the entities' drawing reads.
struct GalaxyMapView {
    // Screen position of the world origin, and screen units per map unit.
    engine::Point cameraOffset;
    float zoom = 0.1f;
    // The window clock (seconds since the map window was made): the beat of
    // the pulsing rings.
    float clock = 0.0f;
    // The developer view shows routes and targets.
    bool developerView = false;
    // The menu scene's four noise values of this frame (index: id mod 4).
    std::array<float, 4> jitter{};
    // Where sprites of passing effects (a dying queen's explosion) are added.
    engine::Node* effectLayer = nullptr;
    // The map's draw node for the planets' orbits of a star system's
    // schematic; null without a map window.
    engine::DrawNode* orbitLines = nullptr;
    // Shared pictures of the map: the weapon panel's nuke blast and the marker
    // beside a queen struck by an EMP.
    engine::Sprite* nukeBlast = nullptr;
    engine::Sprite* attackMarker = nullptr;

    engine::Point toScreen(engine::Point world) const { return cameraOffset + world * zoom; }
    float jitterAt(int32_t index) const { return jitter[static_cast<std::size_t>(((index % 4) + 4) % 4)]; }
};

class GalaxyMapHost {
public:
    virtual ~GalaxyMapHost() = default;

    // Puts an entity on the map (once per object id) and sets its appearance
    // time to -1. Nukes, defence bullets and EMP strikes handed over here
    // belong to the map from then on.
    virtual void addMapObject(GalaxyObject& object) = 0;
    // Takes the entity off the map and out of the model (GalaxyData::detach)
    // and deletes it.
    virtual void removeMapObject(GalaxyObject& object) = 0;
    // Whether an entity with that object id is on the map.
    virtual bool isOnMap(int32_t objectId) const = 0;
    // Sends a resource ship from a system with an extraction fort.
    virtual void createResourceShip(StarSystemData& system) = 0;

    // A timed message on the map (the default sound).
    virtual void showMessage(const std::string& text, float seconds) = 0;
    // A queen destroyed in battle has died on the map.
    virtual void enemyFleetDestroyed() = 0;
    // Queens destroyed in battle may start dying (set while the map applies
    // a battle's outcome).
    virtual bool pendingKillsAllowed() const = 0;
    // A system's part of this frame's counters: a collected point of
    // interest, a system the player holds (each 0 or 1).
    virtual void countSystem(int collectedPoints, int heldSystems) = 0;
    // A resource ship has delivered its cargo at home.
    virtual void resourceShipArrived() = 0;

    // A nuke or EMP strike reached its target at `at`: its emitter restarts there.
    virtual void weaponStruck(GalaxyWeaponKind kind, engine::Point at) = 0;
    // The weapon panel's effect value of a nuke or EMP strike (0 to 1).
    virtual void setWeaponEffect(GalaxyWeaponKind kind, float value) = 0;

    virtual const GalaxyMapView& view() const = 0;
};

// The map shown now, or null.
GalaxyMapHost* galaxyMapHost();
void setGalaxyMapHost(GalaxyMapHost* host);

}  // namespace game
