// The units' files: the three shape files and an enemy strain as QUEENS.json
// stores it.

#include <json/value.h>

#include <optional>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "game/battle/EnemyStrain.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/graphics/UnitShape.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/JsonIo.h"

namespace fuzz {

namespace {
bool parse(const uint8_t* data, std::size_t size, Json::Value& root) {
    return game::parseJson(std::string(reinterpret_cast<const char*>(data), size), root);
}
}  // namespace

int shapeFile(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("shape_file");
    // The bytes as each of the three shape files, checked as the data check
    // checks them.
    const std::string path = writeScratchFile("shapes.json", data, size);
    const game::PartShapeLibrary parts(path);
    for (int set = 0; set < game::PartShapeLibrary::SetCount; ++set) {
        for (const game::ShapePolygon& polygon : parts.set(static_cast<game::PartShapeLibrary::SetIndex>(set))) {
            game::shapePolygonProblem(polygon);
        }
    }
    const game::EnemyShapeLibrary enemies(path);
    for (int kind = 0; kind < game::EnemyShapeLibrary::HullKindCount; ++kind) {
        for (int piece = 0; piece < game::EnemyShapeLibrary::PieceCount; ++piece) {
            const auto& set = enemies.set(static_cast<game::EnemyShapeLibrary::HullKind>(kind),
                                          static_cast<game::EnemyShapeLibrary::Piece>(piece));
            for (const game::ShapePolygon& polygon : set) {
                game::shapePolygonProblem(polygon);
            }
        }
    }
    Json::Value root;
    if (parse(data, size, root)) {
        for (const char* unit : {"UNIT_FRIENDLY_BULLET", "UNIT_ENEMY_BULLET", "UNIT_MISSILE_FRIENDLY"}) {
            const game::UnitShape shape = game::readUnitShape(root, unit);
            game::shapePolygonProblem(shape.symmetric ? game::mirrorAndFlip(shape.points, -1.0f) : shape.points);
        }
    }
    return 0;
}

int enemyStrain(const uint8_t* data, std::size_t size) {
    prepare();
    // The bytes as one strain of QUEENS.json; a stand-in catalogue knows
    // part ids 0 and 1, as a player's catalogue does.
    static const bool lookupSet = [] {
        game::setStrainPartLookup([](int32_t partId) -> std::optional<game::StrainPartSpec> {
            if (partId == 0 || partId == 1) {
                return game::StrainPartSpec{13, 1, 250.0f};
            }
            return std::nullopt;
        });
        return true;
    }();
    (void)lookupSet;
    Json::Value root;
    if (!parse(data, size, root) || !root.isObject()) {
        return 0;
    }
    game::EnemyStrain strain;
    strain.readJson(root);
    // What the game writes, it reads back the same.
    Json::Value written(Json::objectValue);
    strain.writeJson(written);
    game::EnemyStrain again;
    again.readJson(written);
    if (again.outline.size() != strain.outline.size() || again.doorPoints.size() != strain.doorPoints.size() ||
        again.turretPlacements.size() != strain.turretPlacements.size() ||
        again.designParts.size() != strain.designParts.size()) {
        std::abort();
    }
    return 0;
}

}  // namespace fuzz
