// The galaxy map's teaching panels: the galaxy slide show (opened once per
// profile on the first activation and by the help button), the game tips
// with the tutorial objectives, and the in-game options panel (OptionsPanelHost
// 0), wired to the map's help arrows and panels.
#include "game/galaxy_map/GalaxyViewWindow.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/designer/DesignerTeaching.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipDesignTipsPanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiWidget.h"
#include "game/menus/GalaxyTutorialPanel.h"
#include "game/menus/GameOptionsPanel.h"
#include "game/menus/GameTip.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/TutorialPanel.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Panels, arrows and buttons can be missing when their creation failed or their owner was never
// built, so a null node is skipped.
void setVisibleIfMade(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

// The tips switch also reaches a designer that exists: its specs strip, its
// tips and its two help arrows follow the switch.
void applyTipsSwitchToDesigner(bool on) {
    if (currentShipBuilder == nullptr) {
        return;
    }
    const DesignerTeaching& teaching = currentShipBuilder->teaching();
    setVisibleIfMade(teaching.specs, on);
    setVisibleIfMade(teaching.tips, on);
    setVisibleIfMade(currentShipBuilder->helpArrow(), on);
    setVisibleIfMade(currentShipBuilder->researchArrow(), on);
}

}  // namespace

// Needs the buttons made first: the tips hooks copy the helpButton pointer as it is now, and
// slideWithHelpButton looks up that button's entry in the slide table.
void GalaxyViewWindow::createTeachingPanels() {
    const float w = static_cast<float>(engine::designWidth);
    const float h = static_cast<float>(engine::designHeight);

    tutorialPanel = TutorialPanel::create(SlideSetGalaxyMap);
    if (tutorialPanel != nullptr) {
        // tipsSystem is created further down, so the hook reads the member when it runs and tests
        // it then. Slides opened without slideOutPanels, as on the first visit, rely on this to
        // put the objectives away.
        tutorialPanel->hooks.onOpen = [this] {
            if (tipsSystem != nullptr && tipsSystem->objectivesPanel != nullptr) {
                tipsSystem->objectivesPanel->hidePanel();
            }
        };
        // slideInPanels returns at once when the panels are already in, as after the first visit's
        // slides. The objectives are therefore shown here as well, or they would stay hidden after
        // onOpen.
        tutorialPanel->hooks.onClose = [this](bool) {
            slideInPanels();
            if (tipsSystem != nullptr && tipsSystem->objectivesPanel != nullptr) {
                tipsSystem->objectivesPanel->showPanel();
            }
        };
        tutorialPanel->setAnchorPoint(Point(0.5f, 0.5f));
        // Parks the panel above the screen. With h = 1080 and a height of 600 the centre lies at
        // 1680, so the lower edge is at 1380, 300 points above the top.
        tutorialPanel->setPosition(Point(w / 2.0f, h + tutorialPanel->height));
        tutorialPanel->setVisible(false);
        tutorialPanel->buildSlideIndex();
        addChildWithZ(tutorialPanel, 30);
        addBlurWindow(tutorialPanel);
        blockingPanels.push_back(tutorialPanel);
    } else {
        logMessage("GALAXY TUTORIAL PANEL COULD NOT BE MADE");
    }

    tipsSystem = GameTipsSystem::create();
    if (tipsSystem != nullptr) {
        addChildWithZ(tipsSystem, 30);
        addBlurWindow(tipsSystem);
        blockingPanels.push_back(tipsSystem);
        GameTipsHooks hooks;
        hooks.window = this;
        hooks.helpButton = helpButton;
        hooks.addHitArea = [this](GuiWidget* widget) { blockingPanels.push_back(widget); };
        hooks.showInfoMessage = [this](const std::string& text, float seconds) {
            showInfoMessage(text, seconds, infoSoundAutomatic);
        };
        hooks.showRankMenuArrow = [this] { setVisibleIfMade(rankArrow, true); };
        // A tip takes the middle of the screen from the ship manager and the rank menu.
        hooks.onPanelShown = [this] {
            closeShipCollection();
            if (rankNode != nullptr) {
                rankNode->hideUpgradeMenu();
            }
        };
        tipsSystem->setup(TipsHostGalaxyMap, hooks);
        // The button gets the help button's two places, shifted by the present distance between
        // them, so its position must be set by now. Standing 50 points left of the help button, it
        // would rest at w - 64 and hide at w + 36.
        slideWithHelpButton(tipsSystem->previousTipButton);
        if (GalaxyTutorialPanel* objectives = tipsSystem->objectivesPanel) {
            // The other panels stay in place here, unlike in openTutorialSlides. The slide is
            // chosen after open(), so the requested one is the last one set.
            objectives->openGalaxySlides = [this](int slide) {
                if (tutorialPanel != nullptr) {
                    tutorialPanel->open();
                    tutorialPanel->showSlide(slide);
                }
            };
            objectives->showCollectionArrow = [this] {
                if (fleetManagerPanel != nullptr) {
                    setVisibleIfMade(fleetManagerPanel->tutorialArrow, true);
                }
            };
            objectives->setVisible(GameMode == gameModeConquest);
        }
    } else {
        logMessage("GALAXY TIPS COULD NOT BE MADE");
    }

    OptionsPanelHost = OptionsHostGalaxyMap;
    GameOptionsPanelHooks optionHooks;
    optionHooks.dismissListener = this;
    optionHooks.onHideStarted = [this] { showInGameMenu(); };
    optionHooks.applyTipsSwitch = [this](bool on) {
        // Only switching off touches the map's arrows. Switching on leaves them hidden until their
        // own conditions raise them again, such as showDesignHelpArrows when the window is next
        // shown.
        if (!on) {
            for (engine::Sprite* arrow : {builderArrow, fortArrow, tutorialArrow, rankArrow}) {
                setVisibleIfMade(arrow, false);
            }
            if (fleetManagerPanel != nullptr) {
                setVisibleIfMade(fleetManagerPanel->tutorialArrow, false);
            }
        }
        setVisibleIfMade(tutorialPanel, on);
        setVisibleIfMade(tipsSystem, on);
        applyTipsSwitchToDesigner(on);
    };
    optionsPanel = GameOptionsPanel::create(optionHooks);
    if (optionsPanel != nullptr) {
        optionsPanel->setAnchorPoint(Point(0.5f, 0.5f));
        optionsPanel->setPosition(Point(w / 2.0f, h + optionsPanel->height));
        addChildWithZ(optionsPanel, 30);
        addBlurWindow(optionsPanel);
        blockingPanels.push_back(optionsPanel);
    } else {
        logMessage("GALAXY OPTIONS PANEL COULD NOT BE MADE");
    }

    // The after-turn step's reminder on turn 15 while nothing was researched.
    flow.seams.showResearchTip = [this] {
        // The setting is read on each call, so a change during the game takes effect without
        // plugging the seam again.
        if (GameSettings::instance().disableGameTips) {
            logMessage("GAME TIPS DISABLED!");
        } else if (tipsSystem != nullptr) {
            tipsSystem->pushTip(TipResearchParts);
        }
    };
}

// showWindow calls this after bindGalaxy, when the panels have already been told to slide in.
// Without a tutorial panel it returns before the flag is set, so a later visit can still show the
// slides.
void GalaxyViewWindow::openSlidesOnFirstVisit() {
    PlayerProfile* profile = player();
    if (profile == nullptr || tutorialPanel == nullptr) {
        return;
    }
    // A reference, so that setting it below marks the profile itself and not a copy.
    bool& shown = profile->helpSlidesShown[HelpSlidesGalaxy];
    if (!shown) {
        tutorialPanel->open();
        shown = true;
    }
}

// The null test must precede slideOutPanels: the slides' onClose hook brings the panels back, and
// with no slides to close they would stay out.
void GalaxyViewWindow::openTutorialSlides() {
    if (tutorialPanel == nullptr) {
        return;
    }
    slideOutPanels();
    tutorialPanel->open();
}

}  // namespace game
