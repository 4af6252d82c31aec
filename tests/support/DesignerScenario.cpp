/*
 * Fills a catalogue, fits out a player profile and assembles a mothership in the designer model by
 * trying positions on a fixed scan. Part numbers tie the steps together: prepareScenarioProfile
 * adds entries under the fixed scenario numbers, while generateUnlockedCatalogue runs the game's
 * generation and picks a number for each role it can fill. buildSampleMothership takes a catalogue
 * and such a set of numbers and skips roles it can't find, so the catalogue has to be filled
 * first.
 */
#include "support/DesignerScenario.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignModel.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/DesignFixture.h"

namespace design_fixture {

using engine::Point;

namespace {

// Where to look for room for each kind, in pairs: from which height the
// scan starts and which way it goes (grid units).
struct Placement {
    int32_t part;
    int32_t pairs;
    float fromY;
    float toY;
};

}  // namespace

void addScenarioParts(game::TechTree& catalogue) {
    addCatalogueEntry(catalogue, scenarioArmour, game::UNIT_SHIP_PART_DAMAGE_ABSORBER, "PART_SIZE_ONE_SQUARE", 30.0f);
    addCatalogueEntry(catalogue, scenarioSmallTurret, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 20.0f,
                      60.0f, 900.0f);
    addCatalogueEntry(catalogue, scenarioLargeTurret, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_TWO_BY_TWO",
                      50.0f, 45.0f, 2400.0f);
    addCatalogueEntry(catalogue, scenarioHeavyTurret, game::UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_SIX_BY_SIX",
                      80.0f, 40.0f, 3000.0f);
    addCatalogueEntry(catalogue, scenarioEngine, game::UNIT_SHIP_PART_ENGINE, "PART_SIZE_ONE_SQUARE", 25.0f);
    addCatalogueEntry(catalogue, scenarioReactor, game::UNIT_SHIP_PART_REACTOR, "PART_SIZE_ONE_SQUARE", 35.0f);
    addCatalogueEntry(catalogue, scenarioShield, game::UNIT_SHIP_PART_SHIELD_GENERATOR, "PART_SIZE_ONE_SQUARE", 40.0f,
                      90.0f, 300.0f);
    catalogue.partSpec(scenarioArmour)->absorber_strenght = 30.0f;
    catalogue.partSpec(scenarioEngine)->engine_thrust = 70.0f;
    catalogue.partSpec(scenarioReactor)->power_production = 40.0f;
    // With the full plan of buildSampleMothership these are 20 parts drawing 80 in all, while its
    // four reactors give 160.
    for (const int32_t powered : {scenarioSmallTurret, scenarioLargeTurret, scenarioHeavyTurret, scenarioShield}) {
        catalogue.partSpec(powered)->power_draw = 4.0f;
    }
}

void prepareScenarioProfile(game::PlayerProfile& profile) {
    // Has to come first, as techTree is dereferenced on the next line.
    profile.ensureTechTree();
    addScenarioParts(*profile.techTree);
    profile.motherShipMaxWidth = 20;
    profile.motherShipMaxHeight = 26;
    profile.partCountLimitMother = 80;
}

// partCount caps the whole model, so parts already in it count toward the cap and toward the
// returned number.
int32_t buildSampleMothership(game::DesignModel& model, const game::TechTree& catalogue, int32_t partCount,
                              const ScenarioNumbers& numbers) {
    const float axis = model.view().gridAnchor.x;
    for (const Point& point : {Point(axis, 1620.0f), Point(560.0f, 1560.0f), Point(470.0f, 1380.0f),
                               Point(400.0f, 1150.0f), Point(180.0f, 980.0f), Point(60.0f, 760.0f),
                               Point(80.0f, 560.0f), Point(300.0f, 470.0f), Point(330.0f, 250.0f),
                               Point(430.0f, 100.0f), Point(axis, 100.0f)}) {
        model.appendOutlinePoint(point);
    }
    model.setMirrorMode(true);
    // The heavy turrets go first, while there is free room, and armour fills what is left. The
    // pairs add up to 1 + 2 + 2 + 1 + 3 + 6 + 13 = 28, which makes the default partCount of 56.
    const std::vector<Placement> plan{
        {numbers.heavyTurret, 1, 1100.0f, 500.0f}, {numbers.largeTurret, 2, 1450.0f, 300.0f},
        {numbers.reactor, 2, 700.0f, 200.0f},      {numbers.shield, 1, 1300.0f, 300.0f},
        {numbers.engine, 3, 100.0f, 600.0f},       {numbers.smallTurret, 6, 1550.0f, 200.0f},
        {numbers.armour, 13, 150.0f, 1500.0f},
    };
    for (const Placement& placement : plan) {
        const game::PartSpec* entry = placement.part >= 0 ? catalogue.findPartSpec(placement.part) : nullptr;
        if (entry == nullptr) {
            continue;
        }
        game::PalettePart palette;
        palette.unitType = entry->unit_type;
        palette.partId = placement.part;
        palette.sizeCode = entry->part_size;
        palette.powerDraw = entry->power_draw;
        palette.powerProduction = entry->power_production;
        int32_t pairs = 0;
        // The sign follows the two heights: engines scan from 100 up to 600, the heavy turrets
        // from 1100 down to 500. The end test of the loop has to flip with it.
        const float step = placement.toY > placement.fromY ? 32.0f : -32.0f;
        for (float y = placement.fromY; pairs < placement.pairs && (step > 0.0f ? y <= placement.toY : y >= placement.toY);
             y += step) {
            // Starts near the axis and moves out on one side, since mirror mode supplies the other
            // half of the pair.
            for (float x = axis - 96.0f; x > 0.0f && pairs < placement.pairs; x -= 32.0f) {
                // A pair adds two parts, so with a cap of 56 the last try happens at 54. The break
                // leaves just this row; later rows stop at the same test.
                if (static_cast<int32_t>(model.parts().size()) + 2 > partCount) {
                    break;
                }
                // placeHeldPart takes no position, so the preview has to be moved first. A refused
                // spot isn't counted and the scan goes on.
                model.updatePlacementPreview(&palette, model.view().toScreen(Point(x, y)));
                if (model.placeHeldPart(palette)) {
                    ++pairs;
                }
            }
        }
    }
    model.setMirrorMode(false);
    // Comes after the last placement, so that parts added late are routed too.
    model.routeAllPowerLines();
    return static_cast<int32_t>(model.parts().size());
}

// Returns false as soon as a generation step fails, with roles untouched. A profile already at 100
// goes straight to the unlocking.
bool generateUnlockedCatalogue(game::PlayerProfile& profile, uint32_t seed, const std::function<void()>& eachStage,
                               ScenarioNumbers& roles) {
    using namespace game;
    engine::gameSrand(seed);
    // The stages are 0.05 s apart on the generation's own clock.
    float clock = 0.0f;
    while (profile.techTreeProgress < 100) {
        if (!profile.advanceTechTreeGeneration(clock)) {
            return false;
        }
        clock += 0.05f;
        if (eachStage) {
            eachStage();
        }
    }
    // Clears the numbers the caller passed in, because take fills a role only while it is
    // negative. A role without a match stays -1 and is left out of the ship.
    roles = ScenarioNumbers{-1, -1, -1, -1, -1, -1, -1};
    int32_t anyPlate = -1;
    for (const auto& part : profile.techTree->parts()) {
        if (part == nullptr || part->unlock_state == PartReserved) {
            continue;
        }
        part->unlock_state = PartUnlocked;
        const int32_t type = part->unit_type;
        const int32_t size = part->part_size;
        // The first match in the order of the part list wins.
        const auto take = [&](int32_t& role) {
            if (role < 0) {
                role = part->part_num;
            }
        };
        if (type == UNIT_SHIP_PART_DAMAGE_ABSORBER && size == PART_SIZE_ONE_SQUARE) take(roles.armour);
        if (type == UNIT_SHIP_PART_DAMAGE_ABSORBER) take(anyPlate);
        if (type == UNIT_SHIP_PART_TURRET_BASIC && size == PART_SIZE_ONE_SQUARE) take(roles.smallTurret);
        if (type == UNIT_SHIP_PART_TURRET_BASIC && size == PART_SIZE_TWO_BY_TWO) take(roles.largeTurret);
        if (size == PART_SIZE_SIX_BY_SIX) take(roles.heavyTurret);
        if (type == UNIT_SHIP_PART_ENGINE) take(roles.engine);
        if (type == UNIT_SHIP_PART_REACTOR) take(roles.reactor);
        if (type == UNIT_SHIP_PART_SHIELD_GENERATOR) take(roles.shield);
    }
    // Falls back to armour of another size; if there is none, the role stays -1.
    if (roles.armour < 0) {
        roles.armour = anyPlate;
    }
    return true;
}

bool writePlainPartIcons(const game::PlayerProfile& profile) {
    if (profile.techTree == nullptr) {
        return false;
    }
    constexpr uint32_t side = 64;
    std::vector<unsigned char> pixels(std::size_t{side} * side * 4, 200);
    // Covers part numbers 1 to 399. A failure ends the run and leaves the icons written so far.
    for (int32_t number = 1; number < 400; ++number) {
        if (profile.techTree->partSpec(number) == nullptr) {
            continue;
        }
        const std::string path = game::partIconPath(profile.name, "SHIP_PART_" + std::to_string(number), false);
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        engine::RefPtr<engine::Image> icon(new engine::Image());
        icon->release();
        if (!icon->initWithRawData(pixels.data(), side, side) || !icon->savePng(path)) {
            return false;
        }
    }
    return true;
}

}  // namespace design_fixture
