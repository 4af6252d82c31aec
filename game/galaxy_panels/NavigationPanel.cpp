/*
 * Builds a fixed column of button, captions and value labels inside a cut-corner frame, then
 * rewrites just the coordinates as the fleet moves. Creation either returns a complete
 * autoreleased panel or null, and the position update relies on that because it uses its label
 * unchecked.
 */
#include "game/galaxy_panels/NavigationPanel.h"

#include <cstdio>
#include <vector>

#include "engine/render/LabelBMFont.h"
#include "game/galaxy_panels/PanelDecor.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"

namespace game {

using engine::Point;

NavigationPanel* NavigationPanel::create(engine::Node* listener) {
    auto* panel = new NavigationPanel();
    if (!panel->init(listener)) {
        // Plain delete is right here, as the panel has not been autoreleased yet.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool NavigationPanel::init(engine::Node* listener) {
    if (!Node::init()) {
        return false;
    }
    // Positions below are measured down from the top edge: h - 65 puts the button's centre at y
    // 215.
    const float w = 150.0f;
    const float h = 280.0f;
    const float c = 28.0f;
    GuiWindow* frame = createCutCornerFrame(w, h, c);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(w, h));
    GuiMenu* menu = GuiMenu::create(listener);
    if (menu == nullptr) {
        return false;
    }
    // Z 2 keeps the button above its warp frame, which addDeployButton puts on this panel at z 1.
    addChildWithZ(menu, 2);
    if (addDeployButton(menu, this, deployTag, Point(w / 2.0f, h - 65.0f)) == nullptr) {
        return false;
    }
    const engine::RgbColor cyan = InterfaceColors::cyan;
    createLabel("futurism_24p.fnt", "deploy", Point(0.5f, 0.5f), Point(w / 2.0f, h - 125.0f), this, 1, 1.0f)
        ->setColor(cyan);
    createLabel("futurism_19p.fnt", "system", Point(0.5f, 0.5f), Point(w / 2.0f, h - 160.0f), this, 1, 1.0f)
        ->setColor(cyan);
    system_ = createLabel("futurism_24p.fnt", "XV_456", Point(0.5f, 0.5f), Point(w / 2.0f, h - 185.0f), this, 1, 1.0f);
    createLabel("futurism_16p.fnt", "coordinates", Point(0.5f, 0.5f), Point(w / 2.0f, h - 220.0f), this, 1, 1.0f)
        ->setColor(cyan);
    // The box is only a backdrop at z 0, so the panel still works when it cannot be built.
    if (GuiWindow* box = createValueBox(100.0f, 25.0f); box != nullptr) {
        box->setPosition(Point(w / 2.0f, h - 247.0f));
        addChildWithZ(box, 0);
    }
    coordinates_ = createLabel("futurism_16p.fnt", "1256", Point(0.5f, 0.5f), Point(w / 2.0f, h - 247.0f), this, 1,
                               1.0f);
    return true;
}

std::string NavigationPanel::coordinatesText(Point mapPosition) {
    char text[64];
    // The cast cuts toward zero: 1259 gives 125, and both -5 and 5 give 0.
    std::snprintf(text, sizeof text, "X:%d  Y:%d", static_cast<int>(mapPosition.x / 10.0f),
                  static_cast<int>(mapPosition.y / 10.0f));
    return text;
}

void NavigationPanel::showFleetPosition(Point mapPosition) {
    coordinates_->setLabelText(coordinatesText(mapPosition));
    // The text's width varies with the numbers, so it is refitted after each change; 96 leaves 2
    // units each side in the 100-wide box.
    fitLabelToWidth(coordinates_, 96.0f);
    alignToPixels(coordinates_);
}

}  // namespace game
