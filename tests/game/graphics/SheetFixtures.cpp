/*
 * Builds a small game world for sprite sheet tests: a player with a part catalogue and pictures on
 * disk, a fleet of three designs, and a star system of queens with their children. The constructor
 * publishes it through the global game state and through callbacks of the texture bank, which then
 * asks this object for designs and queens. Those globals hold plain pointers into the scenario, so
 * it must stay alive and in place while they are used, and the destructor detaches them again. The
 * two frame lists name the pictures that belong to the player and to the enemy.
 */
#include "SheetFixtures.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/render/Image.h"
#include "game/battle/EnemyStrain.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/graphics/HullOutlines.h"
#include "game/graphics/MountPoints.h"
#include "game/graphics/StrainPictures.h"
#include "game/graphics/TextureBank.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace graphics_test {

namespace {

// Used for the profile and again in the picture paths, so both lead to the same player folder.
constexpr const char* playerName = "Sheet Tester";

// A part picture as the part sprite generator leaves them: a shape on a
// transparent canvas 50 larger than the part, in the part's grey.
void writePartPicture(const std::string& path, int size, int kind) {
    const int side = size + 50;
    // Four bytes per pixel, all zero, so whatever the shape does not cover stays transparent.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(side * side) * 4, 0);
    const float c = static_cast<float>(side) / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) - c;
            const float dy = static_cast<float>(y) - c;
            // Even kinds are discs and odd kinds squares, both as wide as the part. Size 64 gives
            // a canvas of 114, a centre at 57 and a disc of radius 32.
            const bool inside = kind % 2 == 0 ? std::hypot(dx, dy) < static_cast<float>(size) / 2.0f
                                              : std::max(std::fabs(dx), std::fabs(dy)) < static_cast<float>(size) / 2.0f;
            if (inside) {
                uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * side + x) * 4;
                // The red value tells the layers apart: kinds 0 to 3 give 120 to 210. From kind 5
                // on it would no longer fit a byte.
                p[0] = static_cast<uint8_t>(120 + 30 * kind);
                p[1] = 160;
                p[2] = 200;
                p[3] = 255;
            }
        }
    }
    // The image is reference counted, so it is given back with release and not deleted. If the
    // pixels are not accepted, no file is written.
    auto* image = new engine::Image();
    if (image->initWithRawData(pixels.data(), static_cast<uint32_t>(side), static_cast<uint32_t>(side))) {
        image->writeToFile(path);
    }
    image->release();
}

// An ellipse of 24 points, 15 degrees apart, that fills the box from (0, 0) to (width, height). It
// starts at the middle of the right side.
std::vector<engine::Point> roundedHull(float width, float height) {
    std::vector<engine::Point> outline;
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 24.0f;
        outline.emplace_back(width / 2.0f + width / 2.0f * std::cos(a), height / 2.0f + height / 2.0f * std::sin(a));
    }
    return outline;
}

}  // namespace

SheetScenario::SheetScenario(const std::string& gameFolder, int queens, int children, int queenWidth,
                             float shipScale) {
    game::GameState& state = game::GameState::instance();
    state.fillUnitTypeNames();
    state.searchPath = gameFolder;
    profile_ = std::make_unique<game::PlayerProfile>(playerName, game::ColorSchemeTable::build()[1]);
    // The state only borrows the profile; the scenario owns it and clears this pointer in its
    // destructor.
    state.profile = profile_.get();

    // The catalogue: eight parts of four pictures each; part 0 and 1 are the
    // enemy turrets.
    const std::string folder = profile_->profileFolder() + "/PART_SPRITES";
    // Has to come before the first picture is written. A folder left by an earlier scenario is no
    // error.
    std::filesystem::create_directories(folder);
    const int sizes[] = {64, 128, 200, 256};
    techTree_ = std::make_unique<game::TechTree>(*profile_);
    profile_->techTree = techTree_.get();
    for (int32_t part = 0; part < 8; ++part) {
        auto spec = std::make_unique<game::PartSpec>();
        spec->part_num = part;
        std::vector<std::string>& names = partSprites[part];
        for (int layer = 0; layer < 4; ++layer) {
            char name[96];
            std::snprintf(name, sizeof name, "PLAYERS//%s//PART_SPRITES//part_%d_%d.png", playerName, part, layer);
            // Sizes rotate with part and layer, so a part's four pictures all differ: part 1,
            // layer 2 takes 256 / 2 = 128 and a canvas of 178. The layer also serves as the kind
            // of shape.
            writePartPicture(engine::resolveGamePath(std::string("/") + name), sizes[(part + layer) % 4] / 2, layer);
            // The same string, doubled slashes included, goes into the list and the part, so names
            // can be compared as text. The leading slash is added only to find the file.
            names.push_back(name);
            spec->part_sprite[static_cast<std::size_t>(layer)] = name;
        }
        // A part with fewer pictures leaves the rest empty.
        techTree_->insertPart(spec.get(), part);
        // The tree received a plain pointer just before. Moving the owner into the list leaves the
        // part at its address, so that pointer stays good.
        parts_.push_back(std::move(spec));
    }

    // The fleet: the mothership and destroyers in slots 0 and 2 (slot 1 open, no design).
    facts_[&designs_[0]] = hull(game::UNIT_MOTHER_SHIP, game::motherShipObjectId, "MOTHERSHIP", 360.0f * shipScale,
                                 220.0f * shipScale, {2, 3, 4});
    facts_[&designs_[1]] = hull(game::UNIT_FRIGATE_SHIP, game::destroyerObjectIdBase + 0, "A0DESTROYER", 200.0f * shipScale,
                                 120.0f * shipScale, {5, 6});
    // Part 99 is not in the catalogue, which ends at 7, so this ship refers to a part without
    // pictures.
    facts_[&designs_[2]] = hull(game::UNIT_FRIGATE_SHIP, game::destroyerObjectIdBase + 2, "B2DESTROYER", 220.0f * shipScale,
                                 130.0f * shipScale, {5, 7, 99});
    // The fleet gets addresses only. The callbacks below use a design's address as a key and read
    // none of its fields, so the elements of designs_ must not move.
    auto asDesign = [](Design& d) { return reinterpret_cast<game::ShipDesign*>(&d); };
    profile_->fleetShips[game::motherShipSlot] = asDesign(designs_[0]);
    profile_->fleetShips[game::destroyerObjectIdBase + 0] = asDesign(designs_[1]);
    profile_->fleetShips[game::destroyerObjectIdBase + 2] = asDesign(designs_[2]);
    for (int32_t slot : {0, 1, 2}) {
        profile_->fleetSlots[slot].open = true;
        profile_->fleetSlots[slot].slotNumber = slot;
    }
    profile_->fleetSlots[game::motherShipSlot].slotNumber = game::motherShipSlot;

    // The star system: queens of hulls generated from the enemy shapes.
    engine::RandomGenerator random(2024);
    // All hulls draw on one generator in turn, so changing the number of queens or children also
    // changes the hulls that follow.
    for (int q = 0; q < queens; ++q) {
        auto queen = std::make_unique<game::EnemyStrain>();
        queen->unitType = game::UNIT_ENEMY_QUEEN;
        queen->enemyClass = 5 + q % 4;
        // Steps of 100 leave room for the children, who count up from the queen's number: queen 1
        // has 9100 and her third child 9103. With 99 or more children the numbers would run into
        // the next queen's.
        queen->textureId = 9000 + 100 * q;
        queen->textureFileName = "QUEEN_TEXTURE_" + std::to_string(queen->textureId) + ".png";
        queen->color = engine::RgbColor{120, 36, 18};
        queen->childStrainCount = children;
        queen->turretCount = 2;
        queen->outline = game::queenHullOutline(queenWidth, *queen, random);
        // Fewer than three points enclose no area, so an ellipse takes over. This comes before the
        // reactor, engine, door and turret positions, which are worked out from the final outline.
        if (queen->outline.size() < 3) {
            queen->outline = roundedHull(static_cast<float>(queenWidth), static_cast<float>(queenWidth) * 0.9f);
        }
        queen->reactorPositions = game::reactorPoints(queen->outline);
        queen->enginePositions = game::enginePoints(queen->outline);
        queen->doorPoints = game::doorPoints(queen->outline, *queen);
        game::placeTurrets(*queen);
        // The set holds plain pointers; strains_ takes ownership further down, which does not move
        // the strains themselves.
        game::QueenStrains set{queen.get(), {}};
        for (int c = 0; c < children; ++c) {
            auto child = std::make_unique<game::EnemyStrain>();
            child->unitType = game::UNIT_ENEMY_RECON_SHIP;
            child->enemyClass = c % 3;
            child->textureId = queen->textureId + 1 + c;
            child->textureFileName = "ENEMY_TEXTURE_" + std::to_string(child->textureId) + ".png";
            child->color = engine::RgbColor{static_cast<uint8_t>(150 + 30 * c), 60, 20};
            child->lineWidth = 5;
            child->turretCount = 1;
            // Children share the doors in turn, so with three doors the fourth child uses the
            // first again. The empty case is split off because a remainder by zero is undefined.
            child->spawnPoint = queen->doorPoints.empty()
                                    ? engine::Point(100.0f, 100.0f)
                                    : queen->doorPoints[static_cast<std::size_t>(c) % queen->doorPoints.size()];
            child->outline = game::strainHullOutline(90 + 30 * c, *child, random);
            if (child->outline.size() < 3) {
                child->outline = roundedHull(90.0f, 60.0f);
            }
            child->enginePositions = game::enginePoints(child->outline);
            game::placeTurrets(*child);
            set.children.push_back(child.get());
            strains_.push_back(std::move(child));
        }
        queens_.push_back(set);
        strains_.push_back(std::move(queen));
    }

    // The callbacks capture this object, so they are valid only until the destructor replaces
    // them.
    game::TextureBankServices& services = game::textureBankServices();
    services.describeDesign = [this](const game::ShipDesign& design) {
        // Throws for a design that was not registered above, so a stray pointer shows up at once.
        return facts_.at(static_cast<const void*>(&design));
    };
    services.setDesignUnitData = [this](game::ShipDesign& design, game::UnitData* record) {
        // Looks up the slot by the design's address and files the record under the slot's distance
        // from the first destroyer: the ship at base + 2 lands under 2. An unknown design stores
        // nothing.
        for (const auto& [slot, held] : profile_->fleetShips) {
            if (held == &design) {
                designUnitData[slot - game::destroyerObjectIdBase] = record;
            }
        }
    };
    services.currentSystemQueens = [this] { return queens_; };
}

SheetScenario::~SheetScenario() {
    // The callbacks go first, since they refer to this object. The bank's data and the borrowed
    // pointers follow while the objects behind them still exist.
    game::textureBankServices() = game::TextureBankServices{};
    game::TextureBank& bank = game::TextureBank::instance();
    bank.clearUnitData();
    bank.releaseSheetBatches();
    // The next scenario's build draws its hulls afresh.
    game::StrainPictures::instance().clear();
    profile_->fleetShips.clear();
    // Cleared before the tree is destroyed, so the profile never points at a dead one.
    profile_->techTree = nullptr;
    techTree_.reset();
    game::GameState& state = game::GameState::instance();
    state.profile = nullptr;
    state.searchPath.clear();
    // The constructor leaves this flag alone; setting it here keeps a test that turned it off from
    // affecting the next.
    state.createBatchSprites = true;
}

game::ShipHullFacts SheetScenario::hull(int32_t unitType, int32_t textureKey, const std::string& idString,
                                        float width, float height, std::vector<int32_t> partIds) const {
    game::ShipHullFacts ship;
    ship.outline = roundedHull(width, height);
    ship.unitType = unitType;
    ship.textureKey = textureKey;
    ship.idString = idString;
    ship.drawing.shipClass = unitType;
    // Parts sit in a row from 30% of the width in steps of 20%. At width 360 that is 108, 180 and
    // 252, or 158, 230 and 302 once the margin of 50 is added.
    float x = width * 0.3f;
    for (const int32_t id : partIds) {
        game::ShipDrawingPart part;
        // Even ids become turrets and odd ones reactors, so a list of ids also fixes the mix of
        // part types.
        part.unitType = id % 2 == 0 ? game::UNIT_SHIP_PART_TURRET_BASIC : game::UNIT_SHIP_PART_REACTOR;
        part.partId = id;
        part.position = engine::Point(x + 50.0f, height / 2.0f + 50.0f);
        part.footprint = engine::Size(64.0f, 64.0f);
        part.sizeCode = 3;
        // Runs from the hull's middle to the part, both in canvas coordinates with the margin
        // included.
        part.powerLine = {engine::Point(width / 2.0f + 50.0f, height / 2.0f + 50.0f), part.position};
        ship.drawing.parts.push_back(part);
        x += width * 0.2f;
    }
    return ship;
}

std::vector<std::string> SheetScenario::playerFrames() const {
    std::vector<std::string> frames = {"mother_ship_1.png", "A0DESTROYER.png", "B2DESTROYER.png"};
    // The catalogue parts mounted by the three ships, each once although two ships carry part 5.
    // Parts 0 and 1 are on no ship, and 99 has no pictures and would make at() throw. Three hulls
    // and six parts of four pictures give 27 names.
    for (const int32_t id : {2, 3, 4, 5, 6, 7}) {
        for (const std::string& name : partSprites.at(id)) {
            frames.push_back(name);
        }
    }
    return frames;
}

std::vector<std::string> SheetScenario::enemyFrames() const {
    std::vector<std::string> frames;
    // Each queen is followed by her own children, which gives queens x (1 + children) names in the
    // order of construction.
    for (const game::QueenStrains& queen : queens_) {
        frames.push_back(queen.queen->textureFileName);
        for (const game::EnemyStrain* child : queen.children) {
            frames.push_back(child->textureFileName);
        }
    }
    return frames;
}

}  // namespace graphics_test
