#pragma once
// The fleet row at the bottom of the battle HUD: a button for the flagship,
// then one for each fleet slot whose destroyer takes part in the battle (open,
// not under construction, with health). A button shows the ship's picture
// from the profile's SHIPS folder, its health in percent (from red to green;
// "-" in red once the ship is dead) and whether it turns freely or holds a
// facing. Releasing a button selects its ship alone (with Ctrl held, in
// addition), or deselects it when it is selected; hovering it marks the ship
// for the overlay. The buttons report to the HUD; their releases come back
// through the battle tick (deferredWidgetEvent). Main thread only.

#include <vector>

#include "engine/scene/Node.h"
#include "game/gui/GuiButton.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GameHUDLayer;
class SpaceShip;

class SelectUnitButton : public GuiButton {
public:
    static constexpr int flagshipTag = 9506;
    static constexpr int firstSlotTag = 9500;

    // Slot -1 is the flagship.
    static SelectUnitButton* create(GameHUDLayer* hud, int slot);
    bool initWithSlot(GameHUDLayer* hud, int slot);
    void update(float dt) override;
    void selectShip(bool select);

    // The picture of the slot's design in the profile's SHIPS folder.
    static std::string pictureFile(int slot);

    engine::LabelBMFont* healthLabel = nullptr;
    SpaceShip* ship = nullptr;
    engine::Sprite* rotationSymbol = nullptr;
    engine::Sprite* directionSymbol = nullptr;
    float startTime = 0.0f;
    bool shownDead = false;

private:
    GameHUDLayer* hud_ = nullptr;
};

class SelectedUnitsPanel : public engine::Node {
public:
    static constexpr float buttonSpacing = 100.0f;

    static SelectedUnitsPanel* create(GameHUDLayer* hud);
    bool initWithHud(GameHUDLayer* hud);
    void deferredWidgetEvent(engine::Node* sender, int tag, int code) override;

    // The ship whose button has the pointer over it; null for none.
    SpaceShip* hoveredShip() const;

    float nextButtonX = 0.0f;
    float height = 50.0f;
    std::vector<SelectUnitButton*> buttons;
};

}  // namespace game
