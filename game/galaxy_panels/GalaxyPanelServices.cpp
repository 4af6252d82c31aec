/*
 * Connects the ship designer window and the profile's build events to the fleet manager. The
 * callbacks stored at registration look the fleet manager up again on every call, so they follow a
 * change of game mode and do nothing while that mode has no panel. The designer reads its slot
 * pictures from the ship manager, and a saved design travels back the same way to renew them.
 */
#include "game/galaxy_panels/GalaxyPanelServices.h"

#include <vector>

#include "engine/render/Sprite.h"
#include "game/designer/ShipBuilder.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/ResourcePanel.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/GuiButton.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/GameModes.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

// The ship manager of the current game mode's fleet manager, or null.
ShipCollectionPanel* currentShipManager() {
    FleetManagerPanel* fleet = FleetManagerPanel::ofMode(GameMode);
    return fleet != nullptr ? fleet->shipCollectionPanel() : nullptr;
}

}  // namespace

std::vector<engine::Sprite*> shipManagerDesignImages(int32_t shipClass) {
    std::vector<engine::Sprite*> images;
    ShipCollectionPanel* manager = currentShipManager();
    if (manager == nullptr) {
        return images;
    }
    // Class 0 is the mother ship; every other value is taken as a frigate.
    const int kind = shipClass == 0 ? UNIT_MOTHER_SHIP : UNIT_FRIGATE_SHIP;
    // Slots count from 1, so slot 1 lands at index 0. A missing button or a non-sprite image still
    // adds a null, which keeps index and slot in step.
    for (int slot = 1; slot <= ShipCollectionPanel::designSlots; ++slot) {
        GuiButton* button = manager->designButton(kind, slot);
        images.push_back(button != nullptr ? dynamic_cast<engine::Sprite*>(button->getImage()) : nullptr);
    }
    return images;
}

void refreshFleetPictures(int32_t unitType, int32_t designSlot) {
    if (FleetManagerPanel* fleet = FleetManagerPanel::ofMode(GameMode)) {
        fleet->reloadShipImages();
        if (ShipCollectionPanel* manager = fleet->shipCollectionPanel()) {
            manager->updateDesignButtonImage(unitType, designSlot);
        }
    }
}

// Run this once: a second run would wrap the first wrapper and report each finished build to the
// ship manager twice. A handler assigned to shipBuildComplete later replaces the chain.
void registerGalaxyPanelServices() {
    ProfileServices& services = profileServices();
    services.showResourceChange = showResourceChangeOn;
    // The fleet rules' completion first, then the ship manager's view of it.
    services.shipBuildComplete = [complete = services.shipBuildComplete](int32_t slot) {
        if (complete) {
            complete(slot);
        }
        if (ShipCollectionPanel* manager = currentShipManager()) {
            manager->onShipBuildComplete(slot);
        }
    };
    setMenuWindowMaker(MenuWindowShipDesigner, []() -> MainMenuWindow* {
        ShipBuilder* window = ShipBuilder::create();
        if (window == nullptr) {
            return nullptr;
        }
        ShipBuilderHost& host = window->host();
        host.createResourcePanel = []() -> engine::Node* { return createDesignerResourcePanel(); };
        host.designSlotImages = shipManagerDesignImages;
        host.refreshFleetImages = [window](int32_t unitType, int32_t slot) {
            refreshFleetPictures(unitType, slot);
            // The class selector's slot buttons show the ship manager's pictures.
            if (window->host().refreshDesignSlots) {
                window->host().refreshDesignSlots();
            }
        };
        // Asks for the waves mode's fleet by name, whatever mode is current.
        host.reloadWavesFleetImages = [] {
            if (FleetManagerPanel* fleet = FleetManagerPanel::ofMode(gameModeWaves)) {
                fleet->reloadShipImages();
            }
        };
        return window;
    }, ShipBuilder::setUpGameDraws());
}

}  // namespace game
