#pragma once
// Registers the menus' tutorial slide show (battle slides) and in-game
// options panel with the battle HUD (battleHudPanelMakers): what opening and
// closing the battle tutorial does to the battle (hold, positioning labels,
// the camera) and what the options panel's tips switch shows or hides there.

namespace game {

void registerBattleTutorialPanels();

}  // namespace game
