#pragma once
// The galaxy map's weapon panel: the player acts on star systems without
// moving the fleet. Two fort buttons fortify the current system (defence
// fort, tag 256; resource extractor, tag 257), the drone button (tag 259) is
// pressed and dragged onto a system to send a drone there, and the gear
// (tag 260) toggles the drone upgrade panel. The nuke (261) and EMP (258)
// buttons exist hidden and disabled; their actions keep their rules here.
// While a weapon is aimed a crosshair and a turning triangle follow the
// pointer, green on a valid target, with the drone's range drawn round the
// current system.
//
// The rules live in FortificationRules and WeaponActions; messages go to the
// map's message line. What the panel needs of the map window comes through
// GalaxyWeaponHost (every entry may stay empty: no hovered object, the turn
// finished, no opening guard) and the shown map's view (galaxyMapHost). The
// map window makes the panel, gives it its effect layer and the drone
// upgrade panel, and calls update and drawTargeting every frame. Main
// thread, inside the GL context.

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy_panels/WeaponActions.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

namespace game {

class DroneUpgradePanel;
class GalaxyObject;
class GuiButton;
class StarSystemData;

struct GalaxyWeaponHost {
    // The map object nearest the pointer within 210 map units, and the star
    // system under the pointer.
    std::function<GalaxyObject*()> hoveredObject;
    std::function<StarSystemData*()> hoveredSystem;
    // Finds both again under the pointer as it stands now (a release
    // launches at its own position); empty: the frame's stand.
    std::function<void()> refreshPointer;
    // The map point under the pointer.
    std::function<engine::Point()> pointerMapPoint;
    // A turn is not playing (empty: finished).
    std::function<bool()> turnFinished;
    // menuClock when the map window was last shown (empty: long ago).
    std::function<float()> openedAt;
    std::function<void()> collapseEvents;
    std::function<void()> hideExtractorHint;
    // The systems the player holds, as the map counted them this frame
    // (empty: counted from the galaxy).
    std::function<int()> fortifiedSystems;
};

class GalaxyWeaponNode : public engine::Node {
public:
    static constexpr int defenceTag = 256;
    static constexpr int extractionTag = 257;
    static constexpr int empTag = 258;
    static constexpr int droneTag = 259;
    static constexpr int upgradeTag = 260;
    static constexpr int nukeTag = 261;
    static constexpr float empPrice = 300.0f;
    static constexpr float nukeFuelCost = 3.0f;
    static constexpr float openingGuard = 2.0f;

    ~GalaxyWeaponNode() override;
    static GalaxyWeaponNode* create();
    bool init() override;

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void update(float dt) override;
    void drawTargeting(engine::DrawNode* draw);
    void launchDrone();
    void launchNuke();
    void launchEmp();
    void fortifySystem(int32_t kind);
    void updateDroneLabels();
    // The map's crosshair, hint, emitters and blast go on this node (the map window).
    void attachEffects(engine::Node* mapWindow);
    // What the arriving nuke and EMP strike tell the panel (GalaxyMapHost).
    void weaponStruck(GalaxyWeaponKind kind, engine::Point at);
    void setWeaponEffect(GalaxyWeaponKind kind, float value);

    bool hasValidTarget() const { return validTarget_; }
    // A weapon is being aimed (the map takes no clicks meanwhile).
    bool isAiming() const { return aimedWeapon() != AimedWeapon::None; }
    bool launched() const { return launched_; }
    float droneRange() const { return droneRange_; }
    float crosshairAlpha() const { return crosshairAlpha_; }
    GuiButton* button(int tag) const;
    engine::LabelBMFont* droneCounter() const { return droneCounter_; }
    // 0 the defence fort's, 1 the extractor's.
    engine::LabelBMFont* fortCounter(int index) const { return fortCounters_[index]; }
    engine::LabelBMFont* dronePriceLabel() const { return dronePrice_; }
    engine::LabelBMFont* droneAttackLabel() const { return droneAttack_; }
    engine::LabelBMFont* levelLabel() const { return levelLabel_; }
    engine::Sprite* crosshair() const { return crosshair_; }

    GalaxyWeaponHost host;
    DroneUpgradePanel* droneUpgradePanel = nullptr;

private:
    GalaxyWeaponNode() = default;
    bool hasMotherShip() const;
    AimedWeapon aimedWeapon() const;
    StarSystemData* currentSystem() const;
    void updateCounters();
    void updateTarget();
    void updateCrosshair(float zoom);
    void pressed(int tag);
    void released(int tag);

    float width_ = 490.0f;
    float height_ = 90.0f;
    GuiButton* buttons_[6] = {};
    float droneRange_ = 4000.0f;
    float crosshairAlpha_ = 0.0f;
    bool validTarget_ = false;
    bool launched_ = false;
    engine::Sprite* statusIcons_[3] = {};
    engine::LabelBMFont* defencePrice_ = nullptr;
    engine::LabelBMFont* extractionPrice_ = nullptr;
    engine::LabelBMFont* dronePrice_ = nullptr;
    engine::LabelBMFont* droneAttack_ = nullptr;
    engine::LabelBMFont* droneFuelPrice_ = nullptr;
    engine::LabelBMFont* droneCounter_ = nullptr;
    engine::LabelBMFont* fortCounters_[2] = {};
    engine::LabelBMFont* levelLabel_ = nullptr;
    float dronePressTime_ = -1.0f;
    float droneAimStart_ = -1.0f;
    float nukeAimStart_ = -1.0f;
    float empAimStart_ = -1.0f;
    float droneLaunchTime_ = -1.0f;
    float nukeLaunchTime_ = -1.0f;
    engine::Sprite* crosshair_ = nullptr;
    engine::Point crosshairMapPoint_;
    engine::LabelBMFont* hint_ = nullptr;
    engine::ParticleSystemQuad* empEmitter_ = nullptr;
    engine::ParticleSystemQuad* nukeEmitter_ = nullptr;
    engine::Sprite* nukeBlast_ = nullptr;
    float nukeIntensity_ = 0.0f;
    float empEffect_ = 0.0f;
    engine::Point empAt_;
    engine::Point nukeAt_;
    float lastActionTime_ = -100.0f;
    engine::Point lastTarget_;
};

}  // namespace game
