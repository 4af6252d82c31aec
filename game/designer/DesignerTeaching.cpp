#include "game/designer/DesignerTeaching.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiWidget.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/MenuClock.h"
#include "game/menus/ShipDesignTipsPanel.h"
#include "game/menus/TutorialPanel.h"

namespace game {

namespace {

void attachSlides(ShipBuilder& window, DesignerTeaching& made) {
    made.slides = TutorialPanel::create(SlideSetShipDesigner);
    if (made.slides == nullptr) {
        engine::logMessage("DESIGNER TUTORIAL PANEL COULD NOT BE MADE");
        return;
    }
    TutorialPanel* slides = made.slides;
    slides->hooks.addHitArea = [&window](GuiWidget* toggle) {
        window.addPanelWidget(toggle);
    };
    slides->setAnchorPoint(engine::Point(0.5f, 0.5f));
    slides->setPosition(engine::Point(static_cast<float>(engine::designWidth) / 2.0f,
                                      static_cast<float>(engine::designHeight) + slides->height));
    slides->setVisible(false);
    slides->buildSlideIndex();
    window.addPanel(slides);
    ShipBuilderHost& host = window.host();
    host.openTutorial = [slides](int slide) {
        slides->open();
        if (slide > 0) {
            slides->showSlide(slide);
        }
    };
    host.closeTutorial = [slides] { slides->close(); };
    host.tutorialOpen = [slides] { return slides->isOpen; };
    host.updateTutorial = [slides](float dt) { slides->update(dt); };
}

void attachTips(ShipBuilder& window, DesignerTeaching& made) {
    made.tips = GameTipsSystem::create();
    if (made.tips == nullptr) {
        engine::logMessage("DESIGNER TIPS COULD NOT BE MADE");
        return;
    }
    GameTipsSystem* tips = made.tips;
    window.addPanel(tips);
    GameTipsHooks hooks;
    hooks.window = &window;
    hooks.helpButton = window.helpButton();
    hooks.addHitArea = [&window](GuiWidget* widget) { window.addPanelWidget(widget); };
    hooks.onPanelShown = [&window] {
        ShipBuilderHost& host = window.host();
        if (host.importPanelShown && host.importPanelShown() && host.hideImportPanel) {
            host.hideImportPanel();
        }
        if (window.researchPanel() != nullptr && window.researchPanel()->isShown()) {
            window.researchPanel()->hide();
        }
    };
    hooks.showInfoMessage = [&window](const std::string& text, float seconds) {
        window.showInfoMessage(text, seconds, MainMenuWindow::infoSoundAutomatic);
    };
    tips->setup(TipsHostShipDesigner, hooks);
    ShipBuilderHost& host = window.host();
    host.updateTips = [tips](float dt) { tips->update(dt); };
    host.dismissTip = [tips] {
        if (tips->canDismiss && tips->currentType >= 0) {
            tips->dismissTip();
        }
    };
    host.queueTip = [tips](int type, float seconds, const std::string& title, const std::string& text) {
        GameTip tip;
        tip.type = type;
        tip.createdAt = menuClock;
        tip.duration = seconds;
        tip.title = title;
        tip.text = text;
        tips->appendTip(tip);
    };
}

void attachSpecs(ShipBuilder& window, DesignerTeaching& made) {
    made.specs = ShipDesignTipsPanel::create();
    if (made.specs == nullptr) {
        engine::logMessage("DESIGN TIPS PANEL COULD NOT BE MADE");
        return;
    }
    ShipDesignTipsPanel* specs = made.specs;
    window.addChild(specs);
    window.addPanelWidget(specs->toggleButton);
    specs->show();
    ShipBuilderHost& host = window.host();
    host.showDesignTips = [specs](bool shown) {
        if (shown) {
            specs->show();
        } else {
            specs->hide();
        }
    };
    host.updateDesignTips = [specs] {
        if (menuClock - specs->lastCountTime >= ShipDesignTipsPanel::countInterval) {
            specs->updateCounts();
        }
    };
    host.recommendedSpecsMissing = [specs] { return !specs->allSpecsMet; };
}

}  // namespace

DesignerTeaching attachDesignerTeaching(ShipBuilder& window) {
    DesignerTeaching made;
    attachSlides(window, made);
    attachTips(window, made);
    attachSpecs(window, made);
    return made;
}

}  // namespace game
