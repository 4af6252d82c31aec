// The designer window on the test display at 1920 x 1080, made as the menu
// scene makes it and driven frame by frame: opening, the command handler,
// keys, the research panel, a screenshot of a built mothership, and the
// window's opening and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ShipBuilderGlFixture.h"
#include "engine/base/Array.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartGenerationPanel.h"
#include "game/catalogue/TechTree.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/PartPlacement.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipClassSelector.h"
#include "game/designer/ShipImportPanel.h"
#include "game/designer/ValidatorLabels.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiButton.h"
#include "game/gui/MenuClock.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignerScenario.h"

namespace {

using designer_gl::ShipBuilderGlTest;
using engine::Point;
using game::ShipBuilder;

constexpr int released = 1003;

TEST_F(ShipBuilderGlTest, ANewPlayersDesignerOpensOnAnEmptyMothership) {
    advance(0.1f);
    game::DesignModel& model = window_->model();
    EXPECT_EQ(game::currentShipBuilder, window_);
    EXPECT_EQ(model.shipClass(), 0);
    EXPECT_EQ(model.slot(), 1);
    EXPECT_TRUE(model.parts().empty());
    EXPECT_TRUE(model.outline().leftShape.empty());
    EXPECT_EQ(model.areaColumns(), 18);
    EXPECT_EQ(model.areaRows(), 24);
    EXPECT_FALSE(window_->backButton != nullptr && window_->backButton->isVisible());
    EXPECT_EQ(window_->statisticsLabels()[1]->getLabelText(), "mothership");
    EXPECT_EQ(window_->statisticsLabels()[3]->getLabelText(), "18 x 24");

    // The same class without force changes nothing; with force unsaved edits go.
    ASSERT_TRUE(model.appendOutlinePoint(Point(model.view().gridAnchor.x, 900.0f)));
    model.markChanged();
    EXPECT_FALSE(window_->setShipClass(0, false));
    EXPECT_EQ(model.outline().leftShape.size(), 1u);
    EXPECT_TRUE(window_->setShipClass(0, true));
    EXPECT_TRUE(model.outline().leftShape.empty());
    EXPECT_FALSE(model.unsavedChanges());
    EXPECT_FALSE(window_->setSlot(1, false));
    EXPECT_TRUE(window_->setShipClass(2, false));
    advance(0.1f);
    EXPECT_EQ(window_->statisticsLabels()[1]->getLabelText(), "destroyer");
    EXPECT_EQ(window_->statisticsLabels()[3]->getLabelText(), "8 x 10");
}

TEST_F(ShipBuilderGlTest, OpeningForAnotherProfileLeavesTheFirstAlone) {
    // The galaxy's loading after a save slot opens the designer for a
    // profile read anew; the one the window was made with is then gone.
    auto other = std::make_unique<game::PlayerProfile>("Bea", game::ColorScheme{});
    other->ensureTechTree();
    design_fixture::addScenarioParts(*other->techTree);
    other->motherShipMaxWidth = 12;
    other->motherShipMaxHeight = 16;
    other->colorScheme = game::ColorSchemeTable::build()[0];
    window_->openForPlayer(*other);
    profile().motherShipMaxWidth = 30;  // the first profile no longer counts
    EXPECT_EQ(window_->model().profileBuildArea(0), std::make_pair(12, 16));
    window_->model().setShipClass(0, true);
    EXPECT_EQ(window_->model().areaColumns(), 12);
    EXPECT_EQ(window_->model().areaRows(), 16);
    EXPECT_EQ(window_->model().catalogue(), other->techTree);
}

TEST_F(ShipBuilderGlTest, CommandsReachTheDesign) {
    game::DesignModel& model = window_->model();
    palette_ = paletteOf(design_fixture::scenarioSmallTurret);
    ASSERT_TRUE(model.appendOutlinePoint(Point(model.view().gridAnchor.x, 1200.0f)));
    window_->widgetEvent(5000 + design_fixture::scenarioSmallTurret, released, nullptr);
    EXPECT_EQ(infoText(), "design shape before placing parts");

    // A hull, then a mirrored drop from the palette makes two parts.
    const float axis = model.view().gridAnchor.x;
    for (const Point& p : {Point(300.0f, 1200.0f), Point(300.0f, 400.0f), Point(axis, 400.0f)}) {
        ASSERT_TRUE(model.appendOutlinePoint(p));
    }
    window_->widgetEvent(ShipBuilder::MirrorSwitchTag, released, nullptr);
    held_ = &palette_;
    pointerAt(Point(416.0f, 800.0f));
    advance(2.0f / 60.0f);
    window_->widgetEvent(5000 + design_fixture::scenarioSmallTurret, released, nullptr);
    held_ = nullptr;
    EXPECT_EQ(model.parts().size(), 2u);

    // The overlay switches wait for the game clock's first 5 s.
    game::menuClock = 3.0f;
    window_->widgetEvent(ShipBuilder::ArmourAreasSwitchTag, 1001, nullptr);
    EXPECT_EQ(window_->controller().armourAreasTime(), -1.0f);
    game::menuClock = 10.0f;

    // Saving twice within 2 s is refused the second time.
    int saves = 0;
    window_->host().constructShip = [&saves] { ++saves; };
    window_->widgetEvent(ShipBuilder::SaveTag, released, nullptr);
    window_->widgetEvent(ShipBuilder::SaveTag, 1001, nullptr);
    window_->widgetEvent(ShipBuilder::SaveTag, released, nullptr);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(infoText(), "wait 2 secs before saving again");
    advance(1.0f / 60.0f);
    EXPECT_TRUE(window_->validatorLabels().caption()->isVisible()) << "the full check wants engines and armour";

    // The research button builds the research panel on its first showing
    // and slides it in and out.
    EXPECT_EQ(window_->researchPanel(), nullptr);
    window_->widgetEvent(ShipBuilder::ResearchTag, released, nullptr);
    ASSERT_NE(window_->researchPanel(), nullptr);
    EXPECT_TRUE(window_->researchPanel()->isShown());
    window_->widgetEvent(ShipBuilder::ResearchTag, released, nullptr);
    EXPECT_FALSE(window_->researchPanel()->isShown());
}

// Built on its first showing, the research panel and its part generator
// stack among the window's panels (by z, then arrival) as they do built
// with the window: under the class selector, the import panel and the
// construct confirmation.
TEST_F(ShipBuilderGlTest, TheResearchPanelBuiltOnItsFirstShowingStacksAsWhenBuiltWithTheWindow) {
    const auto stacking = [](ShipBuilder& window) {
        window.sortChildren();
        const game::TechTreePanel* research = window.researchPanel();
        const std::vector<std::pair<const engine::Node*, std::string>> named = {
            {research, "research"},
            {research != nullptr ? research->getGenerator() : nullptr, "generator"},
            {window.classSelector(), "class selector"},
            {window.importPanel(), "import"},
            {window.confirmDialog(), "confirm"}};
        std::vector<std::string> order;
        engine::Array* children = window.getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            const auto* child = static_cast<const engine::Node*>(children->objectAt(i));
            for (const auto& [node, name] : named) {
                if (node != nullptr && node == child) {
                    order.push_back(name);
                }
            }
        }
        return order;
    };
    window_->builtResearchPanel();
    const std::vector<std::string> builtLater = stacking(*window_);
    EXPECT_EQ(builtLater.size(), 5u);

    ShipBuilder::researchPanelBuiltOnFirstShow = false;
    ShipBuilder* withPanel = dynamic_cast<ShipBuilder*>(game::makeMenuWindow(game::MenuWindowShipDesigner));
    ShipBuilder::researchPanelBuiltOnFirstShow = true;
    ASSERT_NE(withPanel, nullptr);
    root_->addChild(withPanel);
    EXPECT_NE(withPanel->researchPanel(), nullptr);
    EXPECT_EQ(stacking(*withPanel), builtLater);
    withPanel->removeFromParent();
    game::currentShipBuilder = window_;
}

TEST_F(ShipBuilderGlTest, KeysOnlyActWhileTheWindowIsShown) {
    game::DesignModel& model = window_->model();
    pointerAt(Point(500.0f, 900.0f));
    advance(2.0f / 60.0f);
    key('E');
    EXPECT_EQ(model.outline().leftShape.size(), 1u);
    window_->hideNow();
    key('E');
    EXPECT_EQ(model.outline().leftShape.size(), 1u);
}

TEST_F(ShipBuilderGlTest, AMothershipInTheWindow) {
    game::DesignModel& model = window_->model();
    profile().motherShipMaxWidth = 20;
    profile().motherShipMaxHeight = 26;
    window_->setShipClass(0, true);
    ASSERT_EQ(design_fixture::buildSampleMothership(model, *profile().techTree), 56);
    const game::PalettePart stray = paletteOf(design_fixture::scenarioSmallTurret);
    model.createPart(stray, {model.squareAt(Point(96.0f, 1216.0f))}, Point(96.0f, 1216.0f));
    window_->controller().setArmourAreas(true);
    window_->controller().validate(false);
    model.view().zoom = 0.4f;
    model.view().panOffset = Point(1100.0f, 560.0f);
    pointerAt(model.parts()[12]->position);
    game::menuClock = 29.5f;
    advance(1.25f);
    drawFrame();
    EXPECT_EQ(window_->statisticsLabels()[7]->getLabelText(), "57/80");
    EXPECT_TRUE(window_->validatorLabels().caption()->isVisible());
    saveScreenshot("ship_builder_mothership");
}

// How many pixels of the drawn window inside the node's box have the
// colour (text is drawn in its label's colour; only its edges blend).
int pixelsOfColour(const testing_support::OffscreenTarget& target, engine::Node* node, engine::RgbColor colour) {
    const engine::Rect box = designer_gl::ShipBuilderGlTest::worldBox(node);
    const std::vector<testing_support::Rgba8> pixels = target.pixels();
    const auto near = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) < 50; };
    int count = 0;
    for (int y = std::max(0, static_cast<int>(box.getMinY()));
         y < std::min(target.height(), static_cast<int>(box.getMaxY())); ++y) {
        for (int x = std::max(0, static_cast<int>(box.getMinX()));
             x < std::min(target.width(), static_cast<int>(box.getMaxX())); ++x) {
            const testing_support::Rgba8 p = pixels[static_cast<std::size_t>(y * target.width() + x)];
            count += near(p.r, colour.r) && near(p.g, colour.g) && near(p.b, colour.b) ? 1 : 0;
        }
    }
    return count;
}

// A mothership without armour saved with the save button: written (not
// valid), "ship saved" on screen, and the red caption with the reason under
// it drawn frame after frame; a pair of armour plates dropped from the
// palette makes it valid, the caption goes, and the next save is a valid one.
TEST_F(ShipBuilderGlTest, AnInvalidSaveShowsItsReasonsUntilAChangeMakesTheDesignValid) {
    game::DesignModel& model = window_->model();
    profile().motherShipMaxWidth = 20;
    profile().motherShipMaxHeight = 26;
    window_->setShipClass(0, true);
    game::menuClock = 30.0f;
    // The sample's first 30 parts: everything but its armour.
    ASSERT_EQ(design_fixture::buildSampleMothership(model, *profile().techTree, 30), 30);
    const testing_support::OffscreenTarget& screen = *gui_test::GuiGlTest::window_;
    game::ValidatorLabels& labels = window_->validatorLabels();
    constexpr engine::RgbColor red{255, 0, 0};
    constexpr engine::RgbColor yellow{255, 255, 0};
    constexpr int lit = 60;
    const std::string reason = "- ship needs at least two armor groups";

    window_->widgetEvent(ShipBuilder::SaveTag, released, nullptr);
    game::ShipDesign saved;
    ASSERT_TRUE(saved.loadFromFile(false, "mother_ship_1", &profile()));
    EXPECT_FALSE(saved.valid) << "an invalid design is saved as such";
    ASSERT_EQ(window_->validator().errorLines(), std::vector<std::string>{reason});
    for (int second = 1; second <= 4; ++second) {
        advance(1.0f);
        drawFrame();
        EXPECT_GT(pixelsOfColour(screen, labels.caption(), red), lit) << "\"invalid design\" after " << second << " s";
        EXPECT_EQ(labels.lines()[0]->getLabelText(), reason);
        EXPECT_GT(pixelsOfColour(screen, labels.lines()[0], yellow), lit) << "the reason after " << second << " s";
        if (second == 1) {
            EXPECT_EQ(infoText(), "ship saved");
            EXPECT_GT(pixelsOfColour(screen, window_->infoLabel, yellow), lit) << "\"ship saved\" on screen";
            saveScreenshot("ship_builder_invalid_save");
        }
    }

    // Two plates, far apart in mirror mode, dropped where they fit.
    window_->widgetEvent(ShipBuilder::MirrorSwitchTag, released, nullptr);
    palette_ = paletteOf(design_fixture::scenarioArmour);
    held_ = &palette_;
    bool fits = false;
    for (float y = 1400.0f; y >= 200.0f && !fits; y -= 32.0f) {
        for (float x = 400.0f; x > 0.0f && !fits; x -= 32.0f) {
            pointerAt(Point(x, y));
            advance(2.0f / 60.0f);
            fits = model.placement().canPlace;
        }
    }
    ASSERT_TRUE(fits);
    window_->widgetEvent(5000 + design_fixture::scenarioArmour, released, nullptr);
    held_ = nullptr;
    ASSERT_EQ(model.parts().size(), 32u);
    advance(0.5f);
    drawFrame();
    EXPECT_EQ(pixelsOfColour(screen, labels.caption(), red), 0) << "the caption goes with the last reason";
    EXPECT_EQ(pixelsOfColour(screen, labels.lines()[0], yellow), 0);

    game::menuClock += 3.0f;
    window_->widgetEvent(ShipBuilder::SaveTag, released, nullptr);
    EXPECT_TRUE(window_->validator().valid());
    advance(1.0f);
    drawFrame();
    ASSERT_TRUE(saved.loadFromFile(false, "mother_ship_1", &profile()));
    EXPECT_TRUE(saved.valid);
    EXPECT_EQ(pixelsOfColour(screen, labels.caption(), red), 0);
    EXPECT_EQ(infoText(), "ship saved");
    EXPECT_GT(pixelsOfColour(screen, window_->infoLabel, yellow), lit) << "\"ship saved\" on screen";
    saveScreenshot("ship_builder_valid_save");
}

}  // namespace

// The galaxy map's two arrows for the designer: made once (never in waves
// mode), hidden; visible, each stands beside its button, and the button's
// press puts it away.
TEST_F(ShipBuilderGlTest, TheMapsHelpArrowsPointAtTheHelpAndResearchButtons) {
    struct ConquestAfterwards {
        ~ConquestAfterwards() { game::GameMode = game::gameModeConquest; }
    } restoreMode;
    game::GameMode = game::gameModeWaves;
    game::createDesignerHelpArrows(*window_);
    EXPECT_EQ(window_->helpArrow(), nullptr) << "none in waves mode";
    EXPECT_EQ(window_->researchArrow(), nullptr);
    game::GameMode = game::gameModeConquest;
    game::createDesignerHelpArrows(*window_);
    engine::Sprite* help = window_->helpArrow();
    engine::Sprite* research = window_->researchArrow();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(research, nullptr);
    game::createDesignerHelpArrows(*window_);
    EXPECT_EQ(window_->helpArrow(), help) << "made once";
    EXPECT_EQ(window_->researchArrow(), research);
    const auto caption = [](engine::Sprite* arrow) {
        auto* label = dynamic_cast<engine::LabelBMFont*>(static_cast<engine::Node*>(arrow->getChildren()->objectAt(0)));
        return label != nullptr ? label->getLabelText() : std::string();
    };
    EXPECT_EQ(caption(help), "help slides");
    EXPECT_EQ(caption(research), "open research panel");
    EXPECT_EQ(help->getRotation(), 270.0f);
    EXPECT_EQ(research->getRotation(), 90.0f);
    EXPECT_EQ(help->getParent(), window_);
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(research->isVisible());

    help->setVisible(true);
    research->setVisible(true);
    advance(0.1f);
    engine::Node* helpButton = window_->helpButton();
    engine::Node* researchButton = window_->researchButton();
    ASSERT_NE(helpButton, nullptr);
    ASSERT_NE(researchButton, nullptr);
    // Left of the help button and right of the research button, bobbing 10 either way.
    const engine::Size helpSize = helpButton->getContentSize();
    EXPECT_NEAR(help->getPosition().x, helpButton->getPosition().x - helpSize.width - 40.0f, 10.01f);
    EXPECT_FLOAT_EQ(help->getPosition().y, helpButton->getPosition().y + helpSize.height / 2.0f);
    const engine::Size researchSize = researchButton->getContentSize();
    EXPECT_NEAR(research->getPosition().x, researchButton->getPosition().x + researchSize.width + 40.0f, 10.01f);
    EXPECT_FLOAT_EQ(research->getPosition().y, researchButton->getPosition().y + researchSize.height / 2.0f);

    // A message ("... saved") stands clear of the research button and its
    // hint, growing in and at rest, and on the screen.
    const auto worldBox = [](engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return engine::rectApplyAffineTransform(engine::Rect(0.0f, 0.0f, size.width, size.height),
                                                node->localToWorldTransform());
    };
    auto* researchCaption =
        static_cast<engine::Node*>(research->getChildren()->objectAt(0));
    window_->showInfoMessage("mothership design saved", 3.0f, game::MainMenuWindow::infoSoundSilent);
    for (const float scale : {1.5f, 1.0f}) {
        window_->infoLabel->setScale(scale);
        const engine::Rect message = worldBox(window_->infoLabel);
        EXPECT_FALSE(message.intersectsRect(worldBox(researchButton))) << scale;
        EXPECT_FALSE(message.intersectsRect(worldBox(research))) << scale;
        EXPECT_FALSE(message.intersectsRect(worldBox(researchCaption))) << scale;
        EXPECT_GE(message.getMinX(), 0.0f);
        EXPECT_GE(message.getMinY(), 0.0f);
    }
    advance(0.6f);
    drawFrame();
    saveScreenshot("ship_builder_message_over_the_buttons");

    window_->widgetEvent(ShipBuilder::ResearchTag, released, nullptr);
    EXPECT_FALSE(research->isVisible());
    EXPECT_TRUE(help->isVisible());
    window_->widgetEvent(ShipBuilder::ResearchTag, released, nullptr);
    window_->widgetEvent(ShipBuilder::HelpTag, released, nullptr);
    EXPECT_FALSE(help->isVisible());
    window_->widgetEvent(ShipBuilder::HelpTag, released, nullptr);
}

// Opening and closing: the part-count tip after a rank-up (once per
// profile), the research arrow, the fades, and the picture the window lends
// the menu backdrop while it shows.
TEST_F(ShipBuilderGlTest, OpeningAndClosingTheWindow) {
    struct Tip {
        int type;
        float seconds;
        std::string title;
    };
    std::vector<Tip> tips;
    window_->host().queueTip = [&tips](int type, float seconds, const std::string& title, const std::string&) {
        tips.push_back({type, seconds, title});
    };
    // Closes the window, lets the player do something elsewhere, opens it.
    const auto reopen = [this](const std::function<void()>& meanwhile = {}) {
        window_->beginHide();
        if (meanwhile) {
            meanwhile();
        }
        window_->showWindow();
    };
    profile().tutorialFlags[5] = false;
    reopen();
    EXPECT_EQ(profile().partCountAtBuilderExit, 80);
    EXPECT_TRUE(tips.empty()) << "no rank-up since the last visit";
    reopen([this] { profile().partCountLimitMother = 90; });
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].type, 11);
    EXPECT_EQ(tips[0].seconds, 100.0f);
    EXPECT_EQ(tips[0].title, "PART COUNT");
    EXPECT_TRUE(profile().tutorialFlags[5]);
    reopen([this] { profile().partCountLimitMother = 100; });
    EXPECT_EQ(tips.size(), 1u) << "shown once for the profile";

    // The research arrow: a conquest player at turn 15 or later who has
    // researched nothing; releasing the research button hides it again.
    engine::Sprite* arrow = engine::Sprite::create();
    window_->addChild(arrow);
    window_->setTutorialArrows(nullptr, arrow);
    const struct {
        int32_t mode;
        int32_t turn;
        float researched;
        bool shown;
    } arrowCases[] = {{game::gameModeConquest, 15, 0.0f, true},
                      {game::gameModeConquest, 14, 0.0f, false},
                      {game::gameModeConquest, 30, 1.0f, false},
                      {game::gameModeWaves, 30, 0.0f, false}};
    for (const auto& c : arrowCases) {
        game::GameMode = c.mode;
        profile().turnCount = c.turn;
        profile().statistics[game::StatPartsResearched] = c.researched;
        arrow->setVisible(false);
        reopen();
        EXPECT_EQ(arrow->isVisible(), c.shown) << "mode " << c.mode << " turn " << c.turn;
    }
    game::GameMode = game::gameModeConquest;
    profile().turnCount = 20;
    profile().statistics[game::StatPartsResearched] = 0.0f;
    reopen();
    window_->widgetEvent(ShipBuilder::ResearchTag, released, nullptr);
    EXPECT_FALSE(arrow->isVisible());
    window_->widgetEvent(ShipBuilder::ResearchTag, released, nullptr);

    // Fading out stops the wheel's zoom; fading in takes the view back to
    // the screen's centre.
    game::DesignerController& controller = window_->controller();
    window_->startFadeOut();
    EXPECT_TRUE(window_->closing());
    const float zoomStart = controller.zoomInStart();
    window_->onWheelUp(1);
    EXPECT_EQ(controller.zoomInStart(), zoomStart);
    window_->model().view().panOffset = Point(100.0f, 100.0f);
    window_->startFadeIn();
    EXPECT_FALSE(window_->closing());
    EXPECT_EQ(window_->model().view().panOffset, Point(960.0f, 540.0f));
    advance(0.5f);
    window_->onWheelUp(1);
    EXPECT_GT(controller.zoomInStart(), 0.0f);

    // Waves mode: the designer's way back to the fleet manager takes the
    // back arrow's corner (made once), and the waves view's fleet pictures
    // are reloaded on every opening.
    struct ConquestAfterwards {
        ~ConquestAfterwards() { game::GameMode = game::gameModeConquest; }
    } restoreMode;
    int fleetReloads = 0;
    window_->host().reloadWavesFleetImages = [&fleetReloads] { ++fleetReloads; };
    game::GameMode = game::gameModeWaves;
    window_->openForPlayer(profile());
    window_->openForPlayer(profile());
    EXPECT_EQ(fleetReloads, 2);
    game::GuiButton* back = window_->wavesBackButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTag(), ShipBuilder::WavesBackTag);
    EXPECT_EQ(back->tooltip, "back to fleet manager");
    EXPECT_EQ(back->getContentSize(), engine::Size(50.0f, 50.0f));
    EXPECT_EQ(back->getPosition(), Point(15.0f, 1080.0f - 55.0f));
    int wavesButtons = 0;
    for (engine::Node* node : window_->panels()) {
        wavesButtons += node->getTag() == ShipBuilder::WavesBackTag ? 1 : 0;
    }
    EXPECT_EQ(wavesButtons, 1);
    ASSERT_NE(window_->backButton, nullptr);
    EXPECT_FALSE(window_->backButton->isVisible());
    EXPECT_TRUE(window_->backButton->isDisabled());
    advance(1.0f);
    drawFrame();
    saveScreenshot("ship_builder_waves");

    // The backdrop gets the designer's picture while the window shows, and
    // nothing once it is hidden.
    advance(1.0f / 60.0f);
    engine::RenderTexture* backdrop = engine::RenderTexture::createWithSize(1920, 1080);
    ASSERT_NE(backdrop, nullptr);
    const auto litPixels = [backdrop, this] {
        backdrop->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
        window_->drawMenuBackground();
        backdrop->endCapture();
        engine::Image* image = backdrop->readBackImage(true);
        const int channels = image->hasAlpha() ? 4 : 3;
        const std::size_t count = image->getDataLength() / static_cast<std::size_t>(channels);
        std::size_t lit = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* p = image->getData() + i * static_cast<std::size_t>(channels);
            lit += (p[0] + p[1] + p[2]) > 0 ? 1 : 0;
        }
        image->release();
        return lit;
    };
    EXPECT_GT(litPixels(), 1920u * 1080u / 2u) << "the grid's backdrop fills the window";
    window_->hideNow();
    EXPECT_EQ(litPixels(), 0u);
}
