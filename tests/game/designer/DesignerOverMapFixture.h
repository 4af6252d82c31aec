#pragma once
// The frame of the designer's display tests over the galaxy map: the map's
// screenshot frame, and helpers that show the designer over it with the
// sample mothership built (the parts the scenario's profile owns).

#include "GalaxyMapGlFixture.h"
#include "game/designer/DesignModel.h"
#include "game/designer/ShipBuilder.h"
#include "game/menus/MenuWindowId.h"
#include "game/shell/GameState.h"
#include "support/DesignerScenario.h"

namespace designer_test {

class DesignerOverMapTest : public galaxy_test::GalaxyMapScreenshotTest {
protected:
    // The designer faded in over the open map, then the sample mothership
    // built in it, a second given to each; null when it is not made.
    game::ShipBuilder* showDesignerWithSampleMothership() {
        auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
        if (designer == nullptr) {
            return nullptr;
        }
        game::showMenuWindow(scene_, game::MenuWindowShipDesigner, 0.5f);
        run(1.0f);
        design_fixture::buildSampleMothership(designer->model(), *game::GameState::instance().profile->techTree);
        run(1.0f);
        return designer;
    }

    // The map opened at 60 frames a second for a profile owning the
    // scenario's parts; null when it does not open.
    game::GalaxyViewWindow* openMapWithScenarioParts() {
        const auto designerParts = [](game::PlayerProfile& profile, game::GalaxyData&) {
            design_fixture::prepareScenarioProfile(profile);
        };
        return openMap(1.0f / 60.0f, designerParts);
    }

    // That map, then the designer as above; null when either fails.
    game::ShipBuilder* openDesignerWithSampleMothership() {
        return openMapWithScenarioParts() != nullptr ? showDesignerWithSampleMothership() : nullptr;
    }
};

}  // namespace designer_test
