// The battle set up from the player's fleet on the test display: the first
// frames after the loading fade show the mothership, its destroyers on their
// ring and the queen by the planet (pictures kept in the build folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FixtureBattleGl.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/UnitSetup.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignFixture.h"
#include "support/SetupBattle.h"

using gui_test::Rgba8;

namespace {

using engine::Point;

bool inside(const std::vector<Point>& polygon, Point p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i];
        const Point b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            in = !in;
        }
    }
    return in;
}

class BattleSetupGlTest : public battle_gl_test::FixtureBattleGlTest {
protected:
    void SetUp() override {
        FixtureBattleGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The sheets' frames: the hulls of the designs, a round queen.
        game::PlayerProfile& profile = player->profile();
        frames["mother_ship_1.png"] = {game::lookOfDesign(*profile.fleetShips[game::motherShipSlot]).outline,
                                       Rgba8{40, 160, 220, 255}};
        for (int k = 0; k < 2; ++k) {
            const game::ShipDesign* design = profile.fleetShips[game::destroyerObjectIdBase + k];
            frames[design->shipIdString + ".png"] = {game::lookOfDesign(*design).outline, Rgba8{240, 140, 40, 255}};
        }
        game::battleServices().createFrameSprite = [this](game::GameLayer& layer, const std::string& name, int) {
            auto found = frames.find(name);
            engine::Sprite* sprite = found != frames.end()
                                         ? outlineSprite(found->second.first, found->second.second)
                                         : roundSprite(1200.0f, Rgba8{210, 50, 170, 255});
            layer.addChild(sprite);
            return sprite;
        };
        game::battleServices().createOutlineSprite = [](game::GameLayer& layer, const std::vector<Point>& outline,
                                                        engine::RgbColor) {
            float reach = 0.0f;
            for (const Point& p : outline) {
                reach = std::max(reach, p.x);
            }
            engine::Sprite* sprite = roundSprite(reach, Rgba8{120, 120, 130, 255});
            sprite->setAnchorPoint(Point(0.5f, 0.5f));
            layer.addChild(sprite);
            return sprite;
        };
    }

    // A picture of the outline (plus the sprites' margin of 50) in one colour.
    static engine::Sprite* outlineSprite(const std::vector<Point>& outline, Rgba8 colour) {
        float w = 0.0f;
        float h = 0.0f;
        for (const Point& p : outline) {
            w = std::max(w, p.x);
            h = std::max(h, p.y);
        }
        std::vector<Point> shifted;
        for (const Point& p : outline) {
            shifted.push_back(p + Point(50.0f, 50.0f));
        }
        return pictureSprite(static_cast<int>(w) + 100, static_cast<int>(h) + 100, [=](int x, int y) {
            return inside(shifted, Point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                       ? colour
                       : Rgba8{0, 0, 0, 0};
        });
    }

    // A disc `diameter` across: an empty sprite of the unit's size (outline
    // box plus the margin, which the collision outline assumes) holding a
    // 128-pixel picture scaled up.
    static engine::Sprite* roundSprite(float diameter, Rgba8 colour) {
        engine::Sprite* disc = pictureSprite(128, 128, [=](int x, int y) {
            const float dx = static_cast<float>(x) - 63.5f;
            const float dy = static_cast<float>(y) - 63.5f;
            return dx * dx + dy * dy < 64.0f * 64.0f ? colour : Rgba8{0, 0, 0, 0};
        });
        disc->setScale(diameter / 128.0f);
        disc->setAnchorPoint(Point(0.5f, 0.5f));
        engine::Sprite* sprite = engine::Sprite::create();
        const float side = diameter + 100.0f;
        sprite->setContentSize(engine::Size(side, side));
        disc->setPosition(Point(side * 0.5f, side * 0.5f));
        sprite->addChild(disc);
        return sprite;
    }

    std::map<std::string, std::pair<std::vector<Point>, Rgba8>> frames;
};

}  // namespace

TEST_F(BattleSetupGlTest, FirstFramesShowTheFleetAndTheQueen) {
    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->playerShips.size(), 3u);
    ASSERT_EQ(game::liveQueens.size(), 1u);
    EXPECT_EQ(scene_->findChildByTag(game::LoadingScreenTag), nullptr);

    // The fleet: the mothership in blue, the destroyers in orange on their ring.
    const Point fleet = layer->playerShips[0]->getPosition();
    battle_fixture::frameFleet(*layer, 700.0f, width, height);
    std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_setup_fleet.png");
    const Rgba8 mother = colourAt(pixels, layer, fleet);
    EXPECT_GT(mother.b, 180);
    EXPECT_LT(mother.r, 90);
    for (std::size_t i = 1; i < 3; ++i) {
        const Rgba8 destroyer = colourAt(pixels, layer, layer->playerShips[i]->getPosition());
        EXPECT_GT(destroyer.r, 200) << "destroyer " << i;
        EXPECT_LT(destroyer.b, 90) << "destroyer " << i;
    }

    // The mothership close up: its hull reads at its size.
    layer->setScale(0.6f);
    layer->centerViewOn(fleet);
    pixels = draw(scene_);
    savePng(pixels, "battle_setup_mothership.png");
    EXPECT_GT(colourAt(pixels, layer, fleet + Point(0.0f, 200.0f)).b, 180);
    EXPECT_LT(colourAt(pixels, layer, fleet + Point(150.0f, 250.0f)).b, 60) << "the bow narrows";

    // The queen by its target planet.
    const Point queen = game::liveQueens.front()->getPosition();
    const Point planet = game::liveQueens.front()->targetPlanet->getPosition();
    layer->setScale(0.012f);
    layer->centerViewOn((queen + planet) * 0.5f);
    pixels = draw(scene_);
    savePng(pixels, "battle_setup_queen.png");
    const Rgba8 queenColour = colourAt(pixels, layer, queen);
    EXPECT_GT(queenColour.r, 180);
    EXPECT_GT(queenColour.b, 120);
    EXPECT_EQ(colourAt(pixels, layer, planet).g, 120);
}
