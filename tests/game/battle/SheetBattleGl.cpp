/*
 * Sets up battles that draw from real texture sheets, using simple grey part pictures painted on
 * the spot. SetUp builds on the base fixture's player and records: it writes the pictures into the
 * player's folder, enters their names in the part catalogue, arms the two turrets and then
 * registers the texture services and ship modules. Much of this is global state shared by all
 * tests in the process, so TearDown releases the scene first, then resets the services, sheets and
 * queen pictures, and leaves the base fixture for last.
 */
#include "SheetBattleGl.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/platform/GamePath.h"
#include "engine/render/Image.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameScene.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/graphics/StrainPictures.h"
#include "game/graphics/TextureBank.h"
#include "game/graphics/TextureBankBattle.h"
#include "game/graphics/TextureBankServices.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/ShipModules.h"
#include "support/DesignFixture.h"

namespace battle_gl_test {

using engine::Point;
namespace fs = std::filesystem;

namespace {

// The names built from this are stored in the catalogue and also used for writing. SetUp creates
// the directory through profileFolder(), so both have to lead to the same place or the pictures
// cannot be written.
const char* const partFolder = "PLAYERS//Ada//PART_SPRITES//";

}  // namespace

void SheetBattleGlTest::SetUp() {
    FixtureBattleGlTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked again
    // here. GoogleTest still calls TearDown after a skip, which must therefore cope with none of
    // the steps below having run.
    if (IsSkipped()) {
        return;
    }
    // Throws if the source is missing or the target already exists, so the folder has to be fresh
    // for each test.
    fs::copy_file(std::string(TESSARY_ASSETS_DIR) + "/enemy_shapes.shp", folder_.file("enemy_shapes.shp"));
    game::GameState& state = game::GameState::instance();
    state.fillUnitTypeNames();
    state.searchPath = folder_.path();
    state.createBatchSprites = true;
    player->profile().colorScheme = game::ColorSchemeTable::build()[1];
    // Has to come before the first writePartPicture call, which writes into this folder.
    fs::create_directories(player->profile().profileFolder() + "/PART_SPRITES");
    // Turrets: a grey base, a white head and a long barrel; armour plates,
    // the engine and the reactor: plain shapes of their footprint.
    auto square = [](float half) {
        // Offsets are in pixels from the picture's centre. A half width of 56 in a picture 178
        // wide has its centre at 89 and fills the columns 33 to 144, which is 112 pixels.
        return [half](float dx, float dy) { return std::max(std::fabs(dx), std::fabs(dy)) < half; };
    };
    auto round = [](float r) { return [r](float dx, float dy) { return std::hypot(dx, dy) < r; }; };
    auto rod = [](float halfWidth, float halfLength) {
        // Captures by value, because the returned test is used after this call's parameters are
        // gone.
        return [=](float dx, float dy) { return std::fabs(dx) < halfWidth && std::fabs(dy) < halfLength; };
    };
    givePictures(design_fixture::partLargeTurret,
                 {writePartPicture("gun_base.png", 178, square(56.0f), 150),
                  writePartPicture("gun_head.png", 110, round(36.0f), 235),
                  writePartPicture("gun_barrel.png", 40, rod(7.0f, 18.0f), 235)},
                 Point(55.0f, 115.0f));
    givePictures(design_fixture::partSmallTurret,
                 {writePartPicture("pd_base.png", 114, round(26.0f), 150),
                  writePartPicture("pd_head.png", 60, round(14.0f), 235),
                  writePartPicture("pd_barrel.png", 24, rod(3.0f, 10.0f), 235)},
                 Point(30.0f, 68.0f));
    givePictures(design_fixture::partArmour, {writePartPicture("plate.png", 114, square(30.0f), 200)});
    givePictures(design_fixture::partEngine, {writePartPicture("engine.png", 114, rod(24.0f, 30.0f), 180)});
    givePictures(design_fixture::partReactor, {writePartPicture("reactor.png", 114, round(30.0f), 220)});
    for (int32_t gun : {design_fixture::partLargeTurret, design_fixture::partSmallTurret}) {
        auto* entry = const_cast<game::PartSpec*>(player->catalogue().findPartSpec(gun));
        entry->projectile_speed = 3000.0f;
        entry->projectile_damage = 120.0f;
        entry->fire_rate = 1.0f;
    }
    game::registerTextureBankBattleServices();
    game::registerShipModules();
    // The star system's queens: the set-up's generated galaxy queens.
    game::textureBankServices().currentSystemQueens = [this] {
        // Runs at each call and so sees the records as they are then. The strains are lent as
        // plain pointers and stay owned by the records. The function holds the fixture's address,
        // so it must be removed before the fixture goes, which TearDown does by resetting the
        // services.
        std::vector<game::QueenStrains> queens;
        for (const auto& record : records) {
            game::QueenStrains set{record->queenStrain.get(), {}};
            for (const auto& child : record->childStrains) {
                set.children.push_back(child.get());
            }
            queens.push_back(set);
        }
        return queens;
    };
}

void SheetBattleGlTest::TearDown() {
    // The scene goes while the modules, services and sheets it may draw on are still in place.
    releaseScene();
    game::clearShipModules();
    game::textureBankServices() = game::TextureBankServices{};
    game::TextureBank& bank = game::TextureBank::instance();
    bank.clearUnitData();
    bank.releaseSheetBatches();
    // The next test's battle draws its queens afresh.
    game::StrainPictures::instance().clear();
    game::GameState::instance().searchPath.clear();
    FixtureBattleGlTest::TearDown();
}

std::string SheetBattleGlTest::writePartPicture(const std::string& file, int side,
                                                const std::function<bool(float dx, float dy)>& inside,
                                                uint8_t grey) const {
    const std::string name = partFolder + file;
    // All bytes start at zero, so every pixel outside the shape stays fully transparent.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(side * side) * 4, 0);
    const float c = static_cast<float>(side) / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Half a pixel is added to test the pixel's centre, which keeps the shapes symmetric
            // about the middle of the picture.
            if (inside(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c)) {
                // Four bytes per pixel, row by row: with a side of 40, the pixel x = 3, y = 2
                // starts at byte (2 * 40 + 3) * 4 = 332.
                uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * side + x) * 4;
                p[0] = p[1] = p[2] = grey;
                p[3] = 255;
            }
        }
    }
    auto* image = new engine::Image();
    // Nothing is written if the image could not be built. Either failure marks the test as failed,
    // but the name is still returned.
    const bool made = image->initWithRawData(pixels.data(), static_cast<uint32_t>(side), static_cast<uint32_t>(side)) &&
                      image->writeToFile(engine::resolveGamePath("/" + name));
    image->release();
    EXPECT_TRUE(made) << name;
    return name;
}

void SheetBattleGlTest::givePictures(int32_t part, const std::vector<std::string>& names, Point barrel) {
    // Changes the catalogue's own entry, so everything that looks the part up afterwards sees the
    // new pictures.
    auto* entry = const_cast<game::PartSpec*>(player->catalogue().findPartSpec(part));
    ASSERT_NE(entry, nullptr) << "part " << part;
    // The order of the names decides the slot: base, head, barrel for the turrets. Names beyond
    // the last slot are ignored, and slots without a name keep what they had, but the barrel point
    // is overwritten in any case.
    for (std::size_t i = 0; i < names.size() && i < entry->part_sprite.size(); ++i) {
        entry->part_sprite[i] = names[i];
    }
    entry->barrelAttachPoint = barrel;
}

}  // namespace battle_gl_test
