// example_designs <assets folder> <output folder>: writes the example designs
// the designer's import panel offers, EXAMPLE_MOTHERSHIP.json and
// EXAMPLE_DESTROYER.json, into the output folder (the shipped ones live in
// assets/BALANCE).
//
// Each is built the way a player builds one: a new commander's catalogue is
// generated from the shipped balance (the parts every new game has), the
// hull is drawn and the parts dropped in the designer's model within a new
// commander's build area and part limit, the design is validated in full and
// saved by the game's own writer. The output is the same on every run.
// Exits 1 when a part does not fit or a design is not valid.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/battle/ShipDesign.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignConversion.h"
#include "game/designer/DesignModel.h"
#include "game/designer/PartPlacement.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace fs = std::filesystem;
using engine::Point;

namespace {

// A part dropped at a point, relative to the build area's centre; mirrored
// drops place the pair.
struct Drop {
    int32_t unitType;
    int32_t sizeCode;
    Point at;
    bool mirrored;
};

struct Example {
    const char* file;
    int32_t shipClass;
    // The left half of the hull, relative to the build area's centre.
    std::vector<Point> half;
    std::vector<Drop> drops;
};

// The first part of the kind and size a new catalogue lists (never a reserved one).
const game::PartSpec* catalogueEntry(const game::TechTree& tree, int32_t unitType, int32_t sizeCode) {
    const std::vector<game::PartSpec*> kin = tree.partsOfKindAndSize(unitType, sizeCode);
    return kin.empty() ? nullptr : kin.front();
}

bool build(const Example& example, game::PlayerProfile& profile, const game::TechTree& tree, const fs::path& out) {
    game::DesignModelServices services;
    services.gameClock = [] { return 10.0f; };
    services.profile = &profile;
    services.catalogue = &tree;
    const auto [columns, rows] = game::DesignModel::largestBuildArea();
    game::DesignModel model(columns, rows, services);
    model.setShipClass(example.shipClass, true);
    const Point centre = model.view().gridAnchor;
    for (const Point& p : example.half) {
        model.appendOutlinePoint(centre + p);
    }
    for (const Drop& drop : example.drops) {
        const game::PartSpec* entry = catalogueEntry(tree, drop.unitType, drop.sizeCode);
        if (entry == nullptr) {
            std::fprintf(stderr, "%s: a new catalogue has no part of kind %d, size %d\n", example.file, drop.unitType,
                         drop.sizeCode);
            return false;
        }
        const game::PalettePart part{entry->unit_type, entry->part_num, entry->part_size, entry->power_draw,
                                     entry->power_production};
        model.setMirrorMode(drop.mirrored);
        model.updatePlacementPreview(&part, model.view().toScreen(centre + drop.at));
        if (!model.placeHeldPart(part)) {
            std::fprintf(stderr, "%s: part %d does not fit at %.0f %.0f\n", example.file, entry->part_num,
                         static_cast<double>(drop.at.x), static_cast<double>(drop.at.y));
            return false;
        }
    }
    game::ValidationRules rules = game::ValidationRules::current(&profile, example.shipClass);
    rules.enabled = true;
    game::ShipDesignValidator validator;
    validator.validate(model, true, rules, 10.0f);
    if (!validator.valid()) {
        for (const std::string& line : validator.errorLines()) {
            std::fprintf(stderr, "%s: %s\n", example.file, line.c_str());
        }
        return false;
    }
    std::unique_ptr<game::ShipDesign> design =
        game::makeShipDesign(model, profile.colorScheme.colors[1], validator.valid());
    if (design == nullptr) {
        return false;
    }
    design->name = "example";
    if (!design->saveToFile(&profile)) {
        std::fprintf(stderr, "%s: the design could not be written\n", example.file);
        return false;
    }
    std::error_code error;
    fs::copy_file(design->filePath, out / example.file, fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", example.file, error.message().c_str());
        return false;
    }
    std::printf("%s: %zu parts, valid\n", example.file, design->parts.size());
    return true;
}

std::vector<Example> examples() {
    using namespace game;
    // The mothership: a broad hull over a new commander's 12 x 14 squares, a
    // heavy turret in front of the reactor, engines at the stern, small
    // turrets and armour on both sides.
    Example mothership{"EXAMPLE_MOTHERSHIP.json",
                       0,
                       {{0, 447}, {-180, 300}, {-383, 40}, {-383, -447}, {0, -447}},
                       {{UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_SIX_BY_SIX, {0, 64}, false},
                        {UNIT_SHIP_PART_REACTOR, PART_SIZE_FOUR_BY_FOUR, {0, -256}, false},
                        {UNIT_SHIP_PART_ENGINE, PART_SIZE_TWO_BY_FOUR, {-256, -352}, true},
                        {UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_ONE_SQUARE, {-224, 96}, true},
                        {UNIT_SHIP_PART_DAMAGE_ABSORBER, PART_SIZE_TWO_BY_TWO, {-256, -64}, true}}};
    // The destroyer: a new commander's 6 x 6 squares, the reactor beside the
    // engine, two armour plates apart, a small turret up front.
    Example destroyer{"EXAMPLE_DESTROYER.json",
                      2,
                      {{0, 191}, {-191, 191}, {-191, -191}, {0, -191}},
                      {{UNIT_SHIP_PART_REACTOR, PART_SIZE_FOUR_BY_FOUR, {-64, -64}, false},
                       {UNIT_SHIP_PART_ENGINE, PART_SIZE_TWO_BY_FOUR, {128, -96}, false},
                       {UNIT_SHIP_PART_DAMAGE_ABSORBER, PART_SIZE_TWO_BY_TWO, {128, 64}, false},
                       {UNIT_SHIP_PART_DAMAGE_ABSORBER, PART_SIZE_TWO_BY_TWO, {-128, 128}, false},
                       {UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_ONE_SQUARE, {32, 160}, false}}};
    return {mothership, destroyer};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: example_designs <assets folder> <output folder>\n");
        return 2;
    }
    const fs::path assets = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    char pattern[] = "/tmp/tessary-examples-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work(pattern);
    fs::create_directories(work / "BALANCE");
    fs::create_directories(work / "PLAYERS");
    for (const char* file : {"SHIP_PART_SPECS.json", "DIFFICULTY.json"}) {
        fs::copy_file(assets / "BALANCE" / file, work / "BALANCE" / file);
    }
    if (std::FILE* settings = std::fopen((work / "PLAYERS" / "conf.cfg").c_str(), "w")) {
        std::fputs("{}", settings);
        std::fclose(settings);
    }
    engine::setHeadless(true);
    engine::setGameFolder(assets.string());
    game::PartShapeLibrary::instance();
    engine::setGameFolder(work.string());
    engine::setLogFolder(work.string());
    game::loadDifficultyValuesFrom((work / "BALANCE" / "DIFFICULTY.json").string());
    game::loadPartBalanceFrom((work / "BALANCE" / "SHIP_PART_SPECS.json").string());
    game::TechTree::setClock([] { return int64_t{1700000000}; });
    engine::gameSrand(4040u);

    bool ok = false;
    {
        game::PlayerProfile profile("EXAMPLE", game::ColorSchemeTable::build()[1]);
        game::GameState::instance().profile = &profile;
        game::TechTree tree(profile);
        for (int stage = 0; stage < 40 && profile.techTreeProgress < 100; ++stage) {
            tree.generatePartStage(profile, profile.techTreeProgress, static_cast<float>(stage));
        }
        profile.techTree = &tree;
        ok = profile.techTreeProgress >= 100;
        if (!ok) {
            std::fprintf(stderr, "the catalogue could not be generated\n");
        }
        for (const Example& example : examples()) {
            ok = ok && build(example, profile, tree, out);
        }
        profile.techTree = nullptr;
        game::GameState::instance().profile = nullptr;
    }
    std::error_code error;
    fs::remove_all(work, error);
    return ok ? 0 : 1;
}
