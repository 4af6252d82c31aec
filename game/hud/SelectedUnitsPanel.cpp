/*
 * Builds a row of ship buttons once, from the profile's fleet slots and the objects of the current
 * game layer, then lets each button poll its ship on every update. The panel sets each button's
 * ship pointer, and a button without one stays inert. Selection state lives outside the panel, in
 * the ship's selected flag and the HUD's selectedShips list, which must change together. A release
 * reaches the panel, which asks the button to flip its ship's state; the glow follows on the
 * button's next update.
 */
#include "game/hud/SelectedUnitsPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/hud/GameHUDLayer.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileFolders.h"
#include "game/shell/UnitType.h"
#include "game/units/PlayerShip.h"

namespace game {

using engine::Point;

namespace {

constexpr float buttonSide = 50.0f;
constexpr float healthDelay = 1.0f;
// Upper end of the tags the panel answers to: slots 0 to 5 use 9500 to 9505 and the flagship 9506,
// so all of them fall within the range.
constexpr int lastFleetTag = 9507;

// A ship turns freely until a facing order gives it a direction to hold.
bool turnsFreely(const SpaceShip& ship) {
    const auto* player = dynamic_cast<const PlayerShip*>(&ship);
    return player == nullptr || player->facingCleared ||
           (ship.facingPoint.x == 0.0f && ship.facingPoint.y == 0.0f);
}

}  // namespace

std::string SelectUnitButton::pictureFile(int slot) {
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr || !isValidPlayerName(profile->name)) {
        return "";
    }
    // File names count from 1 while slots count from 0: slot 0 reads slot_ship_1.png, and a
    // negative slot reads the flagship's picture.
    const std::string file = slot < 0 ? "players_ship.png" : "slot_ship_" + std::to_string(slot + 1) + ".png";
    return profileFolderPath(profile->name) + "/SHIPS/" + file;
}

SelectUnitButton* SelectUnitButton::create(GameHUDLayer* hud, int slot) {
    auto* button = new SelectUnitButton();
    if (button->initWithSlot(hud, slot)) {
        return engine::autoreleased(button);
    }
    delete button;
    return nullptr;
}

bool SelectUnitButton::initWithSlot(GameHUDLayer* hud, int slot) {
    const int tag = slot < 0 ? flagshipTag : firstSlotTag + slot;
    if (!GuiButton::init(tag, KindStandard, InterfaceColors::cyan, static_cast<int>(buttonSide),
                         static_cast<int>(buttonSide), InterfaceColors::panelFill)) {
        return false;
    }
    hud_ = hud;
    const std::string picture = pictureFile(slot);
    // pictureFile returns an empty string without a profile or a valid player name; the button is
    // still made, only without an image.
    if (!picture.empty()) {
        setImage(picture);
    } else {
        engine::logMessage("NO SHIP PICTURE FOR FLEET BUTTON %d", tag);
    }
    // This text is a placeholder that stays until update first writes the real figure, once
    // healthDelay has passed.
    healthLabel = createLabel("futurism_16p.fnt", "8%", Point(0.0f, 0.0f), Point(buttonSide + 4.0f, 0.0f), this,
                              noZOrder, 1.0f);
    rotationSymbol = createSprite("ship_rotation_symbol.png", Point(0.0f, 1.0f), Point(buttonSide + 4.0f, buttonSide),
                                  this, noZOrder, 0.75f);
    // Both symbols share one spot, so just one may be visible at a time; update switches them as a
    // pair.
    directionSymbol = createSprite("ship_direction_set_symbol.png", Point(0.0f, 1.0f),
                                   Point(buttonSide + 4.0f, buttonSide), this, noZOrder, 0.75f);
    directionSymbol->setVisible(false);
    return true;
}

void SelectUnitButton::update(float dt) {
    GuiButton::update(dt);
    if (ship == nullptr) {
        return;
    }
    if (ship->isDead || ship->isRemoved) {
        // Runs once per button: shownDead keeps the label and the disabled state from being set
        // again on later updates. The return below also leaves the last glow and symbols as they
        // were.
        if (!shownDead) {
            shownDead = true;
            setDisabled(true);
            healthLabel->setLabelText("-");
            healthLabel->setColor(engine::RgbColor{255, 0, 0});
        }
        return;
    }
    if (battleClock - startTime > healthDelay) {
        // A ship with no maximum health reads as 0% instead of dividing by zero. The percentage is
        // cut, not rounded, and the hue runs from 0 (red) to 120 (green): 45 of 60 health gives
        // 0.75, shown as "75%" with hue 90.
        const float ratio = ship->maxHealth > 0.0f ? ship->health / ship->maxHealth : 0.0f;
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(ratio * 100.0f));
        healthLabel->setLabelText(text);
        healthLabel->setColor(colorFromHsl(static_cast<int>(ratio * 120.0f), 100, 50));
    }
    const bool over = isMouseOver();
    // An unselected button under the pointer gets no level here, so it keeps whatever glow the
    // base button has given it.
    if (ship->selected) {
        setGlowLevel(static_cast<float>(glowMaximum));
    } else if (!over) {
        setGlowLevel(static_cast<float>(glowMinimum));
    }
    const bool free = turnsFreely(*ship);
    rotationSymbol->setVisible(free);
    directionSymbol->setVisible(!free);
    ship->fleetButtonHovered = over;
}

void SelectUnitButton::selectShip(bool select) {
    if (!select) {
        if (ship != nullptr) {
            ship->selected = false;
            ship->deselectionTime = gameTime;
            // Out of the selection too, so a later selection lists it once.
            auto& selection = hud_->selectedShips;
            selection.erase(std::remove(selection.begin(), selection.end(), ship), selection.end());
        }
        return;
    }
    // The clearing comes before the test of ship->selected below, so that test sees the state
    // after the old selection is dropped. With Ctrl held nothing is cleared, and a ship already
    // selected is not added twice.
    if (!hud_->isKeyHeld(engine::KeyCtrl)) {
        hud_->clearSelection();
    }
    if (ship != nullptr && !ship->selected) {
        hud_->selectShip(ship);
    }
}

SelectedUnitsPanel* SelectedUnitsPanel::create(GameHUDLayer* hud) {
    auto* panel = new SelectedUnitsPanel();
    if (panel->initWithHud(hud)) {
        return engine::autoreleased(panel);
    }
    delete panel;
    return nullptr;
}

bool SelectedUnitsPanel::initWithHud(GameHUDLayer* hud) {
    const PlayerProfile* profile = GameState::instance().profile;
    if (!Node::init() || hud == nullptr || currentGameLayer == nullptr) {
        return false;
    }
    GuiMenu* menu = GuiMenu::create(hud);
    if (menu == nullptr) {
        return false;
    }
    addChild(menu);
    std::vector<SpaceShip*> fleet;
    // Takes just the first mother ship found, so the list starts with it when there is one; the
    // frigates follow in a second pass. A failed cast leaves a null entry, which the slot matching
    // below skips.
    for (GameObject* object : currentGameLayer->objects) {
        if (object->unitType == UNIT_MOTHER_SHIP && fleet.empty()) {
            fleet.push_back(dynamic_cast<SpaceShip*>(object));
        }
    }
    for (GameObject* object : currentGameLayer->objects) {
        if (object->unitType == UNIT_FRIGATE_SHIP) {
            fleet.push_back(dynamic_cast<SpaceShip*>(object));
        }
    }
    engine::logMessage("TOTAL FLEET SIZE: %d", static_cast<int>(fleet.size()));
    const auto place = [&](int slot) -> SelectUnitButton* {
        SelectUnitButton* button = SelectUnitButton::create(hud, slot);
        if (button == nullptr) {
            engine::logMessage("FLEET BUTTON COULD NOT BE MADE: %d", slot);
            return nullptr;
        }
        button->setAnchorPoint(Point(0.0f, 0.0f));
        button->setPosition(Point(nextButtonX, 10.0f));
        menu->addWidget(button);
        buttons.push_back(button);
        // Advances only after a button was made, so a failed one leaves no gap: the flagship
        // stands at x 0, the next button at 100, then 200.
        nextButtonX += buttonSpacing;
        return button;
    };
    if (SelectUnitButton* flagshipButton = place(-1)) {
        flagshipButton->ship = dynamic_cast<SpaceShip*>(getMotherShip());
        flagshipButton->tooltip = "mothership";
    }
    if (profile != nullptr) {
        for (int slot = 0; slot < 6; ++slot) {
            const auto found = profile->fleetSlots.find(slot);
            // Writing the health test as a negated "greater than" also turns away a ratio that is
            // not a number. Using find avoids adding missing slots to the profile.
            if (found == profile->fleetSlots.end() || !found->second.open || found->second.buildStartTurn >= 0 ||
                !(found->second.healthRatio > 0.0f)) {
                continue;
            }
            SelectUnitButton* button = place(slot);
            if (button == nullptr) {
                continue;
            }
            // The first ship whose fleetSlot matches is bound. If none does, the button stays in
            // the row with a null ship, which update, the release handler and hoveredShip all
            // check for.
            for (SpaceShip* ship : fleet) {
                engine::logMessage("CYCLING SHIPS: %d", -1);
                if (ship != nullptr && ship->fleetSlot == slot) {
                    engine::logMessage("ASSIGNING SHIP TO BTN SHIP_SLOT: %d   SLOT_STATE_NUM: %d", ship->fleetSlot,
                                       slot + 1);
                    button->ship = ship;
                    button->tooltip = "ship " + std::to_string(slot + 1);
                    break;
                }
            }
        }
    }
    // nextButtonX is now one spacing past the last button's left edge, so three buttons give a
    // width of 300.
    setContentSize(engine::Size(nextButtonX, height));
    return true;
}

void SelectedUnitsPanel::deferredWidgetEvent(engine::Node* sender, int tag, int code) {
    if (code != GuiEventReleased || tag < SelectUnitButton::firstSlotTag || tag > lastFleetTag) {
        return;
    }
    engine::logMessage("FLEET BUTTON PRESSED FOR SLOT SHIP: %d", tag - SelectUnitButton::firstSlotTag);
    auto* button = dynamic_cast<SelectUnitButton*>(sender);
    if (button == nullptr || button->ship == nullptr) {
        return;
    }
    // Passes the opposite of the current state, so releasing a selected ship's button removes that
    // ship alone and leaves the rest of the selection in place.
    button->selectShip(!button->ship->selected);
}

SpaceShip* SelectedUnitsPanel::hoveredShip() const {
    for (SelectUnitButton* button : buttons) {
        if (button->ship != nullptr && button->isMouseOver()) {
            return button->ship;
        }
    }
    return nullptr;
}

}  // namespace game
