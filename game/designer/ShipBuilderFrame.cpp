// The designer window's frame: the controller, the research panel and the
// hosted panels, the canvas, and the labels that follow the design.

#include <cmath>
#include <cstdio>

#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ValidatorLabels.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/MouseCursor.h"
#include "game/menus/MainMenuManager.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

// Runs one frame of the designer window, passing the player's input through the controller into
// the design and then redrawing what depends on it. Base window, hosted tips and import, research
// panel and controller advance whether or not the window takes input; panels, canvas and labels
// follow only while it does. The controller goes first because the canvas and labels read its
// state and the model's. Labels are rewritten from the model each live frame, so nothing has to
// announce a change to them.
std::string formatted(const char* format, int a, int b) {
    // Two ints take at most 11 characters each, so these short formats fit well inside 64.
    char text[64];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

// Green while far below the limit, red at it.
engine::RgbColor fillColour(int used, int limit) {
    // A limit of 0 counts as full, which avoids a division by zero and shows red.
    const float ratio = limit > 0 ? static_cast<float>(used) / static_cast<float>(limit) : 1.0f;
    // The ratio is capped at 1 so that going over the limit stays red instead of giving a negative
    // hue. For example, 128 of 256 gives hue 60, yellow.
    return colorFromHsl(static_cast<int>((1.0f - std::min(ratio, 1.0f)) * 120.0f), 100, 50);
}

}  // namespace

void ShipBuilder::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    if (!model_ || canvas_ == nullptr) {
        return;
    }
    // Read once, so the whole frame goes by one answer even if a hosted callback changes the
    // window's state.
    const bool live = active();
    if (live) {
        if (host_.updateTutorial) {
            host_.updateTutorial(dt);
        }
        // Panning shows the pan symbol in place of the arrow.
        const auto space = keyPressTimes.find(engine::KeySpace);
        if (MouseCursor* cursor = GameState::instance().mouseCursor;
            cursor != nullptr && space != keyPressTimes.end() && space->second > 0.0f) {
            cursor->panRequested = true;
        }
        updateProfileTime(dt);
    }
    // Tried on every frame, live or not, because the host's maker may be set after the window is
    // made.
    createHostedPanels();
    // The research panel runs shown or not, so a reveal completes off screen.
    if (researchPanel_ != nullptr) {
        researchPanel_->update(dt);
    }
    if (host_.updateTips) {
        host_.updateTips(dt);
    }
    if (host_.updateDesignTips) {
        host_.updateDesignTips();
    }
    if (host_.updateImport) {
        host_.updateImport(dt);
    }
    // Worked out before the controller runs, as both its input and the canvas frame below use this
    // value.
    mouseOverPanel_ = isMouseOverPanel();
    controller_->pointerAt(mousePosition);
    controller_->update(dt, DesignerFrameInput{live, mouseOverPanel_, rightButtonHeld});
    // From here on nothing is redrawn: canvas and labels keep their last live content.
    if (!live) {
        return;
    }
    if (menuManager != nullptr) {
        // Follows the controller's update so the stars use this frame's offset; at a quarter of it
        // they move slower than the design and seem farther away.
        menuManager->scrollMenuStars(controller_->backdropOffset() * 0.25f);
    }
    if (host_.updatePanels) {
        host_.updatePanels(dt);
    }
    DesignerCanvas::Frame frame;
    frame.model = model_.get();
    frame.controller = controller_.get();
    frame.validator = &validator_;
    frame.host = &host_;
    frame.windowClock = windowClock;
    frame.gameClock = gameClock();
    frame.mouseOverPanel = mouseOverPanel_;
    canvas_->render(frame);
    validatorLabels_->show(validator_);
    placeTutorialArrows();
    updateStatisticsLabels();
    updatePointLabels();
    updateUpgradeLabel();
}

// Called only from the live branch of updateWindow, so game time does not advance here while the
// window takes no input.
void ShipBuilder::updateProfileTime(float dt) {
    if (profile_ == nullptr) {
        return;
    }
    if (GameMode == gameModeWaves) {
        topUpWavesModeResources(*profile_);
    }
    profile_->statistics[StatGameTime] += dt;
}

void ShipBuilder::createHostedPanels() {
    if (resourcePanel_ != nullptr || !host_.createResourcePanel) {
        return;
    }
    // A null result leaves the field null, so the maker is asked again next frame; once a panel
    // exists it is never asked again.
    resourcePanel_ = host_.createResourcePanel();
    if (resourcePanel_ != nullptr) {
        const engine::Size size = getContentSize();
        resourcePanel_->setAnchorPoint(Point(1.0f, 1.0f));
        resourcePanel_->setPosition(Point(size.width - 10.0f, size.height - 10.0f));
        addChildWithZ(resourcePanel_, 10);
    }
}

void ShipBuilder::placeTutorialArrows() {
    // Swings 10 units either way, one full swing taking about 2.1 seconds of the game clock.
    const float sway = 10.0f * std::sin(3.0f * gameClock());
    if (helpArrow_ != nullptr && helpArrow_->isVisible() && helpButton_ != nullptr) {
        const engine::Size button = helpButton_->getContentSize();
        const Point at = helpButton_->getPosition();
        // The arrow stands left of the button: with the button at x 200 and 60 wide, it sways
        // around 200 - (60 + 40) = 100.
        helpArrow_->setPosition(Point(at.x - (button.width + 40.0f) + sway, at.y + button.height / 2.0f));
    }
    if (researchArrow_ != nullptr && researchArrow_->isVisible() && researchButton_ != nullptr) {
        const engine::Size button = researchButton_->getContentSize();
        const Point at = researchButton_->getPosition();
        researchArrow_->setPosition(Point(at.x + button.width + 40.0f + sway, at.y + button.height / 2.0f));
    }
}

void ShipBuilder::updateStatisticsLabels() {
    // The column is four title and value pairs, titles at even indices and values at the odd ones
    // after them. The fixed indices below rely on all eight being there.
    if (statisticsLabels_.size() != 8) {
        return;
    }
    const DesignModel& model = *model_;
    // The outline holds only the left half's points, so the count is doubled for the mirrored
    // half: 40 stored points read "80/256".
    const int points = 2 * static_cast<int>(model.outline().leftShape.size());
    const int parts = static_cast<int>(model.parts().size());
    const int limit = profile_ == nullptr ? 0
                      : model.shipClass() == 2 ? profile_->partCountLimitFrigate
                                               : profile_->partCountLimitMother;
    statisticsLabels_[1]->setLabelText(model.shipClass() == 0 ? "mothership" : "destroyer");
    statisticsLabels_[3]->setLabelText(formatted("%d x %d", model.areaColumns(), model.areaRows()));
    statisticsLabels_[5]->setLabelText(formatted("%d/%d", points, 256));
    statisticsLabels_[5]->setColor(fillColour(points, 256));
    statisticsLabels_[7]->setLabelText(formatted("%d/%d", parts, limit));
    statisticsLabels_[7]->setColor(fillColour(parts, limit));
    // A column standing 64 grid units left of the build area's upper-left
    // corner: each value 20 below its title, the next title 40 below that.
    const Point corner = model.view().toScreen(model.buildAreaCorners()[1] - Point(64.0f, 0.0f));
    // The corner is already in screen units, so the column follows panning and zooming while its
    // spacing stays fixed. With the corner at y 500, titles stand at 500, 440, 380 and 320.
    float y = corner.y;
    for (std::size_t i = 0; i < statisticsLabels_.size(); i += 2) {
        // Anchored at the right edge, so longer text grows leftwards, away from the build area.
        statisticsLabels_[i]->setAnchorPoint(Point(1.0f, 0.5f));
        statisticsLabels_[i]->setPosition(Point(corner.x, y));
        statisticsLabels_[i + 1]->setAnchorPoint(Point(1.0f, 0.5f));
        statisticsLabels_[i + 1]->setPosition(Point(corner.x, y - 20.0f));
        y -= 60.0f;
    }
}

void ShipBuilder::updatePointLabels() {
    if (pointLabelX_ == nullptr || pointLabelY_ == nullptr) {
        return;
    }
    // Set before the check for a moving point, so the labels can still fade after the drag ends,
    // keeping their last text and place. The opacity has to stay within 0 to 1 to fit the byte;
    // 0.5 becomes 127.
    const auto opacity = static_cast<uint8_t>(controller_->pointLabelOpacity() * 255.0f);
    pointLabelX_->setOpacity(opacity);
    pointLabelY_->setOpacity(opacity);
    if (!model_->outline().isMovingPoint()) {
        return;
    }
    const Point mouse = controller_->mouse();
    char text[48];
    std::snprintf(text, sizeof(text), "X: %.01f", static_cast<double>(mouse.x));
    pointLabelX_->setLabelText(text);
    std::snprintf(text, sizeof(text), "Y: %.01f", static_cast<double>(mouse.y));
    pointLabelY_->setLabelText(text);
    pointLabelX_->setPosition(Point(mouse.x + 20.0f, mouse.y - 20.0f));
    pointLabelY_->setPosition(Point(mouse.x + 20.0f, mouse.y - 40.0f));
}

// Runs after updateStatisticsLabels, since it takes its place from the build area value that
// method has just moved.
void ShipBuilder::updateUpgradeLabel() {
    const DesignerController::UpgradeLabel& state = controller_->upgradeLabel();
    if (upgradeLabel_ == nullptr) {
        return;
    }
    if (!state.shown) {
        upgradeLabel_->setOpacity(0);
        return;
    }
    const BuildAreaUpgrade& upgrade = model_->buildAreaUpgrade();
    upgradeLabel_->setLabelText(formatted("%d X %d", upgrade.columns, upgrade.rows));
    if (statisticsLabels_.size() == 8) {
        const engine::LabelBMFont* value = statisticsLabels_[3];
        // The value is anchored at half its height, so going down by half its height puts this
        // label at the value's lower edge.
        upgradeLabel_->setPosition(value->getPosition() - Point(0.0f, value->getContentSize().height * 0.5f));
    }
    upgradeLabel_->setScale(state.scale);
    upgradeLabel_->setOpacity(static_cast<uint8_t>(state.opacity * 255.0f));
}

}  // namespace game
