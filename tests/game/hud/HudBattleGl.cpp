/*
 * Builds real battles with their HUD for GL tests, either one per test case or one shared by the
 * cases of a suite. The per-case fixture registers the HUD before starting a battle and keeps the
 * layer and HUD pointers its helpers use, so those helpers need a started battle. The shared
 * fixture owns a host object, itself a whole per-case fixture, and lends its layer, HUD and scene
 * to each case. A case asks for a stage; the host is tidied and reused if it fits, else closed and
 * rebuilt.
 */
#include "HudBattleGl.h"

#include <gtest/gtest.h>

#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/MouseCursor.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/HintArrow.h"
#include "game/hud/MissionInfoNode.h"
#include "game/hud/SelectedUnitsPanel.h"
#include "game/hud/ShipStatePanel.h"
#include "game/hud/UnitCommandPanel.h"
#include "game/hud/ShipPowerPanel.h"
#include "game/hud/WeaponSystemPanel.h"
#include "support/GlTestContext.h"

namespace hud_test {

void panelsAtRest(game::GameHUDLayer& hud) {
    // Pairs each panel with the slide that knows its resting place. Actions are cancelled before
    // the position is set, since a slide still running would move the panel away again.
    const std::pair<engine::Node*, const game::PanelSlide*> slides[] = {
        {hud.shipStatePanel, &hud.shipStateSlide}, {hud.powerPanel, &hud.powerSlide},
        {hud.weaponPanel, &hud.weaponSlide},       {hud.fleetPanel, &hud.fleetSlide},
        {hud.missionPanel, &hud.missionSlide},     {hud.unitCommandPanel, &hud.unitCommandSlide}};
    for (const auto& [panel, slide] : slides) {
        if (panel != nullptr) {
            panel->cancelActions();
            panel->setPosition(slide->shownPosition());
        }
    }
    // Unlike the loop above, this one takes members of the power and weapon panels without a null
    // check, so both must exist.
    for (game::HintArrow* hint : {&hud.powerPanel->reminder, &hud.weaponPanel->hint}) {
        if (hint->isShown()) {
            hint->arrow()->cancelActions();
            hint->text()->cancelActions();
            hint->arrow()->setOpacity(255);
            hint->text()->setOpacity(255);
        }
    }
}

void HudBattleGlTest::SetUp() {
    SheetBattleGlTest::SetUp();
    if (IsSkipped()) {
        return;
    }
    // Must come before startHudBattle, which expects the scene's HUD to be a GameHUDLayer.
    game::registerBattleHud();
}

game::GameHUDLayer* HudBattleGlTest::startHudBattle() {
    layer_ = startBattle();
    if (layer_ == nullptr) {
        return nullptr;
    }
    hud_ = dynamic_cast<game::GameHUDLayer*>(layer_->hud);
    EXPECT_NE(hud_, nullptr) << "the battle HUD is the scene's HUD";
    return hud_;
}

void HudBattleGlTest::identityView() {
    layer_->setScale(1.0f);
    layer_->setPosition(engine::Point(0.0f, 0.0f));
    // The global zoom is set along with the layer's scale so that the two agree.
    game::zoomLevel = 1.0f;
}

void HudBattleGlTest::pointAt(engine::Point hudPoint) {
    hud_->mousePosition = hudPoint;
}

void HudBattleGlTest::pressEnter() {
    layer_->onKeyDown(engine::KeyEnter);
    // One tick runs between press and release, so the battle sees the key held down.
    runTicks(*layer_, 1);
    layer_->onKeyUp(engine::KeyEnter);
}

game::SpaceShip* HudBattleGlTest::ship(std::size_t index) const {
    // An index past the fleet throws; a player object that is not a SpaceShip gives null.
    return dynamic_cast<game::SpaceShip*>(layer_->playerShips.at(index));
}

// A whole HudBattleGlTest kept alive past the case that made it: its set-up
// (director, folder, player, registries) and its battle.
class HudBattleHost final : public HudBattleGlTest {
public:
    HudBattleHost(int w, int h) {
        windowWidth = w;
        windowHeight = h;
    }
    // Empty body that makes the class concrete: the host is created by hand and never run as a
    // test, so open and close call SetUp and TearDown themselves.
    void TestBody() override {}

    // Set up and built up to fleet positioning; false (with the failure or
    // skip recorded on the running case) when not.
    bool open() {
        SetUp();
        if (IsSkipped() || HasFatalFailure() || startHudBattle() == nullptr) {
            return false;
        }
        // Noted before a case can move the window; tidy puts it back there.
        parkedPauseWindow_ = hud_->pauseWindow != nullptr ? hud_->pauseWindow->getPosition() : engine::Point();
        return true;
    }
    void close() { TearDown(); }

    bool fits(int w, int h) const { return windowWidth == w && windowHeight == h; }
    bool started() const { return layer_->battleStartTime > 0.0f; }

    // What one case may have left behind, put back for the next.
    void tidy() {
        if (hud_->pauseMenuOpen) {
            hud_->closePauseMenu(false);
        }
        if (hud_->pauseWindow != nullptr) {
            hud_->pauseWindow->cancelActions();
            hud_->pauseWindow->setPosition(parkedPauseWindow_);
        }
        layer_->victoryTime = -1.0f;
        layer_->defeatTime = -1.0f;
        hud_->clearSelection();
        for (game::AIObject* each : layer_->playerShips) {
            if (auto* spaceShip = dynamic_cast<game::SpaceShip*>(each)) {
                spaceShip->clearOrders();
            }
        }
        game::showFiringSectors = false;
        if (hud_->cursor != nullptr) {
            hud_->cursor->hideTooltip();
            hud_->cursor->update(1.0f);
        }
    }

    void startRunning(int ticksAfterStart) {
        pressEnter();
        runTicks(*layer_, ticksAfterStart);
    }

    game::GameLayer* layer() const { return layer_; }
    game::GameHUDLayer* hud() const { return hud_; }
    game::GameScene* scene() const { return scene_; }
    const battle_gl_test::QueenRecords& queenRecords() const { return records; }

private:
    engine::Point parkedPauseWindow_;
};

void SharedHudBattleGlTest::SetUp() {
    REQUIRE_GL_CONTEXT();
}

void SharedHudBattleGlTest::TearDown() {
    // These pointers are borrowed from the host, so they are cleared before it may be deleted. A
    // failed case, or one that asked for it, retires the battle so the next case starts from a new
    // one.
    layer_ = nullptr;
    hud_ = nullptr;
    scene_ = nullptr;
    if (HasFailure() || retireAfterCase_) {
        dropBattle();
    }
}

void SharedHudBattleGlTest::TearDownTestSuite() {
    dropBattle();
}

void SharedHudBattleGlTest::dropBattle() {
    if (host_ != nullptr) {
        host_->close();
        delete host_;
        host_ = nullptr;
    }
}

game::GameHUDLayer* SharedHudBattleGlTest::positioningBattle() {
    return battleAt(Stage::Positioning);
}

game::GameHUDLayer* SharedHudBattleGlTest::runningBattle(int ticksAfterStart) {
    if (battleAt(Stage::Running) == nullptr) {
        return nullptr;
    }
    // The tick count matters only when this call starts the battle; one already running gets no
    // further ticks.
    if (!host_->started()) {
        host_->startRunning(ticksAfterStart);
    }
    EXPECT_EQ(game::BattleState, game::battleStateRunning);
    return hud_;
}

game::GameHUDLayer* SharedHudBattleGlTest::anyStageBattle() {
    return battleAt(Stage::Any);
}

game::GameHUDLayer* SharedHudBattleGlTest::battleAt(Stage stage) {
    // A started battle cannot go back to positioning, so that request rebuilds it, while Running
    // and Any accept either state. A different window size also forces a new host.
    const bool reusable = host_ != nullptr && host_->fits(windowWidth, windowHeight) &&
                          (stage != Stage::Positioning || !host_->started());
    if (reusable) {
        host_->tidy();
    } else {
        dropBattle();
        host_ = new HudBattleHost(windowWidth, windowHeight);
        if (!host_->open()) {
            return nullptr;
        }
    }
    layer_ = host_->layer();
    hud_ = host_->hud();
    scene_ = host_->scene();
    return hud_;
}

const battle_gl_test::QueenRecords& SharedHudBattleGlTest::queenRecords() const {
    return host_->queenRecords();
}

}  // namespace hud_test
