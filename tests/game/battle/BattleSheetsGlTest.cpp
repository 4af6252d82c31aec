// The fixture battle drawn the way the game draws it: the run-time sprite
// sheets built from the player's designs, their part pictures and the
// generated queen's strains, units taking their frames from the sheets by name, planets drawn
// from their outlines. The first frames after the loading fade are framed so
// the ships read; a shot of the heavy gun shows its flash and the big orb with
// its trail, and far out the bullet is a dot on the HUD (pictures kept in the
// build folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SheetBattleGl.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleServices.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/UnitSetup.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/graphics/TextureBank.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/UnitType.h"
#include "game/units/Bullet.h"
#include "game/units/TurretBasic.h"
#include "support/DesignFixture.h"
#include "support/LogCapture.h"
#include "support/SetupBattle.h"

using gui_test::Rgba8;

namespace {

using engine::Point;
using BattleSheetsGlTest = battle_gl_test::SheetBattleGlTest;

}  // namespace

TEST_F(BattleSheetsGlTest, FirstFramesShowTheShipsFromTheSheets) {
    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    game::BattleState = game::battleStateRunning;
    ASSERT_NE(layer->playerSheetBatch, nullptr);
    ASSERT_NE(layer->enemySheetBatch, nullptr);
    ASSERT_EQ(layer->playerShips.size(), 3u);
    EXPECT_EQ(scene_->findChildByTag(game::LoadingScreenTag), nullptr);

    // Every ship took its frame from the player sheet, the queen hers from
    // the enemy sheet, each anchored at its design's origin.
    for (game::AIObject* ship : layer->playerShips) {
        ASSERT_NE(ship->sprite, nullptr);
        EXPECT_EQ(ship->sprite->getParent(), layer->playerSheetBatch);
        EXPECT_NEAR(ship->sprite->getAnchorPoint().x, 0.5f, 0.02f);
    }
    ASSERT_EQ(game::liveQueens.size(), 1u);
    ASSERT_NE(game::liveQueens.front()->sprite, nullptr);
    EXPECT_EQ(game::liveQueens.front()->sprite->getParent(), layer->enemySheetBatch);
    // The bank's looks: the queen's strain under its texture id, anchored at
    // its centroid; nothing under a key without a record.
    const game::EnemyStrain& strain = *records.front()->queenStrain;
    const std::optional<game::UnitLook> queenLook = game::findUnitLook(strain.textureId);
    ASSERT_TRUE(queenLook.has_value());
    EXPECT_EQ(queenLook->outline, strain.outline);
    EXPECT_GT(queenLook->anchor.x, 0.0f);
    EXPECT_LT(queenLook->anchor.x, 1.0f);
    EXPECT_FALSE(game::findUnitLook(4242).has_value());
    // Planets are drawn from their outlines, beneath the units.
    for (game::GameObject* planet : layer->planets) {
        ASSERT_NE(planet->sprite, nullptr);
        EXPECT_EQ(planet->sprite->getZOrder(), -1);
    }
    // The gun's parts sit on the hull at its mount point.
    auto* mother = dynamic_cast<game::SpaceShip*>(layer->playerShips[0]);
    game::TurretBasic* gun = nullptr;
    for (game::ShipPart* part : mother->parts) {
        if (auto* turret = dynamic_cast<game::TurretBasic*>(part); turret != nullptr && turret->moduleSizeCode != 0) {
            gun = turret;
        }
    }
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->sprite, nullptr);
    EXPECT_EQ(gun->sprite->getParent(), mother->sprite);

    // The fleet warped together as the player places it, framed so the ships read.
    const Point fleet = mother->getPosition();
    layer->warpShipsTo(fleet.x, fleet.y);
    runTicks(*layer, 70);
    battle_fixture::frameFleet(*layer, 700.0f, width, height);
    std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_sheets_fleet.png");
    for (game::AIObject* ship : layer->playerShips) {
        EXPECT_GT(brightness(colourAt(pixels, layer, ship->sprite->getPosition())), 90)
            << "ship " << ship->objectId << " shows";
    }

    // The mothership close up: the hull with its gun, plates and engine.
    layer->setScale(0.8f);
    layer->centerViewOn(fleet);
    pixels = draw(scene_);
    savePng(pixels, "battle_sheets_mothership.png");
    EXPECT_GT(brightness(colourAt(pixels, layer, gun->getWorldPosition())), 300) << "the gun's head";
    EXPECT_LT(brightness(colourAt(pixels, layer, fleet + Point(250.0f, 250.0f))), 60) << "space beside the bow";

    // The heavy gun fires: its flash at the muzzle, the big orb with its
    // glow and trail on its way.
    gun->lastShotTime = game::battleClock;
    gun->fireShot(gun->headDirection() * 3000.0f, gun->muzzlePoint(), gun->muzzlePoint() + gun->headDirection() * 2000.0f);
    game::Bullet* orb = nullptr;
    for (game::GameObject* object : layer->objects) {
        if (auto* bullet = dynamic_cast<game::Bullet*>(object); bullet != nullptr && !bullet->isDead) {
            orb = bullet;
        }
    }
    ASSERT_NE(orb, nullptr);
    runTicks(*layer, 8);
    ASSERT_NE(orb->glowSprite, nullptr);
    EXPECT_GT(gun->flashScale, 0.0f) << "the flash lasts 0.35 s";
    layer->setScale(0.5f);
    layer->centerViewOn(gun->getWorldPosition() + gun->headDirection() * 300.0f);
    pixels = draw(scene_);
    savePng(pixels, "battle_sheets_gun_fires.png");
    EXPECT_GT(brightness(colourAt(pixels, layer, gun->flashPoint + gun->headDirection() * 40.0f)), 300)
        << "the flash burns ahead of the muzzle";
    // A quarter second on, the trail has grown in behind the orb.
    runTicks(*layer, 25);
    layer->setScale(0.35f);
    layer->centerViewOn(orb->sprite->getPosition() - gun->headDirection() * 300.0f);
    pixels = draw(scene_);
    savePng(pixels, "battle_sheets_orb_trail.png");
    EXPECT_GT(brightness(colourAt(pixels, layer, orb->sprite->getPosition())), 300) << "the orb glows";
    EXPECT_GT(brightness(colourAt(pixels, layer, orb->trailSprites[12]->getPosition())), 120) << "its trail";

    // Far out the orb is too small to see: the HUD draws a dot for it.
    layer->setScale(0.02f);
    runTicks(*layer, 1);
    EXPECT_LT(game::zoomLevel, 0.1f);
    engine::DrawNode* hud = engine::DrawNode::create();
    orb->drawHudPass1(hud, nullptr);
    EXPECT_GT(hud->vertexCount(), 0u);
    layer->setScale(0.5f);
    runTicks(*layer, 1);
    engine::DrawNode* near = engine::DrawNode::create();
    orb->drawHudPass1(near, nullptr);
    EXPECT_EQ(near->vertexCount(), 0u) << "close up the orb shows itself";

    // The queen by her target planet.
    const Point queenAt = game::liveQueens.front()->getPosition();
    const Point planet = game::liveQueens.front()->targetPlanet->getPosition();
    layer->setScale(0.012f);
    layer->centerViewOn((queenAt + planet) * 0.5f);
    pixels = draw(scene_);
    savePng(pixels, "battle_sheets_queen.png");
    EXPECT_GT(brightness(colourAt(pixels, layer, planet)), 60) << "the planet's surface";
    EXPECT_GT(brightness(colourAt(pixels, layer, queenAt)), 60) << "the queen";
    layer->setScale(0.25f);
    layer->centerViewOn(queenAt);
    pixels = draw(scene_);
    savePng(pixels, "battle_sheets_queen_close.png");
    EXPECT_GT(brightness(colourAt(pixels, layer, queenAt)), 60) << "the queen close up";

    // A heavy ship of her swarm close up: each module's picture stands where
    // the module is mounted on the hull.
    auto* queen = dynamic_cast<game::BattleQueen*>(game::liveQueens.front());
    ASSERT_NE(queen, nullptr);
    ASSERT_NE(queen->record, nullptr);
    game::EnemyStrain* heavy = nullptr;
    for (const auto& child : queen->record->childStrains) {
        if (child->enemyClass == static_cast<int32_t>(game::EnemyClass::Heavy) && !child->turretPlacements.empty()) {
            heavy = child.get();
        }
    }
    ASSERT_NE(heavy, nullptr) << "the generated queen has a heavy strain with a gun";
    // The fixture catalogue's gun in place of the game's enemy gun.
    for (game::StrainPart& placement : heavy->turretPlacements) {
        placement.partId = design_fixture::partLargeTurret;
    }
    heavy->designParts.clear();
    heavy->buildDesignParts();
    const Point shipAt = queenAt + Point(0.0f, 3000.0f);
    auto* swarmShip = dynamic_cast<game::SpaceShip*>(game::objectPool->acquireEnemyShip(heavy, shipAt));
    ASSERT_NE(swarmShip, nullptr);
    ASSERT_NE(swarmShip->sprite, nullptr);
    swarmShip->setPositionAndAngle(shipAt, 30.0f);
    // Past its fade-in.
    layer->setScale(1.2f);
    runTicks(*layer, 130);
    layer->centerViewOn(swarmShip->getPosition());
    pixels = draw(scene_);
    savePng(pixels, "battle_sheets_swarm_close.png");
    // The gun's picture stands on the hull where the strain's placement (in
    // sprite coordinates) puts it, and the gun fires from there.
    ASSERT_EQ(swarmShip->parts.size(), heavy->turretPlacements.size());
    const game::StrainPart& placement = heavy->turretPlacements.front();
    const Point placed =
        layer->toNodeSpace(swarmShip->sprite->toWorldSpace(Point(placement.x, placement.y)));
    game::ShipPart* swarmGun = swarmShip->parts.front();
    ASSERT_FALSE(swarmGun->sprites.empty());
    engine::Sprite* base = swarmGun->sprites.front();
    const Point drawn = layer->toNodeSpace(
        base->toWorldSpace(Point(base->getContentSize().width * 0.5f, base->getContentSize().height * 0.5f)));
    EXPECT_LT(drawn.distanceTo(placed), 1.0f);
    EXPECT_LT(swarmGun->getWorldPosition().distanceTo(placed), 10.0f);
}

namespace {

// A written sheet's pixels, 4 bytes each.
std::vector<unsigned char> sheetBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    auto* image = new engine::Image();
    if (image->initWithImageFile(path)) {
        const std::size_t count = std::size_t{image->getWidth()} * image->getHeight() * 4;
        bytes.assign(image->getData(), image->getData() + count);
    }
    image->release();
    return bytes;
}

}  // namespace

// The scene builds the sheets during its first second, before the battle
// layer exists, at sixty calls a second; the layer loads and takes them. The
// sheets come out the same as when the layer builds them all, and the ships
// take their frames from them.
TEST_F(BattleSheetsGlTest, SheetsBuiltBeforeTheLayerAreTheSameSheets) {
    game::TextureBank& bank = game::TextureBank::instance();
    ASSERT_NE(startBattle(), nullptr);
    const std::vector<unsigned char> playerSheet = sheetBytes(bank.lastPlayerPng);
    const std::vector<unsigned char> enemySheet = sheetBytes(bank.lastEnemyPng);
    ASSERT_FALSE(playerSheet.empty());
    ASSERT_FALSE(enemySheet.empty());
    releaseScene();

    testing_support::LogCapture log;
    game::GameLayer* layer = startBattle(1.0f / 60.0f);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.contains("BATCH COMPLETION AHEAD: 51"));
    EXPECT_FALSE(log.contains("BATCH COMPLETION AHEAD: 100"));
    EXPECT_EQ(sheetBytes(bank.lastPlayerPng), playerSheet);
    EXPECT_EQ(sheetBytes(bank.lastEnemyPng), enemySheet);
    ASSERT_NE(layer->playerSheetBatch, nullptr);
    ASSERT_NE(layer->enemySheetBatch, nullptr);
    for (game::AIObject* ship : layer->playerShips) {
        ASSERT_NE(ship->sprite, nullptr);
        EXPECT_EQ(ship->sprite->getParent(), layer->playerSheetBatch);
    }
}
