/*
 * Loads the enemy hull pieces from a JSON document into one fixed array of shape sets and shares a
 * single library across the process. The first request for the shared library resolves the path
 * and constructs it, and the constructor does the reading. Whether the heavy enemy's tops are
 * filled serves as the sign that loading has already happened.
 */
#include "game/graphics/EnemyShapeLibrary.h"

#include <json/value.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/JsonIo.h"

namespace game {

using engine::logMessage;

namespace {

// Members by hull kind (rows) and piece (tops, bottoms, wings).
constexpr const char* memberNames[EnemyShapeLibrary::HullKindCount][EnemyShapeLibrary::PieceCount] = {
    {"queen_tops_attack", "queen_bottoms_attack", "queen_wings_attack"},
    {"queen_tops_attack", "queen_bottoms_attack", "queen_wings_attack"},
    {"enemy_hull_tops_light", "enemy_hull_bottoms_light", "enemy_wings_light"},
    {"enemy_hull_tops_heavy", "enemy_hull_bottoms_heavy", "enemy_wings_heavy"},
    {"enemy_hull_tops_supply", "enemy_hull_bottoms_supply", "enemy_wings_supply"},
};

std::unique_ptr<EnemyShapeLibrary>& sharedLibrary() {
    static std::unique_ptr<EnemyShapeLibrary> library;
    return library;
}

}  // namespace

EnemyShapeLibrary::EnemyShapeLibrary(const std::string& path) { load(path); }

const char* EnemyShapeLibrary::memberName(HullKind kind, Piece piece) {
    return memberNames[static_cast<std::size_t>(kind)][static_cast<std::size_t>(piece)];
}

int EnemyShapeLibrary::load(const std::string& path) {
    // Refers to the array element itself, which the loop below assigns in place, so the final
    // return sees the newly loaded count.
    const ShapeSet& heavyTops = set(HeavyEnemy, Tops);
    if (!heavyTops.empty()) {
        return static_cast<int>(heavyTops.size());
    }
    const std::string text = readBalanceText(path);
    logMessage("INIT ENEMY SHAPES FORM: %s", path.c_str());
    Json::Value root;
    if (!parseJson(text, root) || !root.isObject()) {
        logMessage("ERROR IN PARSING ENEMY SHIP SHAPES");
        return 0;
    }
    logMessage("VALID ENEMY SHAPES JSON");
    for (int kind = 0; kind < HullKindCount; ++kind) {
        for (int piece = 0; piece < PieceCount; ++piece) {
            const char* member = memberNames[kind][piece];
            // The index must match the one in set(): heavy bottoms are 3 * 3 + 1 = 10. The two
            // queen rows name the same members, so those are read twice into separate sets.
            sets_[static_cast<std::size_t>(kind * PieceCount + piece)] = readShapeList(root[member], member);
        }
    }
    return static_cast<int>(heavyTops.size());
}

void ensureEnemyShapeLibrary() {
    std::unique_ptr<EnemyShapeLibrary>& library = sharedLibrary();
    // Tests for the object, not for its contents. After a failed read the library exists with
    // empty sets, and later calls return it without reading again.
    if (library == nullptr) {
        library = std::make_unique<EnemyShapeLibrary>(engine::resolveGamePath(enemyShapesFile));
    }
}

const EnemyShapeLibrary& enemyShapeLibrary() {
    ensureEnemyShapeLibrary();
    return *sharedLibrary();
}

}  // namespace game
