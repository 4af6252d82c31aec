#pragma once
// The ids of the menu scene's full-screen windows. Every window knows its id
// (MainMenuWindow::windowId), the scene keeps its windows by id and
// showMenuWindow switches by id. There is no window 2.

#include <cstdint>

namespace game {

enum MenuWindowId : int32_t {
    MenuWindowMainMenu = 0,
    MenuWindowShipDesigner = 1,
    MenuWindowFleetCreation = 3,
    MenuWindowGalaxyMap = 4,
    MenuWindowGalaxyLoading = 5,
    MenuWindowOptions = 6,
    MenuWindowCredits = 7,
    MenuWindowBattleLoading = 8,
    MenuWindowGameEnd = 9,
    MenuWindowWavesMode = 10,
};

// The node tag of every window's back arrow.
inline constexpr int BackButtonTag = 12;
// The node tag of the menu scene's background layer.
inline constexpr int MenuBackgroundTag = 1001;

}  // namespace game
