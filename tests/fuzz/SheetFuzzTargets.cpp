// The part catalogue through the battle's sprite-sheet build: the bytes as
// the player's TECH_TREE.json, a mothership design placing the catalogue's
// parts, and the build of both sheets from them (hull texture, part pictures
// named by the catalogue, packing, the written sheets). The build draws, so
// it needs the GL test context: without a display only the catalogue is read.

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "game/battle/BattleServices.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/graphics/TextureBank.h"
#include "game/graphics/TextureBankBattle.h"
#include "game/graphics/TextureBankServices.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/GlTestContext.h"
#include "support/OffscreenTarget.h"

namespace fuzz {

namespace {

// The context, a window-sized target and a director drawing into it, made
// once for the process (as the display tests have them).
struct GlStage {
    bool ready = false;
    std::unique_ptr<testing_support::OffscreenTarget> target;

    GlStage() {
        std::string why;
        if (testing_support::GlTestContext::acquire(why) != testing_support::GlTestContext::Status::Ready) {
            return;
        }
        target = std::make_unique<testing_support::OffscreenTarget>(800, 600);
        target->bind();
        glEnable(GL_BLEND);
        engine::invalidateGLStateCache();
        engine::Director* director = engine::Director::instance();
        auto* view = new engine::EGLView();
        director->setView(view);
        view->setFrameSize(800.0f, 600.0f);
        view->setDesignResolutionSize(800.0f, 600.0f, engine::ResolutionExactFit);
        director->setProjectionMode(engine::Projection2D);
        ready = true;
    }
};

// Part pictures the seed catalogues name ("PICTURES/<name>"), written once.
void writePictures(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder + "/PICTURES", ignored);
    const struct {
        const char* name;
        int side;
    } pictures[] = {{"base.png", 64}, {"head.png", 40}, {"barrel.png", 16}, {"plate.png", 128}};
    for (const auto& picture : pictures) {
        const std::string path = folder + "/PICTURES/" + picture.name;
        if (std::filesystem::exists(path, ignored)) {
            continue;
        }
        std::vector<uint8_t> pixels(static_cast<std::size_t>(picture.side * picture.side) * 4, 200);
        auto* image = new engine::Image();
        if (image->initWithRawData(pixels.data(), static_cast<uint32_t>(picture.side),
                                   static_cast<uint32_t>(picture.side))) {
            image->writeToFile(path);
        }
        image->release();
    }
}

// A mothership placing up to a dozen of the catalogue's parts in a row, its
// design as the designer would keep it.
std::unique_ptr<game::ShipDesign> designOf(const game::TechTree& tree) {
    auto design = std::make_unique<game::ShipDesign>();
    design->unitType = game::UNIT_MOTHER_SHIP;
    design->fleetSlotCode = game::motherShipObjectId;
    design->shipIdString = "FUZZMOTHERSHIP00";
    // Small, so a build takes little time: rendering runs on llvmpipe.
    design->outline = {{-240.0f, -80.0f}, {240.0f, -80.0f}, {240.0f, 80.0f}, {-240.0f, 80.0f}};
    float x = -220.0f;
    for (const std::unique_ptr<game::PartSpec>& entry : tree.parts()) {
        if (design->parts.size() >= 12) {
            break;
        }
        auto part = std::make_unique<game::ShipDesignPart>();
        part->partId = entry->part_num;
        part->unitType = entry->unit_type;
        part->sizeCode = entry->part_size;
        part->moduleSizeCode = entry->part_size;
        part->position = engine::Point(x, 0.0f);
        part->powerLine = {engine::Point(0.0f, 0.0f), engine::Point(x, 0.0f)};
        design->parts.push_back(std::move(part));
        x += 40.0f;
    }
    return design;
}

}  // namespace

int techTreeSheet(const uint8_t* data, std::size_t size) {
    prepare();
    static GlStage gl;
    ObjectScope scope;
    const std::string& folder = useGameFolder("tech_tree_sheet");
    std::error_code ignored;
    std::filesystem::remove_all(folder + "/PLAYERS/Fuzz", ignored);
    const uint8_t settings[] = {'{', '}'};
    writeScratchFile("PLAYERS/conf.cfg", settings, sizeof settings);
    const uint8_t player[] = "{\"player\":{}}";
    writeScratchFile("PLAYERS/Fuzz/Fuzz.plr", player, sizeof player - 1);
    writeScratchFile("PLAYERS/Fuzz/TECH_TREE.json", data, size);

    game::PlayerProfile profile("Fuzz", game::ColorSchemeTable::build()[1]);
    game::TechTree tree(profile);
    tree.load();
    if (!gl.ready) {
        return 0;
    }
    writePictures(folder);
    engine::FileUtils::instance()->setSearchPaths({folder + "/", std::string(TESSARY_ASSETS_DIR) + "/"});
    game::GameState& state = game::GameState::instance();
    state.fillUnitTypeNames();
    state.profile = &profile;
    state.createBatchSprites = true;
    profile.techTree = &tree;
    std::unique_ptr<game::ShipDesign> mother = designOf(tree);
    profile.fleetShips[game::motherShipSlot] = mother.get();
    game::registerTextureBankBattleServices();

    game::TextureBank& bank = game::TextureBank::instance();
    int32_t step = game::BatchBuildStart;
    for (int calls = 0; step < game::BatchBuildDone && calls < 50; ++calls) {
        bank.buildBatchSheets(step);
    }

    game::textureBankServices() = game::TextureBankServices{};
    game::battleServices() = game::BattleServices{};
    bank.clearUnitData();
    bank.releaseSheetBatches();
    profile.fleetShips.clear();
    profile.techTree = nullptr;
    state.profile = nullptr;
    return 0;
}

}  // namespace fuzz
