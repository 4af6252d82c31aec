// The designer window's life as a menu window: opening for a player (with
// the waves mode's way back to the fleet manager), showing and hiding with
// the research arrow and the part-count tip, the fades, and the picture it
// lends the menu backdrop.

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/designer/DesignFiles.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipClassSelector.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/MenuClock.h"
#include "game/gui/PanelParts.h"
#include "game/menus/MainMenuManager.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

// The research arrow points the way for a player still without a researched
// part at this turn.
constexpr int32_t researchHintTurn = 15;
// The part-count tip: its type in the designer's tip queue, and the
// profile's flag for it having been shown.
constexpr int partCountTipType = 11;
constexpr float partCountTipSeconds = 100.0f;
constexpr std::size_t partCountTipFlag = 5;
// The waves back button: its side, and its top-left corner's place in the
// window's top-left corner, in line with the menus' back arrow but higher,
// clear of the parts palette whose frame starts 60 below the window's top.
constexpr int wavesBackSide = 50;
constexpr float wavesBackLeft = 15.0f;
constexpr float wavesBackTop = 5.0f;

}  // namespace

void ShipBuilder::openForPlayer(PlayerProfile& profile) {
    profile_ = &profile;
    model_->setProfile(&profile);
    controller_->setProfile(&profile);
    applyColorScheme(profile.colorScheme);
    files_->openForPlayer(profile);
    if (classSelector_ != nullptr) {
        classSelector_->setShipClass(0);
    }
    if (GameMode != gameModeWaves) {
        return;
    }
    // The slot table's opening showed the mothership of slot 1 already.
    addWavesBackButton();
    if (host_.reloadWavesFleetImages) {
        host_.reloadWavesFleetImages();
    }
}

void ShipBuilder::addWavesBackButton() {
    if (backButton != nullptr) {
        backButton->setVisible(false);
        backButton->setDisabled(true);
        backButton->setPosition(Point(-1000.0f, -1000.0f));
    }
    if (wavesBackButton_ != nullptr || windowMenu == nullptr) {
        return;
    }
    wavesBackButton_ = createIconButton(WavesBackTag, wavesBackSide, wavesBackSide, "ship_class_size_big.png");
    if (wavesBackButton_ == nullptr) {
        engine::logMessage("THE WAVES BACK BUTTON COULD NOT BE BUILT");
        return;
    }
    wavesBackButton_->tooltip = "back to fleet manager";
    wavesBackButton_->setAnchorPoint(Point(0.0f, 0.0f));
    wavesBackButton_->setPosition(
        Point(wavesBackLeft, getContentSize().height - wavesBackTop - static_cast<float>(wavesBackSide)));
    windowMenu->addWidget(wavesBackButton_);
    addPanel(wavesBackButton_);
}

void ShipBuilder::showWindow() {
    MainMenuWindow::showWindow();
    if (profile_ != nullptr && GameMode == gameModeConquest && researchArrow_ != nullptr &&
        profile_->turnCount >= researchHintTurn && profile_->statistics[StatPartsResearched] <= 0.0f) {
        researchArrow_->setVisible(true);
    }
    engine::logMessage("SHIPBUILDER ACTIVATED: %f", static_cast<double>(gameClock()));
    if (profile_ == nullptr || GameSettings::instance().disableGameTips) {
        return;
    }
    bool& tipShown = profile_->tutorialFlags[partCountTipFlag];
    if (tipShown || profile_->partCountLimitMother <= profile_->partCountAtBuilderExit) {
        return;
    }
    if (host_.queueTip) {
        host_.queueTip(partCountTipType, partCountTipSeconds, "PART COUNT",
                       "Your part count limit increases as you rank up!");
    }
    tipShown = true;
}

void ShipBuilder::beginHide() {
    MainMenuWindow::beginHide();
    if (profile_ != nullptr) {
        profile_->partCountAtBuilderExit = profile_->partCountLimitMother;
        engine::logMessage("PART COUNT WHEN EXITING SHIP BUILDER: %d", profile_->partCountAtBuilderExit);
    }
    engine::logMessage("SHIPBUIILDER DEACTIVATED");
}

void ShipBuilder::drawMenuBackground() {
    MainMenuWindow::drawMenuBackground();
    // A hidden window lends nothing (it stays the scene's previous window
    // until the next change).
    if (canvas_ == nullptr || canvas_->getComposite() == nullptr || !isVisible()) {
        return;
    }
    // Covering the whole backdrop and laid straight onto the frame, the
    // picture needs no copy there: nothing under the window shows, and its
    // own blur reads the picture itself.
    if (coversBackdropAlone()) {
        return;
    }
    drawThroughTransition(*canvas_->getComposite());
}

bool ShipBuilder::coversBackdropAlone() {
    const MainMenuWindow* previous = menuManager != nullptr ? menuManager->getPreviousWindow() : nullptr;
    return menuManager != nullptr && menuManager->getCurrentWindow() == this &&
           (previous == nullptr || previous == this || !previous->isVisible()) && coversMenuBackground() &&
           bottomCoversLayer();
}

bool ShipBuilder::bottomIsOpaque() const { return canvas_ != nullptr && canvas_->isOpaque(); }

bool ShipBuilder::takeBottomChange(engine::Rect& box, bool& any) {
    return canvasChangeSince(bottomDrawsSeen_, box, any);
}

bool ShipBuilder::takeBlurSourceChange(engine::Rect& box, bool& any) {
    return canvasChangeSince(blurSourceDrawsSeen_, box, any);
}

bool ShipBuilder::canvasChangeSince(uint64_t& seen, engine::Rect& box, bool& any) const {
    box = engine::Rect();
    any = false;
    if (canvas_ == nullptr) {
        return false;
    }
    const uint64_t since = seen;
    seen = canvas_->compositeDraws();
    if (seen == since) {
        return true;
    }
    return seen == since + 1 && canvas_->lastChange(box, any);
}

bool ShipBuilder::coversMenuBackground() const {
    return canvas_ != nullptr && canvas_->isOpaque() && isShown && isVisible() && bottomProgramShowsTexels() &&
           getPosition() == Point(0.0f, 0.0f) && getScale() == 1.0f;
}

void ShipBuilder::startFadeIn() {
    MainMenuWindow::startFadeIn();
    closing_ = false;
    DesignerView& view = model_->view();
    view.panOffset = Point(view.screenSize.width * 0.5f, view.screenSize.height * 0.5f);
}

void ShipBuilder::startFadeOut() {
    MainMenuWindow::startFadeOut();
    closing_ = true;
}

}  // namespace game
