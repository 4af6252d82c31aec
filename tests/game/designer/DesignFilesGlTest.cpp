// Saving from the designer window with real pictures: the files a
// mothership save writes and their sizes, how long it takes, and a failure
// at every file of the save leaving every file readable and every listed
// slot with a readable design.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <json/value.h>

#include "ShipBuilderGlFixture.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/DesignFiles.h"
#include "game/designer/DesignModel.h"
#include "game/menus/MenuClock.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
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
