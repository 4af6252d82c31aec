#include "game/designer/DesignerTeaching.h"

#include <algorithm>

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

// Where the teaching panels stand, so that the build area (centred on the
// screen by the view), the captions above it, the statistics column left of
// it and the recommended specs below it stay in sight: a tip in the gap
// right of the largest build area at the view's first zoom, before the
// switches; the slide show, too wide for that gap, flush with the right edge
// over the switches, counters and commands, its index column left of it
// just right of that area. Only one of the two shows at a time.
constexpr float tipRightOfCentre = 400.0f;
constexpr float slidesBelowCentre = 140.0f;
constexpr float slidesBottomMargin = 5.0f;
// Over the panels it covers (they stand at 10).
constexpr int teachingZ = 12;

engine::Size screenSize() {
    return engine::Size(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
}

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
    const engine::Size screen = screenSize();
    const float halfWidth = slides->width * slides->getScale() / 2.0f;
    const float halfHeight = slides->height * slides->getScale() / 2.0f;
    slides->shownPosition = engine::Point(
        screen.width - halfWidth, std::max(screen.height / 2.0f - slidesBelowCentre, halfHeight + slidesBottomMargin));
    slides->setAnchorPoint(engine::Point(0.5f, 0.5f));
    slides->setPosition(engine::Point(slides->shownPosition->x, screen.height + slides->height));
    slides->setVisible(false);
    slides->buildSlideIndex();
    window.addChildWithZ(slides, teachingZ);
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
    window.addChildWithZ(tips, teachingZ);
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
    const engine::Size screen = screenSize();
    tips->shownPosition = engine::Point(screen.width / 2.0f + tipRightOfCentre, screen.height / 2.0f);
    tips->hiddenPosition = engine::Point(tips->shownPosition.x, tips->hiddenPosition.y);
    tips->setPosition(tips->hiddenPosition);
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
    // The slides and a tip share the room beside the ship: an opening slide
    // show sends the tip away until it has gone again.
    if (made.slides != nullptr && made.tips != nullptr) {
        TutorialPanel* slides = made.slides;
        GameTipsSystem* tips = made.tips;
        slides->hooks.onOpen = [tips] { tips->stepAside(); };
        tips->hooks.hasRoom = [slides] { return !slides->isVisible(); };
    }
    return made;
}

}  // namespace game
