#pragma once
// A galaxy map stand-in for the rules' tests: it keeps the map objects it is
// handed (and deletes the nukes, bullets and EMP strikes among them, which
// the map owns), removes objects from the model as the map does, and
// records what the rules ask of it. Registered with setGalaxyMapHost while
// it lives.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyObject.h"
#include "game/galaxy/StarSystemData.h"

namespace galaxy_test {

class RecordingMapHost : public game::GalaxyMapHost {
public:
    explicit RecordingMapHost(game::GalaxyData* galaxy = nullptr) : galaxy_(galaxy) {
        game::setGalaxyMapHost(this);
    }
    ~RecordingMapHost() override {
        game::setGalaxyMapHost(nullptr);
        for (game::GalaxyObject* object : mapObjects) {
            if (ownedByMap(*object)) {
                delete object;
            }
        }
    }
    RecordingMapHost(const RecordingMapHost&) = delete;
    RecordingMapHost& operator=(const RecordingMapHost&) = delete;

    void addMapObject(game::GalaxyObject& object) override {
        if (!isOnMap(object.objectId)) {
            mapObjects.push_back(&object);
        }
        object.appearanceTime = -1.0f;
    }
    void removeMapObject(game::GalaxyObject& object) override {
        removedIds.push_back(object.objectId);
        mapObjects.erase(std::remove(mapObjects.begin(), mapObjects.end(), &object), mapObjects.end());
        if (galaxy_ != nullptr) {
            galaxy_->detach(object);
        }
        delete &object;
    }
    bool isOnMap(int32_t objectId) const override {
        return std::any_of(mapObjects.begin(), mapObjects.end(),
                           [objectId](const game::GalaxyObject* object) { return object->objectId == objectId; });
    }
    void createResourceShip(game::StarSystemData& system) override { shipsAskedFor.push_back(&system); }
    void showMessage(const std::string& text, float seconds) override { messages.emplace_back(text, seconds); }
    void enemyFleetDestroyed() override { ++fleetsDestroyed; }
    bool pendingKillsAllowed() const override { return pendingKills; }
    void countSystem(int collectedPoints, int heldSystems) override {
        collected += collectedPoints;
        held += heldSystems;
    }
    void resourceShipArrived() override { ++shipsArrived; }
    void weaponStruck(game::GalaxyWeaponKind kind, engine::Point at) override { strikes.emplace_back(kind, at); }
    void setWeaponEffect(game::GalaxyWeaponKind kind, float value) override { effects.emplace_back(kind, value); }
    const game::GalaxyMapView& view() const override { return mapView; }

    // The map objects of a kind, in the order they came.
    std::vector<game::GalaxyObject*> objectsOfType(int32_t type) const {
        std::vector<game::GalaxyObject*> found;
        for (game::GalaxyObject* object : mapObjects) {
            if (object->type == type) {
                found.push_back(object);
            }
        }
        return found;
    }
    // Every map object's update, as the map's frame does.
    void updateAll(float dt) {
        for (std::size_t i = 0; i < mapObjects.size(); ++i) {
            mapObjects[i]->update(dt);
        }
    }

    std::vector<game::GalaxyObject*> mapObjects;
    std::vector<int32_t> removedIds;
    std::vector<game::StarSystemData*> shipsAskedFor;
    std::vector<std::pair<std::string, float>> messages;
    std::vector<std::pair<game::GalaxyWeaponKind, engine::Point>> strikes;
    std::vector<std::pair<game::GalaxyWeaponKind, float>> effects;
    int fleetsDestroyed = 0;
    bool pendingKills = false;
    int collected = 0;
    int held = 0;
    int shipsArrived = 0;
    game::GalaxyMapView mapView;

private:
    static bool ownedByMap(const game::GalaxyObject& object) {
        return object.type == game::GalaxyObjectNuke || object.type == game::GalaxyObjectDefenceBullet ||
               object.type == game::GalaxyObjectEmpStrike;
    }

    game::GalaxyData* galaxy_;
};

}  // namespace galaxy_test
