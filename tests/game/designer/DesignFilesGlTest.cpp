// Saving from the designer window with real pictures: the files a
// mothership save writes and their sizes, how long it takes, and a failure
// at every file of the save leaving every file readable and every listed
// slot with a readable design; the import panel over the example mothership.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

#include "ShipBuilderGlFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/DesignFiles.h"
#include "game/designer/DesignImages.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ExampleDesigns.h"
#include "game/designer/ShipImportPanel.h"
#include "game/gui/GuiButton.h"
#include "game/gui/MenuClock.h"
#include "game/gui/TexturedLayer.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignFixture.h"
#include "support/DesignerScenario.h"
#include "support/FileStepInjector.h"

namespace {

using designer_gl::ShipBuilderGlTest;
using engine::Point;

class DesignFilesGlTest : public ShipBuilderGlTest {
protected:
    std::string shipFile(const std::string& name) const { return profile_->profileFolder() + "/SHIPS/" + name; }

    // The width and height of a picture file (0 x 0 when it does not decode).
    std::pair<int, int> pictureSize(const std::string& name) const {
        auto* image = new engine::Image();
        std::pair<int, int> size{0, 0};
        if (image->initWithImageFile(shipFile(name))) {
            size = {image->getWidth(), image->getHeight()};
        }
        image->release();
        return size;
    }

    // The pixels of each of the mothership's pictures, in order.
    std::vector<std::vector<unsigned char>> picturePixels() const {
        std::vector<std::vector<unsigned char>> all;
        for (const std::string& name : pictures) {
            auto* image = new engine::Image();
            std::vector<unsigned char> pixels;
            if (image->initWithImageFile(shipFile(name))) {
                pixels.assign(image->getData(), image->getData() + image->getDataLength());
            }
            image->release();
            all.push_back(std::move(pixels));
        }
        return all;
    }

    void buildMothership() {
        profile().motherShipMaxWidth = 20;
        profile().motherShipMaxHeight = 26;
        window_->setShipClass(0, true);
        game::menuClock = 30.0f;
        ASSERT_EQ(design_fixture::buildSampleMothership(window_->model(), *profile().techTree), 56);
    }

    const std::vector<std::string> pictures{"mother_ship_1.png", "warp_icon_1.png", "ship_icon_galaxy_1.png"};
};

TEST_F(DesignFilesGlTest, AMothershipSaveWritesItsDesignAndThreePictures) {
    buildMothership();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(window_->files().constructShipForPlayer());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    engine::logMessage("MOTHERSHIP SAVE TOOK %lld ms", static_cast<long long>(elapsed));
    std::printf("mothership save: %lld ms\n", static_cast<long long>(elapsed));

    game::ShipDesign saved;
    ASSERT_TRUE(saved.loadFromFile(false, "mother_ship_1", &profile()));
    EXPECT_EQ(saved.parts.size(), 56u);
    const int sizes[] = {166, 70, 166};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictureSize(pictures[i]), std::pair(sizes[i], sizes[i])) << pictures[i];
    }
    EXPECT_EQ(profile().motherShipsDesigned, std::vector<int32_t>{1});
    EXPECT_EQ(infoText(), "ship saved");
    // The pictures show the design as written: drawn again from the saved
    // file they come out the same (the parts once landed off the hull, drawn
    // from the design after the editor had taken it into its own space).
    const std::vector<std::vector<unsigned char>> written = picturePixels();
    ASSERT_TRUE(game::writeDesignImages(saved, &profile()));
    EXPECT_TRUE(written == picturePixels()) << "the pictures differ from those of the saved file";
    std::filesystem::copy_file(shipFile("mother_ship_1.png"), "designer_saved_mothership_picture.png",
                               std::filesystem::copy_options::overwrite_existing);

    // A destroyer writes only its ship picture, 64 px.
    window_->setShipClass(2, true);
    window_->setSlot(3, true);
    game::DesignModel& model = window_->model();
    const float axis = model.view().gridAnchor.x;
    for (const Point& p : {Point(axis, 1000), Point(axis - 200, 800), Point(axis - 200, 400), Point(axis, 300)}) {
        ASSERT_TRUE(model.appendOutlinePoint(p));
    }
    game::menuClock += 3.0f;
    ASSERT_TRUE(window_->files().constructShipForPlayer());
    EXPECT_EQ(pictureSize("frigate_ship_3.png"), std::pair(64, 64));
    EXPECT_EQ(pictureSize("warp_icon_3.png"), std::pair(0, 0));
}

TEST_F(DesignFilesGlTest, AFailureAtAnyFileOfASaveLeavesEveryFileReadable) {
    buildMothership();
    ASSERT_TRUE(window_->files().constructShipForPlayer());
    int steps = 0;
    {
        game::menuClock += 3.0f;
        testing_support::FileStepInjector counter(0, testing_support::FileStepInjector::Mode::Fail);
        ASSERT_TRUE(window_->files().constructShipForPlayer());
        steps = counter.steps();
    }
    // The design, three pictures and the player file (at least once each).
    ASSERT_GE(steps, 5);
    for (int at = 1; at <= steps; ++at) {
        SCOPED_TRACE("failing step " + std::to_string(at));
        game::DesignModel& model = window_->model();
        model.removePartAt(model.parts().back()->position);
        game::menuClock += 3.0f;
        {
            testing_support::FileStepInjector failing(at, testing_support::FileStepInjector::Mode::Fail);
            window_->files().constructShipForPlayer();
        }
        game::ShipDesign design;
        EXPECT_TRUE(design.loadFromFile(false, "mother_ship_1", &profile()));
        for (const std::string& picture : pictures) {
            EXPECT_NE(pictureSize(picture), std::pair(0, 0)) << picture;
        }
        Json::Value root;
        ASSERT_TRUE(game::readJsonFile(profile().playerFilePath(), root));
        for (const Json::Value& slot : root["player"]["mother_ships_designed"]) {
            game::ShipDesign listed;
            EXPECT_TRUE(listed.loadFromFile(false, "mother_ship_" + std::to_string(slot.asInt()), &profile()));
        }
    }
}

}  // namespace

namespace {

TEST_F(DesignFilesGlTest, TheImportPanelPagesAndHandsOverTheChosenDesign) {
    buildMothership();
    ASSERT_TRUE(window_->files().constructShipForPlayer());
    for (int slot = 2; slot <= 7; ++slot) {
        std::filesystem::copy_file(shipFile("mother_ship_1.json"), shipFile("mother_ship_" + std::to_string(slot) + ".json"));
    }
    game::ShipImportPanel* panel = window_->importPanel();
    ASSERT_NE(panel, nullptr);
    window_->host().showImportPanel();
    EXPECT_TRUE(panel->isShown());
    ASSERT_EQ(panel->entries().size(), 6u) << "slots 1 to 6; slot 7 is not a slot";
    EXPECT_EQ(panel->pageCount(), 2);
    EXPECT_EQ(panel->pageLabel()->getLabelText(), "1/2");
    const auto release = [panel](int tag, engine::Node* sender) { panel->widgetEvent(tag, 1003, sender); };
    release(game::ShipImportPanel::previousPageTag, nullptr);
    EXPECT_EQ(panel->currentPage(), 0);
    release(game::ShipImportPanel::nextPageTag, nullptr);
    release(game::ShipImportPanel::nextPageTag, nullptr);
    EXPECT_EQ(panel->currentPage(), 1);
    EXPECT_TRUE(panel->entries()[5].button->isVisible());
    EXPECT_FALSE(panel->entries()[0].button->isVisible());

    // Without a choice nothing is imported; a choice is previewed.
    release(game::ShipImportPanel::importTag, nullptr);
    EXPECT_EQ(window_->files().pendingImport(), nullptr);
    window_->mousePosition = Point(-500.0f, -500.0f);
    release(game::ShipImportPanel::firstEntryTag + 5, panel->entries()[5].button);
    panel->updatePreview();
    EXPECT_EQ(panel->previewedDesign(), panel->entries()[5].design.get());
    EXPECT_EQ(panel->partCountLabel()->getLabelText(), "56");

    // Two imports before the first lands: the first is dropped.
    release(game::ShipImportPanel::importTag, nullptr);
    EXPECT_NE(window_->files().pendingImport(), nullptr);
    window_->host().showImportPanel();
    release(game::ShipImportPanel::firstEntryTag + 1, panel->entries()[1].button);
    release(game::ShipImportPanel::importTag, nullptr);
    const game::ShipDesign* chosen = window_->files().pendingImport();
    window_->model().removePartAt(window_->model().parts().front()->position);
    advance(0.5f);
    EXPECT_EQ(window_->files().pendingImport(), chosen);
    advance(0.7f);
    EXPECT_EQ(window_->files().pendingImport(), nullptr);
    EXPECT_EQ(window_->model().shownDesign(), chosen);
    EXPECT_EQ(window_->model().parts().size(), 56u);
    EXPECT_EQ(panel->entries().size(), 5u) << "the imported entry leaves the list";
}

}  // namespace

namespace {

// The example mothership given to a player who has none (with catalogue
// entries of the kinds and sizes it uses), opened in the designer with
// every panel there is.
class ExampleMothershipGlTest : public DesignFilesGlTest {
protected:
    void openExampleMothership() {
        std::filesystem::create_directories(folder_.file("BALANCE"));
        const std::string example = folder_.file("BALANCE/EXAMPLE_MOTHERSHIP.json");
        std::filesystem::copy_file(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/EXAMPLE_MOTHERSHIP.json", example);
        Json::Value root;
        ASSERT_TRUE(game::readJsonFile(example, root));
        int32_t number = 60;
        std::set<std::pair<int, int>> kinds;
        for (const Json::Value& part : root["ship"]["parts"]) {
            const std::pair<int, int> kind{part["part_unit_type"].asInt(), part["part_size_as_int_enum"].asInt()};
            if (kinds.insert(kind).second) {
                design_fixture::addCatalogueEntry(*profile().techTree, number++, kind.first,
                                                  std::string(game::partSizeName(kind.second)).c_str(),
                                                  part["part_score"].asFloat(), 90.0f, 1500.0f);
            }
        }
        profile().motherShipMaxWidth = 12;
        profile().motherShipMaxHeight = 14;
        ASSERT_TRUE(game::giveExampleMothership(profile()));
        EXPECT_EQ(profile().motherShipsDesigned, std::vector<int32_t>{1});
        EXPECT_EQ(pictureSize("players_ship.png"), std::pair(166, 166)) << "the fleet flies it";

        game::menuClock = 30.0f;
        window_->openForPlayer(profile());
        game::DesignModel& model = window_->model();
        EXPECT_EQ(model.parts().size(), root["ship"]["parts"].size());
        window_->controller().validate(true);
        EXPECT_TRUE(window_->validator().valid()) << ::testing::PrintToString(window_->validator().errorLines());
        model.view().zoom = 0.6f;
        model.view().panOffset = Point(960.0f, 540.0f);
        advance(1.0f);
    }
};

// The screenshot to look at.
TEST_F(ExampleMothershipGlTest, TheExampleMothershipInTheDesigner) {
    ASSERT_NO_FATAL_FAILURE(openExampleMothership());
    drawFrame();
    saveScreenshot("ship_builder_example_mothership");
}

// The import panel over the build area with the panels' blur on, as players
// see it: over the tip the window opens with, the tip's text does not show
// through the panel; the area's captions go under the panel's blurred backdrop with the
// hull, and the import button's hover leaves with the panel when it slides
// away after the import (the pointer standing still on its old place).
TEST_F(ExampleMothershipGlTest, TheImportPanelCoversTheBuildAreasCaptionsAndTakesItsHoverAway) {
    ASSERT_NO_FATAL_FAILURE(openExampleMothership());
    game::GameSettings::instance().renderGuiBlur = true;
    engine::RenderTexture* scene = engine::RenderTexture::createWithSize(engine::designWidth, engine::designHeight);
    ASSERT_NE(scene, nullptr);
    scene->retain();
    window_->initGuiBlur(scene);
    game::GameSettings::instance().renderGuiBlur = false;
    ASSERT_NE(window_->getMergeTexture(), nullptr);
    // A frame as the game draws it: the scene's picture, then the blur of it.
    const auto blurredFrame = [this, scene] {
        scene->beginCaptureWithClear(0.01f, 0.03f, 0.06f, 1.0f);
        root_->visit();
        scene->endCapture();
        window_->renderGuiBlur();
        drawFrame();
    };

    // The import panel opened over the part count tip the window opened
    // with: the tip's text does not show through the panel.
    advance(1.5f);
    game::ShipImportPanel* panel = window_->importPanel();
    ASSERT_NE(panel, nullptr);
    window_->host().showImportPanel();
    advance(1.0f);
    blurredFrame();
    blurredFrame();
    saveScreenshot("ship_builder_import_panel_over_the_tip");
    EXPECT_GE(window_->getPanelBackdropCount(), 1) << "the panel has its own backdrop over the tip";
    window_->host().hideImportPanel();
    advance(1.0f);

    // The part count tip goes first (a tip coming up would send the import
    // panel away).
    advance(1.5f);
    ASSERT_TRUE(window_->host().dismissTip);
    window_->host().dismissTip();
    advance(1.0f);

    window_->host().showImportPanel();
    advance(1.0f);
    ASSERT_FALSE(panel->entries().empty());
    panel->widgetEvent(game::ShipImportPanel::firstEntryTag, 1003, panel->entries().front().button);
    game::GuiButton* import = panel->importButton();
    ASSERT_NE(import, nullptr);
    moveMouse(import->toWorldSpace(Point(50.0f, 17.0f)));
    advance(0.2f);
    blurredFrame();
    blurredFrame();
    saveScreenshot("ship_builder_import_panel_over_captions");
    EXPECT_TRUE(import->isHovered());
    for (const engine::LabelBMFont* caption : window_->statisticsLabels()) {
        SCOPED_TRACE(caption->getLabelText());
        EXPECT_LT(caption->getZOrder(), game::TexturedLayer::blurBackdropZ) << "under the panels' backdrop";
        EXPECT_GT(caption->getZOrder(), window_->canvas()->getZOrder()) << "over the hull";
    }

    panel->widgetEvent(game::ShipImportPanel::importTag, 1003, import);
    advance(1.5f);
    EXPECT_FALSE(panel->isShown());
    EXPECT_FALSE(import->isHovered()) << "its tooltip would stay on the screen";
    blurredFrame();
    blurredFrame();
    saveScreenshot("ship_builder_after_import");

    // A tip over the captions (the area moved right under it) hides them too.
    game::DesignerView& view = window_->model().view();
    view.panOffset = view.panOffset + Point(200.0f, 0.0f);
    window_->host().queueTip(10, 100.0f, "RECOMMENDED SPECS",
                             "Your design does not meet the recommended min specs for mothership!");
    advance(2.0f);
    blurredFrame();
    blurredFrame();
    saveScreenshot("ship_builder_tip_over_captions");
    scene->release();
}

}  // namespace
