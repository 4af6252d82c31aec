#pragma once
// What the rank badge and its upgrade menu need of the galaxy map window
// that hosts them: a place for the menu window and the purchase pulse, the
// message line, and the few other panels the menu closes or refreshes. The
// galaxy map fills it when it creates the badge; an empty entry is skipped
// (the menu and the pulse then join the badge's parent), so the badge also
// runs on its own.

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace game {

struct RankBadgeHost {
    // Adds a node to the galaxy map window as its child.
    std::function<void(engine::Node* node)> addToView;
    // Enters the menu window in the map's GUI blur and in its panels whose
    // area keeps the mouse from the map.
    std::function<void(engine::Node* panel)> registerPanel;
    // MainMenuWindow::showInfoMessage (text, seconds, sound code).
    std::function<void(const std::string& text, float seconds, int soundCode)> showInfoMessage;
    // The tutorial panel is on screen; the game has ended.
    std::function<bool()> tutorialShown;
    std::function<bool()> gameEnded;
    // Hides the map's help arrow when it is shown.
    std::function<void()> hideHelpArrow;
    // Closes the fleet manager's ship collection when it is shown, and slides
    // the star-system panel out.
    std::function<void()> closeShipCollection;
    std::function<void()> hideStarSystemPanel;
    // FleetManagerPanel::refreshSlotButtons.
    std::function<void()> refreshFleetSlots;
};

}  // namespace game
