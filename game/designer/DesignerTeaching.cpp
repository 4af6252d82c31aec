#include "game/designer/DesignerTeaching.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/DesignerControls.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/designer/ShipDesignTipsPanel.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/MenuClock.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/TutorialPanel.h"

namespace game {

namespace {

// Where the teaching panels stand. The side columns of switches, counters and
// commands keep their buttons in reach: a tip or the slide show stands just
// left of them (on top of nothing that takes clicks), clear of the captions
// above the build area and of the recommended specs below it. A tip fits the
// gap right of the build area, which the view centres on the screen. The
// slide show, too wide for that gap, has the view glide the design left
// while it is open (and back when it closes, unless the player has moved the
// view meanwhile), so the build area and its statistics column stay in sight
// beside it. Only one of the two shows at a time.
constexpr float sideColumnsGap = 10.0f;
constexpr float tipSideGap = 55.0f;
constexpr float slidesBelowCentre = 140.0f;
constexpr float slidesBottomMargin = 5.0f;
constexpr float roomMargin = 10.0f;
constexpr float viewGlideSeconds = 0.75f;
// Over the panels (they stand at 10).
constexpr int teachingZ = 12;

engine::Rect boxOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::rectApplyAffineTransform(engine::Rect(0.0f, 0.0f, size.width, size.height),
                                            node->localToWorldTransform());
}

// The left edge of the side columns (the window's right edge without them).
float sideColumnsLeft(ShipBuilder& window) {
    const DesignerPanels* panels = DesignerPanels::of(window);
    engine::Node* switches =
        panels != nullptr && panels->controls() != nullptr ? panels->controls()->switchPanel() : nullptr;
    return switches != nullptr ? boxOf(switches).getMinX() : window.getContentSize().width;
}

// How far the view must move the design (negative: left) for the build area
// to end left of `limit`, its statistics column staying clear of the panels
// down the left edge; only as far as that allows, 0 when it stands clear.
float shiftForRoom(ShipBuilder& window, float limit) {
    const DesignModel& model = window.model();
    const std::array<engine::Point, 4> corners = model.buildAreaCorners();
    const float right = model.view().toScreen(corners[2]).x;
    if (right <= limit) {
        return 0.0f;
    }
    float left = model.view().toScreen(corners[0]).x;
    for (engine::LabelBMFont* label : window.statisticsLabels()) {
        left = std::min(left, boxOf(label).getMinX());
    }
    const float quarter = window.getContentSize().width / 4.0f;
    float leftPanels = 0.0f;
    for (engine::Node* panel : window.panels()) {
        const engine::Rect box = boxOf(panel);
        if (panel->isVisible() && box.getMaxX() < quarter) {
            leftPanels = std::max(leftPanels, box.getMaxX());
        }
    }
    const float allowed = leftPanels + roomMargin - left;
    return allowed < 0.0f ? std::max(limit - right, allowed) : 0.0f;
}

// The view glides the design sideways by `shift` screen units.
void glideDesign(ShipBuilder& window, float shift) {
    const DesignerView& view = window.model().view();
    const engine::Point centre(view.screenSize.width / 2.0f, view.screenSize.height / 2.0f);
    window.controller().startViewSlide(viewGlideSeconds, view.toGrid(centre) - engine::Point(shift / view.zoom, 0.0f));
}

// The room the slide show made: the view's move and where it left the view.
struct SlidesRoom {
    float shift = 0.0f;
    engine::Point panAfter;
};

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
    slides->buildSlideIndex();
    const engine::Size screen = window.getContentSize();
    const float scale = slides->getScale();
    const float right = sideColumnsLeft(window) - sideColumnsGap;
    slides->shownPosition = engine::Point(
        right - slides->width * scale / 2.0f,
        std::max(screen.height / 2.0f - slidesBelowCentre, slides->height * scale / 2.0f + slidesBottomMargin));
    slides->setAnchorPoint(engine::Point(0.5f, 0.5f));
    slides->setPosition(engine::Point(slides->shownPosition->x, screen.height + slides->height));
    slides->setVisible(false);
    window.addChildWithZ(slides, teachingZ);
    window.addPanel(slides);

    // The index column left of the panel is the slide show's left edge.
    float reach = 0.0f;
    for (GuiSwitch* toggle : slides->indexToggles) {
        reach = std::min(reach, toggle->getPositionX() - toggle->getContentSize().width * toggle->getAnchorPoint().x);
    }
    const float left = right - slides->width * scale + reach * scale;
    auto room = std::make_shared<SlidesRoom>();
    slides->hooks.onOpen = [&window, room, left] {
        if (window.controller().viewSlide().running()) {
            return;
        }
        room->shift = shiftForRoom(window, left - roomMargin);
        if (room->shift < 0.0f) {
            glideDesign(window, room->shift);
            room->panAfter = window.model().view().panOffset + engine::Point(room->shift, 0.0f);
        }
    };
    slides->hooks.onClose = [&window, room](bool) {
        const float shift = room->shift;
        room->shift = 0.0f;
        if (shift < 0.0f && window.model().view().panOffset.distanceTo(room->panAfter) < 1.0f &&
            !window.controller().viewSlide().running()) {
            glideDesign(window, -shift);
        }
    };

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
    const engine::Size screen = window.getContentSize();
    const float halfWidth = tips->panelWidth * tips->getScale() / 2.0f;
    tips->shownPosition = engine::Point(sideColumnsLeft(window) - tipSideGap - halfWidth, screen.height / 2.0f);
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
        slides->hooks.onOpen = [tips, makeRoom = slides->hooks.onOpen] {
            tips->stepAside();
            if (makeRoom) {
                makeRoom();
            }
        };
        tips->hooks.hasRoom = [slides] { return !slides->isVisible(); };
    }
    return made;
}

}  // namespace game
