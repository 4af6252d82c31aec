// The fleet's marker: the start-up's maker gives every new profile a sprite
// of the built invisible picture, which draws nothing however it is scaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../gui/DirectorGlFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/shell/FleetMarker.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace {

class FleetMarkerTest : public gui_test::DirectorGlTest {
protected:
    void TearDown() override {
        // Drops the registered maker so that profiles in later tests do not use it, and does so
        // before the base class takes down its own setup.
        game::profileServices() = game::ProfileServices{};
        DirectorGlTest::TearDown();
    }
};

}  // namespace

TEST_F(FleetMarkerTest, EveryNewProfileHoldsAnInvisibleSpriteOfTheBuiltPicture) {
    // Has to come before the profile is built, because the constructor is what asks for the
    // marker.
    game::registerFleetMarker();
    auto profile = std::make_unique<game::PlayerProfile>("Pilot", game::ColorScheme{});
    auto* marker = dynamic_cast<engine::Sprite*>(profile->fleetMarkerSprite);
    // The cast gives null for a missing marker and for another type alike; stopping here protects
    // the uses below.
    ASSERT_NE(marker, nullptr) << game::fleetMarkerPicture << " is in the build's assets";
    EXPECT_GE(marker->referenceCount(), 1) << "the profile keeps its own reference";
    EXPECT_GT(marker->getTexture()->getContentSize().width, 0.0f);

    // Centred, enlarged a hundredfold and turned, so that any visible pixel of the picture would
    // be spread widely over the drawn area.
    marker->setPosition(engine::Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
    marker->setScale(100.0f);
    marker->setRotation(30.0f);
    const std::vector<gui_test::Rgba8> pixels = draw(marker);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](const gui_test::Rgba8& p) { return p.a == 0; }))
        << "the marker shows nothing itself";
}
