#include "game/galaxy_panels/GalaxyPanelServices.h"

#include "game/designer/ShipBuilder.h"
#include "game/galaxy_panels/ResourcePanel.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/ProfileServices.h"

namespace game {

void registerGalaxyPanelServices() {
    profileServices().showResourceChange = showResourceChangeOn;
    setMenuWindowMaker(MenuWindowShipDesigner, []() -> MainMenuWindow* {
        ShipBuilder* window = ShipBuilder::create();
        if (window != nullptr) {
            window->host().createResourcePanel = []() -> engine::Node* { return createDesignerResourcePanel(); };
        }
        return window;
    });
}

}  // namespace game
