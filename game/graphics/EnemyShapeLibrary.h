#pragma once
// The hand-drawn pieces queen and enemy hulls are assembled from: hull tops,
// hull bottoms and wings, three sets for each of five hull kinds (the two
// queen kinds share their members). Read at most once with success per
// process from "//enemy_shapes.shp" in the game folder. A missing or invalid
// file leaves every set empty (logged), and the hull builders then refuse to
// generate, naming the empty set. Main thread only.

#include <array>
#include <string>

#include "game/catalogue/ShapeList.h"

namespace game {

// The enemy shape document, as a game path.
inline constexpr const char* enemyShapesFile = "//enemy_shapes.shp";

class EnemyShapeLibrary {
public:
    enum HullKind { FirstQueen = 0, SecondQueen, LightEnemy, HeavyEnemy, SupplyEnemy, HullKindCount };
    enum Piece { Tops = 0, Bottoms, Wings, PieceCount };

    // Empty sets, then load(path).
    explicit EnemyShapeLibrary(const std::string& path);
    EnemyShapeLibrary(const EnemyShapeLibrary&) = delete;
    EnemyShapeLibrary& operator=(const EnemyShapeLibrary&) = delete;

    // Reads the document unless the heavy enemy's hull tops are already
    // filled; returns the count of that set.
    int load(const std::string& path);

    const ShapeSet& set(HullKind kind, Piece piece) const {
        return sets_[static_cast<std::size_t>(kind) * PieceCount + static_cast<std::size_t>(piece)];
    }
    // The document member a set is read from ("enemy_hull_tops_light", ...).
    static const char* memberName(HullKind kind, Piece piece);

private:
    std::array<ShapeSet, static_cast<std::size_t>(HullKindCount) * PieceCount> sets_;
};

// Creates the process-wide library from the game folder on the first call.
void ensureEnemyShapeLibrary();
// The process-wide library (created when needed).
const EnemyShapeLibrary& enemyShapeLibrary();

}  // namespace game
