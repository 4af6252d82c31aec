/*
 * Runs the galaxy map's weapon bar, which fortifies the current system and aims weapons at other
 * objects. Pressing an aimed weapon's button stores a start time, update() checks the hovered
 * target and moves the crosshair each frame, and the release launches at what is hovered then. The
 * drone and fort rules sit in free functions that return a PanelAction, which the node turns into
 * messages and effects. Times are menuClock values, where a negative one means idle. Targets are
 * kept as map points and projected to the screen each frame, so marks follow the map as it moves.
 */
#include "game/galaxy_panels/GalaxyWeaponNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/DroneLevels.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/FortificationRules.h"
#include "game/galaxy_panels/GalaxyPanelSupport.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UpgradeLevel.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr int buttonSide = 60;
constexpr float counterPlateWidth = 38.0f;
constexpr float counterPlateHeight = 18.0f;
// The counters' plates: near-opaque dark with the interface's outline.
constexpr engine::RgbaColorF counterPlateFill{0.0f, 0.03f, 0.06f, 0.95f};
constexpr engine::RgbaColorF counterPlateBorder{19.0f / 255.0f, 217.0f / 255.0f, 246.0f / 255.0f, 1.0f};
constexpr float crosshairZ = 50.0f;
constexpr float lastTargetSeconds = 3.0f;
constexpr float turnDegreesPerSecond = 45.0f;
constexpr int fortifySound = 28;
const engine::RgbColor red{255, 0, 0};
const engine::RgbColor green{0, 255, 0};

// Button slots in buttons_.
enum Slot { SlotDefence = 0, SlotExtraction, SlotEmp, SlotDrone, SlotUpgrade, SlotNuke };

// Returns -1 for a foreign tag, so callers must test the result before indexing buttons_.
int slotOf(int tag) {
    switch (tag) {
        case GalaxyWeaponNode::defenceTag: return SlotDefence;
        case GalaxyWeaponNode::extractionTag: return SlotExtraction;
        case GalaxyWeaponNode::empTag: return SlotEmp;
        case GalaxyWeaponNode::droneTag: return SlotDrone;
        case GalaxyWeaponNode::upgradeTag: return SlotUpgrade;
        case GalaxyWeaponNode::nukeTag: return SlotNuke;
        default: return -1;
    }
}

// update() sends the counters through here every frame; comparing first avoids laying out a label
// whose text has not changed.
void setText(engine::LabelBMFont* label, const std::string& text) {
    if (label != nullptr && label->getLabelText() != text) {
        label->setText(text.c_str(), true);
        alignToPixels(label);
    }
}

// Two ints of at most 11 characters, the slash and the terminator need 24 bytes, so 32 hold any
// pair.
std::string counterText(int used, int cap) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", used, cap);
    return text;
}

engine::RgbColor usageColor(int used, int cap) {
    // The hue runs from 120 (green) when nothing is used to 0 (red) at the cap: 3 of 4 used leaves
    // 0.25, so hue 30. A cap of 0 counts as full, which avoids the division, and use beyond the
    // cap is clamped to red.
    const float share = cap > 0 ? static_cast<float>(used) / static_cast<float>(cap) : 1.0f;
    return colorFromHsl(static_cast<int>(std::clamp(1.0f - share, 0.0f, 1.0f) * 120.0f), 100, 50);
}

PlayerProfile* profile() { return GameState::instance().profile; }

const GalaxyMapView* mapView() {
    const GalaxyMapHost* map = galaxyMapHost();
    return map != nullptr ? &map->view() : nullptr;
}

// Without a map the point comes back unchanged, matching mapZoom(), which then returns 1.
Point toScreen(Point mapPoint) {
    const GalaxyMapView* view = mapView();
    return view != nullptr ? view->toScreen(mapPoint) : mapPoint;
}

float mapZoom() {
    const GalaxyMapView* view = mapView();
    return view != nullptr ? view->zoom : 1.0f;
}

}  // namespace

GalaxyWeaponNode::~GalaxyWeaponNode() = default;

GalaxyWeaponNode* GalaxyWeaponNode::create() {
    auto* node = new GalaxyWeaponNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Builds the whole bar and gives up at the first frame, menu or button that can't be made;
// create() then deletes the node. The buttons have to exist before the status marks, which take
// their positions from them.
bool GalaxyWeaponNode::init() {
    if (!Node::init()) {
        return false;
    }
    GuiWindow* frame = createPanelFrame(notchedPanelOutline(width_, height_, 30.0f), cornerDecorLines(width_, height_),
                                       20.0f);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(width_, height_));
    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return false;
    }
    addChildWithZ(menu, 2);
    const bool tips = !GameSettings::instance().disableGameTips;
    const DifficultyBalance& balance = difficultyBalance();
    const float middle = height_ / 2.0f - 4.0f;
    const struct {
        int tag;
        float x;
        const char* image;
        const char* tooltip;
        bool held;
    } specs[] = {
        {defenceTag, 20.0f, "attacksymbol.png",
         tips ? "Fortify system to attack queens\n(use to protect your Resource Extractors and Home System)"
              : "fortify system to attack queens",
         false},
        {extractionTag, 150.0f, "resource_symbol_real_64.png",
         tips ? "Fortify system to extract resources\n(supplies your Home System)" : "fortify system to extract resources",
         false},
        {empTag, 420.0f, "power_symbol.png", "launch emp weapon to system", true},
        {droneTag, 300.0f, "drone_button_symbol.png", "send attack drone to system (press and drag to system)", true},
        {nukeTag, 320.0f, "nuke_symbol_64.png", "launch nuke to nearby queen", true},
    };
    // Buttons are anchored at the middle of their left edge, so x in the table is that edge. The
    // drone covers 300 to 360 and the nuke 320 to 380; they overlap, so only one of them can be on
    // show.
    for (const auto& spec : specs) {
        GuiButton* button = createIconButton(spec.tag, buttonSide, buttonSide, spec.image);
        if (button == nullptr) {
            return false;
        }
        button->setAnchorPoint(Point(0.0f, 0.5f));
        button->setPosition(Point(spec.x, middle));
        button->tooltip = spec.tooltip;
        button->holdMode = spec.held;
        if (spec.tag == nukeTag && button->getImage() != nullptr) {
            button->getImage()->setScale(button->getImage()->getScale() * 2.0f);
        }
        menu->addWidget(button);
        buttons_[slotOf(spec.tag)] = button;
    }
    GuiButton* upgrade = createIconButton(upgradeTag, 25, 25, "gear_symbol_2.png");
    if (upgrade == nullptr) {
        return false;
    }
    if (upgrade->getImage() != nullptr) {
        upgrade->getImage()->setScale(upgrade->getImage()->getScale() * 0.85f);
    }
    upgrade->setAnchorPoint(Point(0.5f, 1.0f));
    // Anchored by its top edge, the small gear lines up with the tops of the large buttons, half a
    // side above their middle.
    upgrade->setPosition(Point(width_ - 55.0f, middle + buttonSide / 2.0f));
    upgrade->tooltip = "upgrade drones to next level";
    menu->addWidget(upgrade);
    buttons_[SlotUpgrade] = upgrade;
    createLabel("futurism_19p.fnt", "lvl", Point(0.5f, 0.5f), Point(width_ - 55.0f, middle - 10.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);
    levelLabel_ = createLabel("futurism_19p.fnt", "1", Point(0.5f, 0.5f), Point(width_ - 55.0f, middle - 30.0f), this,
                              1, 1.0f);
    levelLabel_->setColor(InterfaceColors::amber);

    const float captionY = height_ + 4.0f;
    createLabel("futurism_16p.fnt", "fortifications", Point(0.5f, 0.0f), Point(115.0f, captionY), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);
    createLabel("futurism_16p.fnt", "attack drones", Point(0.5f, 0.0f), Point(330.0f, captionY), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);

    // Prices beside the buttons: metal icon and amount, the drone's attack below.
    auto price = [this](float x, float y, const char* icon, float scale) {
        createGlowSymbol(icon, Point(0.5f, 0.5f), Point(x + 8.0f, y), this, 1, scale);
        return createLabel("futurism_16p.fnt", "0", Point(0.0f, 0.5f), Point(x + 18.0f, y), this, 1, 1.0f);
    };
    defencePrice_ = price(82.0f, middle - 12.0f, "resource_symbol_64.png", 0.25f);
    extractionPrice_ = price(212.0f, middle - 12.0f, "resource_symbol_64.png", 0.25f);
    dronePrice_ = price(362.0f, middle - 12.0f, "resource_symbol_64.png", 0.25f);
    droneAttack_ = price(362.0f, middle + 12.0f, "queen_strain_strenght_symbol.png", 0.65f);
    droneFuelPrice_ = createLabel("futurism_16p.fnt", "0", Point(0.0f, 0.5f), Point(380.0f, middle - 32.0f), this, 1, 1.0f);
    droneFuelPrice_->setVisible(false);
    // The fort prices come from the balance table and are written only here; the drone's numbers
    // change with its level and go through updateDroneLabels().
    setText(defencePrice_, std::to_string(static_cast<int>(balance.GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE)));
    setText(extractionPrice_, std::to_string(static_cast<int>(balance.GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE)));

    // Counters on dark plates over the buttons' top right corners: the
    // coloured count reads against the panel's fill, not the buttons' glow.
    engine::DrawNode* plates = engine::DrawNode::create();
    // The plates lie at 3, above the menu at 2, and the counts at 4, above their plates.
    addChildWithZ(plates, 3);
    auto counter = [this, middle, plates](float x) {
        // The centre lies 6 inside the button's right edge, level with its top. For x = 20 that is
        // 74, so the 38 wide plate spans 55 to 93 and hangs over the corner.
        const Point at(x + buttonSide - 6.0f, middle + buttonSide / 2.0f);
        const std::vector<Point> outline =
            makeRoundedRectPolygon(static_cast<int>(counterPlateWidth), static_cast<int>(counterPlateHeight), 6,
                                   at - Point(counterPlateWidth / 2.0f, counterPlateHeight / 2.0f));
        plates->appendPolygon(outline.data(), static_cast<uint32_t>(outline.size()), counterPlateFill, 1.0f,
                              counterPlateBorder);
        return createLabel("futurism_16p.fnt", "0/0", Point(0.5f, 0.5f), at, this, 4, 1.0f);
    };
    fortCounters_[0] = counter(20.0f);
    fortCounters_[1] = counter(150.0f);
    droneCounter_ = counter(300.0f);

    // The used-this-turn marks on the nuke, drone and EMP buttons.
    const GuiButton* marked[] = {buttons_[SlotNuke], buttons_[SlotDrone], buttons_[SlotEmp]};
    // statusIcons_ is filled in the order nuke, drone, EMP, and update() colours it by the same
    // order, so change both together. The button's position is its left edge, hence the half side
    // added to reach its centre.
    for (int i = 0; i < 3; ++i) {
        const Point at = marked[i]->getPosition() + Point(buttonSide / 2.0f, -buttonSide / 2.0f + 14.0f);
        statusIcons_[i] = createGlowSymbol("turn_used_symbol.png", Point(0.5f, 1.0f), at, this, 3, 0.25f);
    }
    statusIcons_[1]->setVisible(false);
    // The nuke and the EMP stay out of play.
    for (int slot : {SlotNuke, SlotEmp}) {
        buttons_[slot]->setVisible(false);
        buttons_[slot]->setDisabled(true);
    }
    statusIcons_[0]->setVisible(false);
    statusIcons_[2]->setVisible(false);
    // Replaces the placeholder texts at once; without a profile or a level row they stay until a
    // later call finds one.
    updateDroneLabels();
    return true;
}

GuiButton* GalaxyWeaponNode::button(int tag) const {
    const int slot = slotOf(tag);
    return slot >= 0 ? buttons_[slot] : nullptr;
}

// Adds the aiming marks and effects to the map window instead of this node, because they are
// placed in screen coordinates and must reach beyond the bar. Only the first call with a window
// does anything, with crosshair_ as the marker. Until then the crosshair, hint and emitters are
// null, and the methods that use them test for that.
void GalaxyWeaponNode::attachEffects(engine::Node* mapWindow) {
    if (mapWindow == nullptr || crosshair_ != nullptr) {
        return;
    }
    const auto z = static_cast<int>(crosshairZ);
    crosshair_ = createSprite("galaxy_crosshair.png", Point(0.5f, 0.5f), Point(), mapWindow, z, 1.0f);
    crosshair_->setOpacity(0);
    const engine::Size screen = mapWindow->getContentSize();
    hint_ = createLabel("whiteGlowSmall.fnt", "select target system", Point(0.5f, 0.5f),
                        Point(screen.width / 2.0f, screen.height - 160.0f), mapWindow, z, 1.0f);
    hint_->setColor(green);
    hint_->setVisible(false);
    empEmitter_ = engine::ParticleSystemQuad::createFromFile("emp_shock_emitter.plist");
    nukeEmitter_ = engine::ParticleSystemQuad::createFromFile("nuke_particle_emitter.plist");
    // An emitter whose file doesn't load stays null and its effect is simply not shown.
    for (engine::ParticleSystemQuad* emitter : {empEmitter_, nukeEmitter_}) {
        if (emitter != nullptr) {
            emitter->setVisible(false);
            mapWindow->addChildWithZ(emitter, z);
        }
    }
    nukeBlast_ = createSprite("nuke_exp_sprite.png", Point(0.5f, 0.5f), Point(), mapWindow, z, 1.0f);
    nukeBlast_->setOpacity(0);
}

// A ship name under 4 characters counts as no mother ship. True also means that a profile exists,
// and pressed(), update() and drawTargeting() rely on this when they dereference profile() without
// a test of their own.
bool GalaxyWeaponNode::hasMotherShip() const {
    const PlayerProfile* player = profile();
    return player != nullptr && player->currentShipName.size() >= 4;
}

StarSystemData* GalaxyWeaponNode::currentSystem() const { return GameState::instance().currentStarSystem; }

// If several aims are running, the drone wins over the nuke and the nuke over the EMP. A start
// time of 0 is a running aim, so the tests use >= 0.
AimedWeapon GalaxyWeaponNode::aimedWeapon() const {
    if (droneAimStart_ >= 0.0f) {
        return AimedWeapon::Drone;
    }
    if (nukeAimStart_ >= 0.0f) {
        return AimedWeapon::Nuke;
    }
    return empAimStart_ >= 0.0f ? AimedWeapon::Emp : AimedWeapon::None;
}

// Lets only presses and releases of this node's own buttons through, and both need a mother ship.
// Held weapons act on both events, while the forts and the upgrade button act on release alone.
void GalaxyWeaponNode::widgetEvent(int widgetTag, int eventCode, engine::Node* /*sender*/) {
    if (slotOf(widgetTag) < 0 || (eventCode != GuiEventPressed && eventCode != GuiEventReleased)) {
        return;
    }
    if (!hasMotherShip()) {
        showMapMessage("build mothership first", 2.0f);
        return;
    }
    if (eventCode == GuiEventPressed) {
        pressed(widgetTag);
    } else {
        released(widgetTag);
    }
}

void GalaxyWeaponNode::pressed(int tag) {
    const PlayerProfile& player = *profile();
    switch (tag) {
        case droneTag:
            // Set even when the drone is spent, since drawTargeting() grows its marker from this
            // time. droneAimStart_ is set only for an unused drone, so a spent one never becomes
            // the aimed weapon.
            dronePressTime_ = menuClock;
            if (player.droneUsed) {
                showMapMessage("drone used for this turn", 2.0f);
            } else {
                droneAimStart_ = menuClock;
                if (host.collapseEvents) {
                    host.collapseEvents();
                }
            }
            break;
        case empTag:
            empAimStart_ = menuClock;
            if (host.collapseEvents) {
                host.collapseEvents();
            }
            break;
        case nukeTag:
            if (player.nukeUsed) {
                showMapMessage("nuke used for this turn", 2.0f);
            } else {
                nukeAimStart_ = menuClock;
                if (host.collapseEvents) {
                    host.collapseEvents();
                }
            }
            break;
        default:
            break;
    }
}

void GalaxyWeaponNode::released(int tag) {
    // True for a short while after the map has opened; the fort buttons then ignore the click, so
    // one meant for the previous screen builds nothing. Without the openedAt callback there is no
    // such delay.
    const bool opening = host.openedAt && menuClock - host.openedAt() < openingGuard;
    // The pointer may have moved since the last frame, so the target is judged again where the
    // release happened. This has to come before the cases below clear the aim start, because
    // updateTarget() reads the aimed weapon from it.
    if ((tag == droneTag || tag == nukeTag || tag == empTag) && host.refreshPointer) {
        host.refreshPointer();
        updateTarget();
    }
    switch (tag) {
        case upgradeTag:
            logMessage("UPGRADE DRONE: %d", tag);
            if (droneUpgradePanel != nullptr) {
                if (droneUpgradePanel->isShown()) {
                    droneUpgradePanel->hide();
                } else {
                    droneUpgradePanel->show();
                }
            }
            break;
        case droneTag:
            dronePressTime_ = -1.0f;
            if (hint_ != nullptr) {
                hint_->setVisible(false);
            }
            // Cleared before the launch, which sets it again only on success. The launch time
            // below is stored either way, and updateCrosshair() uses the flag to tell a launch
            // from a refusal.
            launched_ = false;
            logMessage("LAUNCH DRONE");
            launchDrone();
            droneLaunchTime_ = menuClock;
            droneAimStart_ = -1.0f;
            break;
        case nukeTag:
            if (hint_ != nullptr) {
                hint_->setVisible(false);
            }
            launched_ = false;
            logMessage("LAUNCH NUKE");
            launchNuke();
            nukeLaunchTime_ = menuClock;
            nukeAimStart_ = -1.0f;
            break;
        case empTag:
            if (hint_ != nullptr) {
                hint_->setVisible(false);
            }
            launched_ = false;
            logMessage("FORTIFY");
            launchEmp();
            empAimStart_ = -1.0f;
            break;
        case defenceTag:
            if (opening) {
                logMessage("CLICKED WHILE TRANSITIONING!");
            } else if (host.turnFinished && !host.turnFinished()) {
                showMapMessage("wait for the turn to end", 3.0f);
            } else {
                // The fort is no launch: the next aim starts red.
                fortifySystem(FortificationDefence);
                launched_ = false;
                logMessage("FORTIFY SYSTEM");
            }
            break;
        case extractionTag: {
            // The extractor needs a system that yields metal or fuel; one of the two above 0 is
            // enough.
            const StarSystemData* system = currentSystem();
            if (opening) {
                logMessage("CLICKED WHILE TRANSITIONING!");
            } else if (system == nullptr || !(system->maxMetalExtraction > 0.0f || system->maxFuelExtraction > 0.0f)) {
                showMapMessage("extractors can only be built on resource systems!", 5.0f);
            } else {
                fortifySystem(FortificationExtraction);
                launched_ = false;
                logMessage("FORTIFY SYSTEM");
            }
            break;
        }
        default:
            break;
    }
}

void GalaxyWeaponNode::launchDrone() {
    GalaxyData* galaxy = GameState::instance().galaxy;
    PlayerProfile* player = profile();
    if (player == nullptr || galaxy == nullptr) {
        return;
    }
    StarSystemData* system = host.hoveredSystem ? host.hoveredSystem() : nullptr;
    // The game:: prefix picks the free rule function; without it the name would find this member.
    // The rule spends the price and creates the drone or explains its refusal, and the message is
    // shown in both cases.
    const PanelAction action = game::launchDrone(validTarget_, system, *galaxy, *player, player->galaxyPosition);
    showActionMessage(action);
    if (validTarget_) {
        lastActionTime_ = menuClock;
    }
    if (action.done) {
        launched_ = true;
        lastTarget_ = system->position;
    }
}

void GalaxyWeaponNode::launchNuke() {
    PlayerProfile* player = profile();
    GalaxyObject* target = host.hoveredObject ? host.hoveredObject() : nullptr;
    const StarSystemData* current = currentSystem();
    if (player == nullptr) {
        return;
    }
    if (!validTarget_ || target == nullptr) {
        showMapMessage("not valid target!", 3.0f);
        return;
    }
    auto* system = static_cast<StarSystemData*>(target);
    // The first check that fails gives the message, and nothing is spent before all have passed.
    // Plutonium equal to the cost is enough. Without a map or a hovered system, nothing is
    // launched or charged and no message appears.
    if (current != nullptr && system->systemId == current->systemId) {
        showMapMessage("can't nuke your current system", 3.0f);
    } else if (system->poiRewardMetal > 0) {
        showMapMessage("queen hives are protected from nukes", 3.0f);
    } else if (player->fuelAmount < nukeFuelCost) {
        showMapMessage("not enough plutonium!", 3.0f);
    } else if (GalaxyMapHost* map = galaxyMapHost(); map != nullptr && host.hoveredSystem && host.hoveredSystem()) {
        auto* nuke = new GalaxyWeapon(GalaxyWeaponNuke, system, player->galaxyPosition);
        map->addMapObject(*nuke);
        player->spendFuel(nukeFuelCost);
        launched_ = true;
        lastTarget_ = system->position;
        nukeIntensity_ = 0.0f;
        player->nukeUsed = true;
    }
    lastActionTime_ = menuClock;
}

void GalaxyWeaponNode::launchEmp() {
    PlayerProfile* player = profile();
    GalaxyObject* target = host.hoveredObject ? host.hoveredObject() : nullptr;
    if (player == nullptr) {
        return;
    }
    if (!validTarget_ || target == nullptr) {
        showMapMessage("not valid target!", 3.0f);
        return;
    }
    // Funds equal to the price are enough. The price is taken only when a map is there to receive
    // the strike, and empUsed then blocks a further aim in update().
    if (empPrice > player->resourceAmount) {
        showMapMessage("no funds!", 2.0f);
    } else if (GalaxyMapHost* map = galaxyMapHost()) {
        player->spendResources(empPrice);
        auto* strike = new GalaxyWeapon(GalaxyWeaponEmpStrike, target, player->galaxyPosition);
        map->addMapObject(*strike);
        launched_ = true;
        lastTarget_ = target->position;
        empEffect_ = 0.0f;
        player->empUsed = true;
    }
    lastActionTime_ = menuClock;
}

// Works on the system the player is in, not on the one under the cursor. The host's own count of
// fortified systems is preferred; without that callback they are counted from the galaxy data.
void GalaxyWeaponNode::fortifySystem(int32_t kind) {
    GalaxyData* galaxy = GameState::instance().galaxy;
    PlayerProfile* player = profile();
    StarSystemData* system = currentSystem();
    if (galaxy == nullptr || player == nullptr || system == nullptr) {
        return;
    }
    const int fortified = host.fortifiedSystems ? host.fortifiedSystems() : countFortifiedSystems(*galaxy);
    const PanelAction action = game::fortifySystem(kind, system, *galaxy, *player, fortified, menuClock);
    showActionMessage(action);
    if (action.done) {
        if (kind == FortificationExtraction && host.hideExtractorHint) {
            host.hideExtractorHint();
        }
        playHudSound(fortifySound);
        launched_ = true;
    }
    // The refusal is recognised by its text, so this string must stay equal to the message that
    // the fortification rule returns.
    if (action.done || action.message == "no funds!") {
        lastActionTime_ = menuClock;
    }
}

// Prices and attack lose their fraction in the cast, so 12.9 shows as 12; only fuel keeps two
// decimals. Without a level row the labels keep their last text.
void GalaxyWeaponNode::updateDroneLabels() {
    const PlayerProfile* player = profile();
    const UpgradeLevel* row = player != nullptr ? droneLevelRow(*player) : nullptr;
    if (row == nullptr) {
        return;
    }
    char fuel[32];
    std::snprintf(fuel, sizeof(fuel), "%.2f", static_cast<double>(row->priceFuel));
    setText(dronePrice_, std::to_string(static_cast<int>(row->priceResource)));
    setText(droneFuelPrice_, fuel);
    setText(droneAttack_, std::to_string(static_cast<int>(row->attack)));
    // droneLevel counts from 0, so a stored 0 is shown as level 1.
    setText(levelLabel_, std::to_string(player->droneLevel + 1));
}

void GalaxyWeaponNode::updateCounters() {
    const PlayerProfile* player = profile();
    const GalaxyData* galaxy = GameState::instance().galaxy;
    if (player == nullptr) {
        return;
    }
    int drones = 0;
    int fortified = 0;
    if (galaxy != nullptr) {
        for (const GalaxyWeapon* weapon : galaxy->weapons) {
            // Weapons marked as removed can still be in the list and must not count against the
            // cap.
            drones += weapon != nullptr && !weapon->removed && weapon->kind() == GalaxyWeaponDrone ? 1 : 0;
        }
        fortified = host.fortifiedSystems ? host.fortifiedSystems() : countFortifiedSystems(*galaxy);
    }
    setText(droneCounter_, counterText(drones, player->droneCap));
    droneCounter_->setColor(usageColor(drones, player->droneCap));
    // Both fort buttons show the same count against the same cap, because defences and extractors
    // share one allowance.
    for (engine::LabelBMFont* label : fortCounters_) {
        setText(label, counterText(fortified, player->maxFortifiedSystems));
        label->setColor(usageColor(fortified, player->maxFortifiedSystems));
    }
}

void GalaxyWeaponNode::updateTarget() {
    // Cleared first, so that a missing profile leaves no valid target from an earlier frame.
    validTarget_ = false;
    const PlayerProfile* player = profile();
    GalaxyObject* target = host.hoveredObject ? host.hoveredObject() : nullptr;
    if (player != nullptr) {
        validTarget_ = isValidWeaponTarget(target, aimedWeapon(), currentSystem(), *player, droneRange_);
    }
}

// The counters are renewed even without a mother ship; everything after them needs one. The
// drone's range must be read before updateTarget(), which judges distance by it, and the crosshair
// comes after the aims have set its opacity and point. Motion follows menuClock, so dt is not
// needed.
void GalaxyWeaponNode::update(float dt) {
    updateCounters();
    PlayerProfile* player = profile();
    if (!hasMotherShip()) {
        return;
    }
    if (const UpgradeLevel* row = droneLevelRow(*player)) {
        droneRange_ = row->range;
    }
    // The floor keeps the crosshair visible on a map zoomed far out; the emitters further down use
    // the true zoom.
    const float zoom = std::max(mapZoom(), 0.25f);
    crosshairAlpha_ = 0.0f;
    updateTarget();
    const struct {
        int slot;
        bool used;
        float aimStart;
    } aims[] = {{SlotNuke, player->nukeUsed, nukeAimStart_},
                {SlotEmp, player->empUsed, empAimStart_},
                {SlotDrone, player->droneUsed, droneAimStart_}};
    for (const auto& aim : aims) {
        // The used flag is tested again here, so the crosshair goes as soon as the weapon is
        // spent, even with the button still down.
        if (aim.used || aim.aimStart < 0.0f || !buttons_[aim.slot]->isHeld()) {
            continue;
        }
        // Fades in over a quarter second: 0.1 s after the press gives 0.4, and from 0.25 s on it
        // is 1.
        crosshairAlpha_ = 4.0f * std::min(menuClock - aim.aimStart, 0.25f);
        if (host.pointerMapPoint) {
            crosshairMapPoint_ = host.pointerMapPoint();
        }
        if (hint_ != nullptr) {
            hint_->setVisible(true);
        }
    }
    updateCrosshair(zoom);
    // Same order as statusIcons_: nuke, drone, EMP.
    const bool used[] = {player->nukeUsed, player->droneUsed, player->empUsed};
    for (int i = 0; i < 3; ++i) {
        statusIcons_[i]->setColor(used[i] ? red : green);
    }
    if (empEmitter_ != nullptr) {
        empEmitter_->setScale(2.5f * mapZoom());
        empEmitter_->setPosition(toScreen(empAt_));
    }
    if (nukeEmitter_ != nullptr) {
        // The blast's size follows nukeIntensity_, which a launch sets to 0, so the emitter has no
        // size until setWeaponEffect() raises it.
        nukeEmitter_->setScale(2.5f * mapZoom() * nukeIntensity_);
        nukeEmitter_->setPosition(toScreen(nukeAt_));
    }
    (void)dt;
}

void GalaxyWeaponNode::updateCrosshair(float zoom) {
    if (crosshair_ == nullptr) {
        return;
    }
    // The place is chosen in steps: the pointer's last map point, then a valid hovered target, and
    // for 3 s after an action the last target.
    Point at = toScreen(crosshairMapPoint_);
    crosshair_->setColor(launched_ ? green : red);
    GalaxyObject* target = host.hoveredObject ? host.hoveredObject() : nullptr;
    if (validTarget_ && target != nullptr) {
        crosshair_->setColor(green);
        at = toScreen(target->position);
    } else if (menuClock - lastActionTime_ < lastTargetSeconds) {
        crosshair_->setColor(green);
        at = toScreen(lastTarget_);
    }
    float scale = zoom;
    // An idle time is negative, so the maximum picks the running launch, or the later of two.
    const float launchTime = std::max(droneLaunchTime_, nukeLaunchTime_);
    if (launchTime >= 0.0f) {
        const float t = std::min(menuClock - launchTime, 1.0f);
        // For one second the launch overrides zoom and fade: after 0.5 s the scale is 2 and the
        // opacity 0.5. A refused launch stays invisible for that second. At t = 1 both times are
        // reset and the next frame returns to normal aiming.
        scale = 4.0f * smootherStep(t);
        crosshairAlpha_ = launched_ ? 1.0f - t : 0.0f;
        if (t >= 1.0f) {
            droneLaunchTime_ = -1.0f;
            nukeLaunchTime_ = -1.0f;
        }
    }
    crosshair_->setScale(scale);
    // The clamp must come before the cast, since converting a float outside the range of uint8_t
    // is undefined.
    crosshair_->setOpacity(static_cast<uint8_t>(std::clamp(crosshairAlpha_, 0.0f, 1.0f) * 255.0f));
    crosshair_->setPosition(at);
    crosshair_->setRotation(menuClock * turnDegreesPerSecond);
}

// Draws the turning triangle about the target while the drone or nuke button is held, and the
// range circle about the current system. It uses validTarget_, droneRange_ and crosshairAlpha_ as
// update() left them, so update() has to run first in a frame.
void GalaxyWeaponNode::drawTargeting(engine::DrawNode* draw) {
    if (draw == nullptr || !hasMotherShip()) {
        return;
    }
    const bool droneHeld = buttons_[SlotDrone]->isHeld();
    const bool nukeHeld = buttons_[SlotNuke]->isHeld();
    if (!droneHeld && !nukeHeld) {
        return;
    }
    float k = 1.0f;
    if (dronePressTime_ >= 0.0f) {
        // Grows to full size in half a second: 0.25 s after the press k is 0.5. For the nuke no
        // drone press is running, so k stays 1.
        k = smootherStep(2.0f * std::min(menuClock - dronePressTime_, 0.5f));
    }
    const float zoom = mapZoom();
    GalaxyObject* target = host.hoveredObject ? host.hoveredObject() : nullptr;
    Point centre = host.pointerMapPoint ? toScreen(host.pointerMapPoint()) : Point();
    engine::RgbaColorF colour{1.0f, 0.0f, 0.0f, 1.0f};
    if (validTarget_ && target != nullptr) {
        centre = toScreen(target->position);
        colour = engine::RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f};
    }
    // Follows the zoom down to 20: zoom 1 gives 140, while zoom 0.1 would give 14 and is raised to
    // 20.
    const float radius = k * std::max(140.0f * zoom, 20.0f);
    Point corners[3];
    for (int i = 0; i < 3; ++i) {
        const float degrees = menuClock * turnDegreesPerSecond + 120.0f * static_cast<float>(i);
        const float a = degrees * 3.14159265f / 180.0f;
        // At angle 0 the first corner lies at (0, radius) from the centre, with the others 120
        // degrees apart. The rate is the crosshair's, one full turn in 8 s.
        corners[i] = centre + Point(-radius * std::sin(a), radius * std::cos(a));
    }
    draw->appendPolygon(corners, 3, engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f}, 2.0f, colour);
    const PlayerProfile& player = *profile();
    const bool used = droneHeld ? player.droneUsed : player.nukeUsed;
    const StarSystemData* current = currentSystem();
    // A spent weapon still shows the triangle but no range. The opacity test also hides the circle
    // when update() found no running aim.
    if (used || crosshairAlpha_ <= 0.0f || current == nullptr) {
        return;
    }
    draw->appendArc(toScreen(current->position), droneRange_ * zoom * k, 60, 0.0f, 1.0f, 1.5f,
                    engine::RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f}, false);
}

// Every kind other than the nuke uses the EMP emitter. The point is a map point; update() projects
// it and scales the emitter from the next frame on.
void GalaxyWeaponNode::weaponStruck(GalaxyWeaponKind kind, Point at) {
    engine::ParticleSystemQuad* emitter = kind == GalaxyWeaponNuke ? nukeEmitter_ : empEmitter_;
    (kind == GalaxyWeaponNuke ? nukeAt_ : empAt_) = at;
    if (emitter != nullptr) {
        emitter->restart();
        emitter->setVisible(true);
    }
}

// Takes the strength of a running effect from outside; the launches above set it back to 0 for
// each new weapon.
void GalaxyWeaponNode::setWeaponEffect(GalaxyWeaponKind kind, float value) {
    if (kind == GalaxyWeaponNuke) {
        nukeIntensity_ = value;
    } else {
        empEffect_ = value;
    }
}

}  // namespace game
