/*
 * Builds a 200 by 90 panel with an end-turn button, a turn number and a cap, and passes accepted
 * presses on to the galaxy window set in owner. The menu is made with the panel as its listener,
 * so button events come back through widgetEvent(), which first checks them against the time of
 * the last accepted one. update() is driven from outside and copies the player's turn values into
 * the labels once a request in labelRefreshTime is old enough.
 */
#include "game/galaxy_map/TurnPanel.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_panels/EndTurnRules.h"
#include "game/galaxy_panels/PanelDecor.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

TurnPanel* TurnPanel::create() {
    auto* panel = new TurnPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool TurnPanel::init() {
    if (!Node::init()) {
        return false;
    }
    const float w = panelWidth;
    const float h = panelHeight;
    const float c = 20.0f;
    GuiWindow* frame = createCutCornerFrame(w, h, c);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(w, h));
    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return false;
    }
    addChildWithZ(menu, 2);
    endTurnButton = createIconButton(endTurnTag, 50, 50, "turn_end_button.png");
    if (endTurnButton == nullptr) {
        return false;
    }
    endTurnButton->setAnchorPoint(Point(0.5f, 0.5f));
    endTurnButton->setPosition(Point(w - 45.0f, h / 2.0f));
    endTurnButton->tooltip = "end turn";
    menu->addWidget(endTurnButton);
    createLabel("futurism_16p.fnt", "turn", Point(0.0f, 0.5f), Point(15.0f, h - 25.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);
    turnNumberLabel = createLabel("futurism_24p.fnt", "-", Point(0.0f, 0.5f), Point(15.0f, h / 2.0f - 8.0f), this, 1,
                                  1.0f);
    turnCapLabel = createLabel("futurism_16p.fnt", "-", Point(0.0f, 0.5f), Point(60.0f, h / 2.0f - 10.0f), this, 1,
                               1.0f);
    return true;
}

void TurnPanel::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (widgetTag != endTurnTag || eventCode != 1003 || !turnPanelAcceptsRelease(menuClock, lastEndTurnTime)) {
        return;
    }
    engine::logMessage("TURN END !");
    if (owner != nullptr) {
        owner->endTurn();
    }
    // Stamped only on the accepted path, so events turned down during the wait do not prolong it.
    lastEndTurnTime = menuClock;
}

void TurnPanel::update() {
    // A request stamped at 12.0 is served by the first call with menuClock at 12.5 or later; zero
    // and below mean that none is pending.
    if (labelRefreshTime <= 0.0f || menuClock - labelRefreshTime < 0.5f) {
        return;
    }
    if (const PlayerProfile* profile = owner != nullptr ? owner->player() : nullptr; profile != nullptr) {
        setLabelStringFormatted(turnNumberLabel, 32, "%d", profile->turnCount);
        setLabelStringFormatted(turnCapLabel, 32, "%d", profile->turnCap);
    }
    // Cleared even when no profile was found: the labels then keep their text and the request is
    // not tried again.
    labelRefreshTime = -1.0f;
}

}  // namespace game
