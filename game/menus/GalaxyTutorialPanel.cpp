/*
 * Builds the tutorial checklist and tests it against the running game. init lays out the title,
 * the labels, the glass behind them and the arrow button; after that checkObjectives does the work
 * each time it is called. It reads the profile through GameState, asks objectiveMet about each
 * objective whose flag is still unset, and on success stores the flag and calls completeObjective
 * for the follow-up. Owner and hooks must be set before the first check, because a follow-up that
 * finds them empty is skipped and the stored flag keeps it from running again. showPanel and
 * hidePanel only slide the panel and do not touch the flags.
 */
#include "game/menus/GalaxyTutorialPanel.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/ActionTransforms.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiHoverElement.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/menus/GameTipsSystem.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

struct Objective {
    const char* label;
    const char* hover;
    TutorialFlag flag;
};

// Indexed by objective number minus one, and objectiveLabels uses the same index, so the rows
// here, the cases of objectiveMet and those of completeObjective must stay in step. The flag
// member is the index into the profile's tutorialFlags.
const std::array<Objective, GalaxyTutorialPanel::objectiveCount> objectives = {{
    {"1. design mothership", "design your mothership in ship designer", FlagObjectiveDesignMothership},
    {"2. build mothership", "select your design form ship collection for construction", FlagObjectiveBuildMothership},
    {"3. capture resource system", "capture resource system from queens", FlagObjectiveFlyToSystem},
    {"4. build extractor fort", "build extractor fortification to captured resource system",
     FlagObjectiveBuildExtractorFort},
    {"5. build defense fort", "build defense fortification to defend\nyour resource extractors or home system",
     FlagObjectiveBuildDefenseFort},
    {"6. build destroyer", "expand your fleet by designing and building destroyers", FlagObjectiveBuildDestroyer},
    {"7. launch drone", "launch drone to attack queens", FlagObjectiveLaunchDrone},
    {"8. research ship part", "research new ship parts and add them to your ships", FlagObjectiveResearchPart},
}};

// The order the check visits the objectives in.
constexpr std::array<int, GalaxyTutorialPanel::objectiveCount> checkOrder = {1, 2, 5, 4, 3, 7, 8, 6};
constexpr int extractorFortSlide = 4;
constexpr int defenseFortSlide = 5;
// Compared with a strict "greater than", so a name of three characters does not count and one of
// four does.
constexpr std::size_t shipNameMinimumLength = 3;
const engine::RgbColor doneColor{0, 255, 0};
constexpr float arrowScale = 0.6f;
constexpr float arrowSeconds = 0.5f;
// Right of the map's warp panel and of the turn labels beside it (which
// reach x 320), with room for the checklist's widest line hanging out left
// of the panel's box.
constexpr float panelLeft = 350.0f;

// One matching system is enough. A missing galaxy counts as not fortified, and null entries in the
// system list are skipped.
bool systemFortified(const GalaxyData* galaxy, int32_t type) {
    if (galaxy == nullptr) {
        return false;
    }
    for (const StarSystemData* system : galaxy->systems) {
        if (system != nullptr && system->fortificationType == type) {
            return true;
        }
    }
    return false;
}

// A slot counts from the turn its build starts, not only once the ship is finished. With
// buildStartTurn -1 and healthRatio 0 an open slot is empty; buildStartTurn 0 already counts as
// building. The mothership's slot is left out, as objective 2 covers it.
bool destroyerSlotInUse(const PlayerProfile& profile) {
    for (const auto& [number, slot] : profile.fleetSlots) {
        if (number != motherShipSlot && slot.open && (slot.buildStartTurn >= 0 || slot.healthRatio > 0.0f)) {
            return true;
        }
    }
    return false;
}

}  // namespace

GalaxyTutorialPanel::~GalaxyTutorialPanel() = default;

GalaxyTutorialPanel* GalaxyTutorialPanel::create() {
    auto* panel = new GalaxyTutorialPanel();
    const float screenHeight = static_cast<float>(engine::designHeight);
    // Both positions must be set before init, which places the panel at shownPosition. They name
    // the panel's top left corner: hidden, the top stands 180 + 80 = 260 above the screen's top
    // edge, so the box's lower edge is 80 above it, which leaves room for the rows that hang below
    // the box.
    panel->shownPosition = Point(panelLeft, screenHeight - 50.0f);
    panel->hiddenPosition = Point(panelLeft, screenHeight + panel->panelHeight + 80.0f);
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    return engine::autoreleased(panel);
}

bool GalaxyTutorialPanel::init() {
    if (!engine::Node::init()) {
        return false;
    }
    const float W = panelWidth;
    const float H = panelHeight;
    // The title takes the top of the box and objective k hangs (k + 1) rows below it. With H = 180
    // a row is about 25.7, so the eighth label starts at 180 - 205.7 = -25.7, under the content
    // box.
    const float row = H / 7.0f;
    setContentSize(engine::Size(W, H));
    engine::LabelBMFont* title =
        createLabel("futurism_19p.fnt", "TUTORIAL", Point(0.5f, 1.0f), Point(W / 2.0f, H), this, noZOrder, 1.0f);
    title->setColor(InterfaceColors::cyan);
    // Grows to cover the title and each label as drawn, in the panel's space. The content size
    // would not do for the glass, since the last row lies below it and wide lines can pass its
    // sides.
    engine::Rect listBox = drawnBox(*title, title->localToParentTransform(), nullptr);
    for (int k = 0; k < objectiveCount; ++k) {
        engine::LabelBMFont* label =
            createLabel("futurism_19p.fnt", objectives[static_cast<std::size_t>(k)].label, Point(0.5f, 1.0f),
                        Point(W / 2.0f, H - static_cast<float>(k + 1) * row), this, noZOrder, 1.0f);
        objectiveLabels[static_cast<std::size_t>(k)] = label;
        listBox = unionBox(listBox, drawnBox(*label, label->localToParentTransform(), nullptr));
    }
    // The hover box's dark glass under the list: the objectives read over the
    // star systems and links of the map behind them.
    glass = engine::DrawNode::create();
    if (glass != nullptr) {
        // The negative z keeps the glass behind the labels, although it is added after them.
        addChildWithZ(glass, -1);
        glassBox = drawHoverGlass(glass, listBox);
    }
    setAnchorPoint(Point(0.0f, 1.0f));
    setPosition(shownPosition);
    // Agrees with the position just set: a first showPanel returns at once and a first hidePanel
    // slides.
    isShown = true;

    GuiMenu* menu = GuiMenu::create(this);
    toggleButton = createIconButton(toggleTag, 25, 25, "");
    if (menu == nullptr || toggleButton == nullptr) {
        return false;
    }
    toggleButton->setImage("build_direction_arrow.png");
    if (engine::Node* image = toggleButton->getImage()) {
        image->setScaleX(-image->getScaleX());
    }
    toggleButton->setAnchorPoint(Point(1.0f, 1.0f));
    toggleButton->setPosition(Point(10.0f, 0.0f));
    toggleButton->tooltip = "hide tutorial objectives";
    toggleButton->setDisabled(true);
    toggleButton->setVisible(false);
    addChild(menu);
    menu->addWidget(toggleButton);
    // Each hover element is tied to its label, so this loop has to follow the one that creates the
    // labels. A hover that cannot be made only costs that row its hint; init still succeeds.
    for (int k = 0; k < objectiveCount; ++k) {
        if (GuiHoverElement* hover = GuiHoverElement::create(objectiveLabels[static_cast<std::size_t>(k)],
                                                              objectives[static_cast<std::size_t>(k)].hover)) {
            menu->addWidget(hover);
        }
    }
    applyHudScale(this);
    return true;
}

// Looks at the stored flags alone, so an objective that the game already meets counts only after
// checkObjectives has recorded it.
bool GalaxyTutorialPanel::allObjectivesDone(const PlayerProfile& profile) {
    for (const Objective& objective : objectives) {
        if (!profile.tutorialFlags[objective.flag]) {
            return false;
        }
    }
    return true;
}

// Tests the present state without changing anything, so an answer may turn false again later, for
// example when the player leaves the system of objective 3. The stored flag is what makes a
// success last. Numbers outside 1 to 8 give false.
bool GalaxyTutorialPanel::objectiveMet(int number, const PlayerProfile& profile) {
    const GameState& state = GameState::instance();
    const GalaxyData* galaxy = state.galaxy;
    switch (number) {
    case 1:
        return !profile.motherShipsDesigned.empty();
    case 2:
        return profile.currentShipName.size() > shipNameMinimumLength;
    case 3: {
        const StarSystemData* system = state.currentStarSystem;
        return system != nullptr && system->maxMetalExtraction > 0.0f && system->queens.empty();
    }
    case 4:
        return systemFortified(galaxy, FortificationExtraction);
    case 5:
        return systemFortified(galaxy, FortificationDefence);
    case 6:
        return destroyerSlotInUse(profile);
    case 7:
        return galaxy != nullptr && !galaxy->weapons.empty();
    case 8:
        return profile.statistics[StatPartsResearched] > 0.0f;
    default:
        return false;
    }
}

// Called once per objective, when its flag is first set. Objectives 3, 6 and 8 have no follow-up
// and fall to the default.
void GalaxyTutorialPanel::completeObjective(int number) {
    switch (number) {
    case 1:
        if (owner != nullptr) {
            owner->pushTip(TipDesigns);
        }
        if (showCollectionArrow) {
            showCollectionArrow();
        }
        break;
    case 2:
        if (owner != nullptr) {
            owner->pushTip(TipMothership);
        }
        break;
    case 4:
    case 5:
        if (openGalaxySlides) {
            openGalaxySlides(number == 4 ? extractorFortSlide : defenseFortSlide);
        }
        break;
    case 7:
        if (owner != nullptr) {
            owner->pushTip(TipDrones);
        }
        break;
    default:
        break;
    }
}

void GalaxyTutorialPanel::checkObjectives() {
    PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        return;
    }
    // Only the call that hides the panel leaves here. On later calls isVisible is already false,
    // so objectives are still tested and flagged while the panel is hidden.
    if (isVisible() && GameSettings::instance().disableGameTips) {
        setVisible(false);
        return;
    }
    // The order matters when several objectives are met in one call, as their follow-ups then
    // start in this order: with 4 and 5 both new, the defense slide is asked for before the
    // extractor slide.
    for (const int number : checkOrder) {
        const std::size_t index = static_cast<std::size_t>(number - 1);
        // A reference into the profile, so setting it below changes the profile itself.
        bool& flag = profile->tutorialFlags[objectives[index].flag];
        if (flag) {
            objectiveLabels[index]->setColor(doneColor);
        } else if (objectiveMet(number, *profile)) {
            objectiveLabels[index]->setColor(doneColor);
            // Set before the follow-up runs, so a hook that reads the profile already finds the
            // objective done.
            flag = true;
            completeObjective(number);
        }
    }
    // Holds on each call once all flags are set, not just on the one that set the last; nothing
    // here remembers that the tip was pushed.
    if (allObjectivesDone(*profile) && owner != nullptr) {
        owner->pushTip(TipTutorialComplete);
    }
}

void GalaxyTutorialPanel::showPanel() {
    if (isShown) {
        return;
    }
    startAction(MoveToNonLinear::create(slideSeconds, shownPosition));
    if (toggleButton != nullptr) {
        if (engine::Node* image = toggleButton->getImage()) {
            image->startAction(engine::ScaleTo::create(arrowSeconds, arrowScale));
        }
        toggleButton->startAction(MoveToNonLinear::create(arrowSeconds, Point(10.0f, 0.0f)));
    }
    // Changes as the slide starts, not when it ends, so the arrow button can turn the panel back
    // halfway.
    isShown = true;
}

void GalaxyTutorialPanel::hidePanel() {
    if (!isShown) {
        return;
    }
    startAction(MoveToNonLinear::create(slideSeconds, hiddenPosition));
    if (toggleButton != nullptr) {
        if (engine::Node* image = toggleButton->getImage()) {
            // The negative y scale turns the arrow upside down while the panel is hidden;
            // showPanel scales it back to a positive y.
            image->startAction(engine::ScaleTo::createXY(arrowSeconds, arrowScale, -arrowScale));
        }
        toggleButton->startAction(MoveToNonLinear::create(arrowSeconds, Point(10.0f, -40.0f)));
    }
    isShown = false;
}

void GalaxyTutorialPanel::widgetEvent(int tag, int code, engine::Node*) {
    if (code != GuiEventReleased || tag != toggleTag) {
        return;
    }
    if (isShown) {
        hidePanel();
    } else {
        showPanel();
    }
}

}  // namespace game
