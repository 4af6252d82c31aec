/*
 * Builds a test player, a small part catalogue and ship designs made from it. DesignProfile resets
 * the global profile services, creates the profile, publishes it in GameState and fills its
 * catalogue through addCatalogueEntry. addPart then looks parts up there by number, so an entry
 * has to exist before a design uses it. A part takes its values from the entry when it is placed,
 * so later changes to the entry don't reach it.
 */
#include "support/DesignFixture.h"

#include <json/value.h>

#include <cmath>

#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipDesignServices.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/UnitType.h"

namespace design_fixture {

using engine::Point;

// The registry is emptied first, so services left by an earlier test don't linger, and both sets
// are registered before the profile and its tech tree are made.
DesignProfile::DesignProfile() {
    game::profileServices() = game::ProfileServices{};
    game::registerTechTreeServices();
    game::registerShipDesignServices();
    profile_ = std::make_unique<game::PlayerProfile>("Ada", game::ColorScheme{});
    profile_->ensureTechTree();
    game::GameState::instance().profile = profile_.get();
    // Where a call ends with two more numbers, they are the field of view and the range; otherwise
    // both are 0.
    addEntry(partArmour, game::UNIT_SHIP_PART_DAMAGE_ABSORBER, "PART_SIZE_ONE_SQUARE", 30.0f);
    addEntry(partSmallTurret, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 20.0f, 60.0f, 900.0f);
    addEntry(partLargeTurret, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_TWO_BY_TWO", 50.0f, 45.0f, 2400.0f);
    addEntry(partEngine, game::UNIT_SHIP_PART_ENGINE, "PART_SIZE_ONE_SQUARE", 25.0f);
    addEntry(partShieldGenerator, game::UNIT_SHIP_PART_SHIELD_GENERATOR, "PART_SIZE_ONE_SQUARE", 40.0f, 90.0f,
             300.0f);
    addEntry(partReactor, game::UNIT_SHIP_PART_REACTOR, "PART_SIZE_ONE_SQUARE", 35.0f);
}

// GameState is cleared only if it still points at this profile, so one set in the meantime stays.
// The profile is destroyed before the registry is emptied, while its services are still
// registered.
DesignProfile::~DesignProfile() {
    if (game::GameState::instance().profile == profile_.get()) {
        game::GameState::instance().profile = nullptr;
    }
    profile_.reset();
    game::profileServices() = game::ProfileServices{};
}

game::TechTree& DesignProfile::catalogue() const { return *profile_->techTree; }

void DesignProfile::addEntry(int32_t number, int32_t unitType, const char* size, float score, float fov,
                             float range) {
    addCatalogueEntry(catalogue(), number, unitType, size, score, fov, range);
}

// The entry passes through the catalogue's own JSON reader instead of having its fields set by
// hand. The number is used twice, inside the entry and as the key of the insertion, and the shield
// values are written for every kind of part.
void addCatalogueEntry(game::TechTree& catalogue, int32_t number, int32_t unitType, const char* size, float score,
                       float fov, float range) {
    Json::Value entry(Json::objectValue);
    entry["unit_type"] = unitType;
    entry["part_num"] = number;
    entry["part_size"] = size;
    entry["part_score"] = score;
    entry["fov"] = fov;
    entry["range"] = range;
    entry["shield_max_value"] = 200.0;
    entry["shield_recharge_rate"] = 5.0;
    game::PartSpec* record = catalogue.readPartSpec(entry);
    catalogue.insertPart(record, number);
}

std::string DesignProfile::shipsFolder() const { return profile_->profileFolder() + "/SHIPS"; }

// A square is 64 units wide: position (0, 160) falls in square (4, 6) and (-96, 0) in (2, 4).
// Rounding down matters below zero, where y -60 must give row 3 and not the centre row 4. One
// square is recorded whatever the part's size.
game::ShipDesignPart& addPart(game::ShipDesign& design, const game::TechTree& catalogue, int32_t partNumber,
                              Point position, float rotation) {
    auto part = std::make_unique<game::ShipDesignPart>();
    part->partId = partNumber;
    // With an unknown number the part is still added, but keeps its default kind, size, field of
    // view and range.
    if (const game::PartSpec* entry = catalogue.findPartSpec(partNumber)) {
        part->unitType = entry->unit_type;
        part->sizeCode = entry->part_size;
        part->moduleSizeCode = entry->part_size;
        part->fieldOfView = entry->fov;
        part->range = entry->range;
    }
    part->position = position;
    part->rotation = rotation;
    // (column, row) on a build grid whose centre square is (4, 4).
    part->squares = {Point(std::floor(position.x / 64.0f) + 4.0f, std::floor(position.y / 64.0f) + 4.0f)};
    design.parts.push_back(std::move(part));
    // The part lives on the heap, so this reference stays valid when the vector grows with further
    // parts.
    return *design.parts.back();
}

// Each part carries the health of the whole group, not a share of it, so parts of one group should
// be given equal figures.
game::ShipDesignPart& addArmour(game::ShipDesign& design, const game::TechTree& catalogue, int32_t group,
                                Point position, float health, float maxHealth) {
    game::ShipDesignPart& part = addPart(design, catalogue, partArmour, position);
    part.absorberGroupId = group;
    part.groupHealthStored = health;
    part.groupHealthMax = maxHealth;
    return part;
}

namespace {

// Five points with the tail at negative y and the nose at positive y. hull(160, 260) has straight
// sides from y -260 to 156, then narrows to the nose at (0, 260).
std::vector<Point> hull(float halfWidth, float halfLength) {
    return {Point(-halfWidth, -halfLength), Point(halfWidth, -halfLength), Point(halfWidth, halfLength * 0.6f),
            Point(0.0f, halfLength), Point(-halfWidth, halfLength * 0.6f)};
}

}  // namespace

std::unique_ptr<game::ShipDesign> fixtureMotherShip(const game::TechTree& catalogue) {
    auto design = std::make_unique<game::ShipDesign>();
    design->name = "mother_ship_1";
    design->unitType = game::UNIT_MOTHER_SHIP;
    design->slot = 1;
    design->color = {40, 160, 220};
    design->outline = hull(160.0f, 260.0f);
    design->topSpeed = 50;
    addArmour(*design, catalogue, 1, Point(0.0f, 60.0f), 100.0f, 100.0f);
    addArmour(*design, catalogue, 1, Point(64.0f, 60.0f), 100.0f, 100.0f);
    // The rear group starts at half its maximum, so the design holds both a full and a damaged
    // group.
    addArmour(*design, catalogue, 2, Point(0.0f, -60.0f), 50.0f, 100.0f);
    addArmour(*design, catalogue, 2, Point(-64.0f, -60.0f), 50.0f, 100.0f);
    addPart(*design, catalogue, partLargeTurret, Point(0.0f, 160.0f));
    addPart(*design, catalogue, partSmallTurret, Point(-96.0f, 0.0f), 270.0f);
    addPart(*design, catalogue, partEngine, Point(0.0f, -200.0f), 180.0f);
    game::ShipDesignPart& reactor = addPart(*design, catalogue, partReactor, Point(64.0f, -60.0f));
    // The line starts at the reactor's own position and ends at the large turret's, (0, 160).
    // Moving either part means changing these points too.
    reactor.powerLine = {Point(64.0f, -60.0f), Point(64.0f, 100.0f), Point(0.0f, 160.0f)};
    addPart(*design, catalogue, partShieldGenerator, Point(0.0f, 220.0f));
    return design;
}

// The slot number also goes into the name, so slot 2 gives "frigate_ship_2".
std::unique_ptr<game::ShipDesign> fixtureDestroyer(const game::TechTree& catalogue, int designSlot) {
    auto design = std::make_unique<game::ShipDesign>();
    design->name = "frigate_ship_" + std::to_string(designSlot);
    design->unitType = game::UNIT_FRIGATE_SHIP;
    design->slot = designSlot;
    design->color = {220, 120, 40};
    design->outline = hull(60.0f, 120.0f);
    design->topSpeed = 70;
    addArmour(*design, catalogue, 1, Point(0.0f, 0.0f), 80.0f, 80.0f);
    addPart(*design, catalogue, partLargeTurret, Point(0.0f, 64.0f));
    addPart(*design, catalogue, partEngine, Point(0.0f, -90.0f), 180.0f);
    return design;
}

// The entry is changed before the new turrets are placed, so they take 360 from it. The change
// stays in the catalogue and holds for other designs that read the entry. A second call would add
// three more turrets.
void armWithHeavyWeapons(game::TechTree& catalogue, game::ShipDesign& mother) {
    if (game::PartSpec* large = catalogue.partSpec(partLargeTurret)) {
        large->player_controlled = true;
        large->fov = 360.0f;
    }
    for (const Point at : {Point(-64.0f, 100.0f), Point(64.0f, -120.0f), Point(-64.0f, -120.0f)}) {
        addPart(mother, catalogue, partLargeTurret, at);
    }
    // Needed for the parts placed earlier, such as the mothership's own large turret, which still
    // has the 45 it took from the old entry.
    for (auto& part : mother.parts) {
        part->fieldOfView = 360.0f;
    }
}

}  // namespace design_fixture
