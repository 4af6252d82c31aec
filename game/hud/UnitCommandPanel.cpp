/*
 * Builds a panel with one button and turns that button's event into cleared orders for the ships
 * the HUD has selected. The HUD pointer stored while building serves twice: as the listener the
 * menu reports to, and as the source of the selection when an event comes back.
 */
#include "game/hud/UnitCommandPanel.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/hud/GameHUDLayer.h"

namespace game {

using engine::Point;

// A half-built panel is deleted and null returned; a finished one is autoreleased, so the caller
// must add or retain it.
UnitCommandPanel* UnitCommandPanel::create(GameHUDLayer* hud) {
    auto* panel = new UnitCommandPanel();
    if (panel->initWithHud(hud)) {
        return engine::autoreleased(panel);
    }
    delete panel;
    return nullptr;
}

bool UnitCommandPanel::initWithHud(GameHUDLayer* hud) {
    if (!Node::init() || hud == nullptr) {
        return false;
    }
    hud_ = hud;
    setContentSize(engine::Size(width, height));
    stopButton_ = GuiButton::create(stopTag, GuiButton::KindStandard, InterfaceColors::amber, 50, 50,
                                    InterfaceColors::panelFill);
    if (stopButton_ == nullptr) {
        engine::logMessage("STOP BUTTON COULD NOT BE MADE");
        return false;
    }
    stopButton_->setGradientImages("stop_ship_symbol.png", "stop_ship_symbol.png");
    stopButton_->tooltip = "stop selected units";
    stopButton_->setAnchorPoint(Point(0.5f, 0.5f));
    // With the centre anchor this puts the button's middle at (39.5, 31) in the 190 by 60 panel.
    stopButton_->setPosition(Point(width * 0.25f - 8.0f, height * 0.5f + 1.0f));
    for (engine::Sprite* image : {stopButton_->getHoverImage(), stopButton_->getBaseImage()}) {
        if (image != nullptr) {
            image->useGlowProgram();
        }
    }
    GuiMenu* menu = GuiMenu::create(hud);
    if (menu == nullptr) {
        return false;
    }
    menu->addWidget(stopButton_);
    addChild(menu);
    return true;
}

void UnitCommandPanel::deferredWidgetEvent(engine::Node*, int tag, int code) {
    if (hud_ == nullptr || hud_->selectedShips.empty()) {
        return;
    }
    if (tag == stopTag && code == 1003) {
        engine::logMessage("STOP UNITS");
        // The selection is walked in place, so clearOrders must not add or remove selected ships.
        for (SpaceShip* ship : hud_->selectedShips) {
            ship->clearOrders();
        }
    }
}

}  // namespace game
