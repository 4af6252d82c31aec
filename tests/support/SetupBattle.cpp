/*
 * Builds a repeatable battle for tests from a saved fleet, generated queens and a small star
 * system. The constructor saves the fleet and registers the system before it creates the battle
 * layer, and start() must run before the planet, moon and sun pointers are used. Between
 * registration and the battle stands a callback: the services keep a function that reads the queen
 * records when it is called, not a copy of them. The ticking methods end by waiting for the
 * physics thread, so a caller can read or change the layer between them. The remaining helpers arm
 * ships and queens through the catalogue or frame the view.
 */
#include "support/SetupBattle.h"

#include <algorithm>
#include <cmath>

#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/UnitSetup.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/UnitType.h"
#include "game/units/BattleUnitServices.h"
#include "game/units/EnemyQueen.h"
#include "game/units/QueenFactories.h"
#include "support/DesignFixture.h"
#include "support/HeadlessBattle.h"

namespace battle_fixture {

using engine::Point;

// The centre lies at (radius, radius), so coordinates run from 0 to 2 * radius: radius 600 starts
// at (1200, 600). The first point is not repeated at the end, and a count of zero or less gives an
// empty outline.
std::vector<Point> circleOutline(float radius, int points) {
    std::vector<Point> outline;
    for (int i = 0; i < points; ++i) {
        const double a = 6.283185307179586 * i / points;
        outline.emplace_back(radius + radius * static_cast<float>(std::cos(a)),
                             radius + radius * static_cast<float>(std::sin(a)));
    }
    return outline;
}

// planetSize serves as the radius, so a body of size 1500 has an outline 3000 across.
SetupPlanet::SetupPlanet(float planetSize, Point at) {
    size = planetSize;
    game::registerPlanetObject(*this, circleOutline(planetSize, 24), {90, 140, 200}, at);
}

SetupQueen::SetupQueen(game::GalaxyQueen* galaxyRecord) : BattleQueen(galaxyRecord) {
    game::UnitLook look;
    look.outline = circleOutline(600.0f, 20);
    look.color = {200, 60, 160};
    game::setupUnitData(*this, false, &look, "queen_1.png");
    // Set after setupUnitData, so 300 stands whatever the set-up wrote to the health.
    maxHealth = health = 300.0f;
    if (motionBody != nullptr) {
        motionBody->movementMode = game::MotionBody::modeQueen;
        motionBody->rampTo = 0.0f;
    }
}

void saveFixtureFleet(design_fixture::DesignProfile& player) {
    game::TechTree& catalogue = player.catalogue();
    design_fixture::fixtureMotherShip(catalogue)->saveToFile(&player.profile());
    for (int slot = 1; slot <= 2; ++slot) {
        design_fixture::fixtureDestroyer(catalogue, slot)->saveToFile(&player.profile());
    }
    game::PlayerProfile& profile = player.profile();
    profile.currentShipName = "mother_ship_1";
    // Four slots share two ship files. A buildStart of -1 means no construction is under way, so 0
    // in slot 3 marks a ship begun on turn 0; slot 1 starts at half health.
    const struct {
        int32_t slot;
        float health;
        int32_t buildStart;
        const char* file;
    } slots[] = {{0, 1.0f, -1, "frigate_ship_1"},
                 {1, 0.5f, -1, "frigate_ship_2"},
                 {2, 0.0f, -1, "frigate_ship_1"},
                 {3, 1.0f, 0, "frigate_ship_2"}};
    for (const auto& s : slots) {
        game::FleetSlot& record = profile.fleetSlots[s.slot];
        record.open = true;
        record.slotNumber = s.slot;
        record.healthRatio = s.health;
        record.buildStartTurn = s.buildStart;
        record.shipFileName = s.file;
    }
    // Comes last: the design files must be written and the slots must name them before the profile
    // loads its ships.
    profile.loadShips();
}

// Changes both the catalogue, which other designs using the same part numbers share, and the parts
// of this one ship. The entries are added first because the specs looked up below are used without
// a null check.
void armMotherShip(design_fixture::DesignProfile& player, game::ShipDesign& mother) {
    player.addEntry(swarmGunPart, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 10.0f, 360.0f, 1500.0f);
    player.addEntry(missileLauncherPart, game::UNIT_SHIP_PART_TURRET_MISSILE, "PART_SIZE_TWO_BY_TWO", 50.0f, 360.0f,
                    6000.0f);
    player.addEntry(laserPart, game::UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_ONE_SQUARE", 20.0f, 360.0f, 5000.0f);
    game::PartSpec* launcher = player.catalogue().partSpec(missileLauncherPart);
    launcher->barrel_count = 4;
    launcher->fire_rate = 1.0f;
    launcher->projectile_damage = 40.0f;
    game::PartSpec* laser = player.catalogue().partSpec(laserPart);
    laser->projectile_damage = 60.0f;
    laser->beam_duration = 1.0f;
    laser->fire_rate = 2.0f;
    // A braced list needs one element type, hence the conversion to int32_t. The fixture's small
    // turret is tuned although this ship's own ones become lasers below; other designs with that
    // part get the new values.
    for (int32_t number : {swarmGunPart, int32_t{design_fixture::partSmallTurret}}) {
        game::PartSpec* gun = player.catalogue().partSpec(number);
        gun->projectile_speed = 2500.0f;
        gun->projectile_damage = 30.0f;
        gun->fire_rate = 0.5f;
        gun->fov = 360.0f;
    }
    // partId and unitType change together so that a part's type agrees with its catalogue entry.
    // The wider field of view goes to every part, turret or not.
    for (auto& part : mother.parts) {
        if (part->partId == design_fixture::partLargeTurret) {
            part->partId = missileLauncherPart;
            part->unitType = game::UNIT_SHIP_PART_TURRET_MISSILE;
        } else if (part->partId == design_fixture::partSmallTurret) {
            part->partId = laserPart;
            part->unitType = game::UNIT_SHIP_PART_TURRET_LASER;
        }
        part->fieldOfView = 360.0f;
    }
}

// Armed queens carry only the number queenGunPart, so this entry has to be in the catalogue for
// that number to lead to a gun.
void addQueenGun(design_fixture::DesignProfile& player) {
    player.addEntry(queenGunPart, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 10.0f, 360.0f, 6009.0f);
    game::PartSpec* gun = player.catalogue().partSpec(queenGunPart);
    gun->barrel_count = 1;
    gun->fire_rate = 12.0f;
    gun->projectile_damage = 100.0f;
}

// Type and seed depend only on the index: queen 4 has type 5 again, like queen 0, but seed 5004
// instead of 5000. Asking for more queens therefore leaves the seeds and types of the earlier ones
// as they were.
std::vector<std::unique_ptr<game::GalaxyQueen>> generateSetupQueens(int queens, bool armed) {
    static const std::string assets = TESSARY_SOURCE_ASSETS;
    // Loaded once per process and shared by later calls, while the difficulty ranges below are
    // read again on each call.
    static const game::EnemyShapeLibrary shapes(assets + "/enemy_shapes.shp");
    game::loadEnemyDifficultyRangesFrom(assets + "/BALANCE/DIFFICULTY.json");
    static constexpr int32_t types[] = {5, 8, 6, 7};
    std::vector<std::unique_ptr<game::GalaxyQueen>> records;
    for (int i = 0; i < queens; ++i) {
        auto queen = std::make_unique<game::GalaxyQueen>();
        queen->queenType = types[i % 4];
        engine::RandomGenerator random(5000u + static_cast<uint32_t>(i));
        game::generateGalaxyQueen(*queen, 60.0f, random, shapes);
        if (queen->queenStrain != nullptr) {
            // The modules are made again from the placements when she is deployed.
            queen->queenStrain->designParts.clear();
            if (armed) {
                for (game::StrainPart& turret : queen->queenStrain->turretPlacements) {
                    turret.partId = queenGunPart;
                }
            } else {
                queen->queenStrain->turretPlacements.clear();
            }
        }
        records.push_back(std::move(queen));
        // Every queen gets texture numbers of her own.
        if (game::PlayerProfile* profile = game::GameState::instance().profile) {
            profile->queensCreated += 1;
        }
    }
    return records;
}

// The callback keeps a reference to `records` and hands out raw pointers to the queens, so the
// vector must stay in place and alive for as long as a battle may use them. A negative queen count
// is taken as zero.
void registerSetupSystem(int queens, std::vector<std::unique_ptr<game::GalaxyQueen>>& records, bool armedQueens) {
    records = generateSetupQueens(std::max(queens, 0), armedQueens);
    game::BattleServices& services = game::battleServices();
    services.describeSystem = [&records] {
        game::BattleSystem system;
        // Runs later, when a layer asks for its objects. start() tells the three bodies apart by
        // the flaggedBody and isMoon marks set here.
        system.createBattleObjects = [](game::GameLayer& layer) {
            auto* sun = new SetupPlanet(3000.0f, Point(0.0f, 0.0f));
            sun->flaggedBody = true;
            auto* planet = new SetupPlanet(1500.0f, Point(60000.0f, 0.0f));
            planet->defended = true;
            planet->defendedHealth = planet->defendedMaxHealth = 1000.0f;
            auto* moon = new SetupPlanet(400.0f, Point(60000.0f, 6000.0f));
            moon->isMoon = true;
            // Moon and orbit distance are added as a pair; 6000 is the moon's distance from the
            // planet, y 6000 against y 0.
            planet->moons.push_back(moon);
            planet->orbitDistances.push_back(6000.0f);
            layer.sun = sun;
            layer.planets = {sun, planet, moon};
        };
        for (const std::unique_ptr<game::GalaxyQueen>& record : records) {
            system.queens.push_back(record.get());
        }
        system.fleetPosition = Point(40000.0f, -20000.0f);
        system.escapePoint = Point(0.0f, -50000.0f);
        return system;
    };
    game::registerBattleQueens();
    game::registerBattleUnits();
    game::profileServices().queenRewardFacts = game::queenRewardFacts;
}

// The order matters: the worker mode, the saved fleet and the registered system must be in place
// before startLayer builds the battle. The class cannot be copied or moved, so the reference to
// queenRecords_ held by the services callback keeps pointing at this member.
SetupBattle::SetupBattle(uint32_t seed, int queens) : headless_(std::make_unique<battle_test::HeadlessBattle>(seed)) {
    game::setSynchronousWorkers(true);
    player_ = std::make_unique<design_fixture::DesignProfile>();
    saveFixtureFleet(*player_);
    registerSetupSystem(queens, queenRecords_);
    layer_ = headless_->startLayer(std::make_unique<game::CollisionQuadGrid>(game::GameLayer::battleWorldSize));
}

// The layer ends first, while the profile and the queen records it may refer to still exist;
// queenRecords_ goes only after this body has run.
SetupBattle::~SetupBattle() {
    headless_->endLayer();
    player_.reset();
    headless_.reset();
}

void SetupBattle::start() {
    layer_->battleTick(tickStep);
    layer_->battleTick(tickStep);
    // The second tick handed a pass to the physics thread: what the caller
    // adds or reads next must not meet it.
    game::waitForPhysics();
    game::BattleState = game::battleStateRunning;
    // Bodies that are not SetupPlanets are passed over. A body that is neither sun nor moon is
    // taken as the planet, and with several of a kind the last one wins.
    for (game::GameObject* object : layer_->planets) {
        auto* body = dynamic_cast<SetupPlanet*>(object);
        if (body == nullptr) {
            continue;
        }
        if (body->flaggedBody) {
            sun = body;
        } else if (body->isMoon) {
            moon = body;
        } else {
            planet = body;
        }
    }
}

// At tickStep, 120 ticks make one second of battle. The wait comes once, after the last tick, and
// also when count is zero.
void SetupBattle::runTicks(int count) {
    for (int i = 0; i < count; ++i) {
        layer_->battleTick(tickStep);
    }
    game::waitForPhysics();
}

// `seconds` is a reading of battleClock, not a duration: if the clock is already there, no tick
// runs. The limit ends the loop even if the clock stands still; its default of 7200 ticks is 60
// seconds of steps.
void SetupBattle::runUntil(float seconds, int limit) {
    for (int i = 0; i < limit && game::battleClock < seconds; ++i) {
        layer_->battleTick(tickStep);
    }
    game::waitForPhysics();
}

// Looked up on each call rather than kept, so it follows a reload of the profile's ships.
game::ShipDesign* SetupBattle::motherDesign() const {
    return player_->profile().fleetShips[game::motherShipSlot];
}

void frameBox(game::GameLayer& layer, const std::vector<Point>& points, float margin, int width, int height) {
    if (points.empty()) {
        return;
    }
    Point low = points.front();
    Point high = low;
    for (const Point& p : points) {
        low = Point(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Point(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    // World units per pixel, taken from the tighter axis so that both fit. A 3000 x 1000 box with
    // margin 500 in an 800 x 600 window needs 5 across and about 3.3 down, so the scale is 1 / 5 =
    // 0.2. A single point needs a positive margin, or this is zero.
    const float across = std::max((high.x - low.x + 2.0f * margin) / static_cast<float>(width),
                                  (high.y - low.y + 2.0f * margin) / static_cast<float>(height));
    layer.setScale(1.0f / across);
    layer.centerViewOn((low + high) * 0.5f);
}

// Only ship positions count, not hull sizes, so the margin has to leave room for the hulls. With
// no ships the view stays as it was.
void frameFleet(game::GameLayer& layer, float margin, int width, int height) {
    std::vector<Point> ships;
    for (const game::AIObject* ship : layer.playerShips) {
        ships.push_back(ship->getPosition());
    }
    frameBox(layer, ships, margin, width, height);
}

}  // namespace battle_fixture
