#pragma once
// A battle's worth of generated units for the sprite-sheet tests and the
// benchmark's twin: a player profile (in a game folder of its own) with a
// mothership and two destroyer designs standing in for the design records,
// part sprites of its catalogue on disk, and a star system of queens with
// their child strains, all handed to the texture bank through its services.
// Sizes are kept small: rendering runs on llvmpipe.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/graphics/TextureBankServices.h"

namespace game {
class EnemyStrain;
class PlayerProfile;
struct PartSpec;
class TechTree;
}  // namespace game

namespace graphics_test {

class SheetScenario {
public:
    // Writes the part sprites into `gameFolder`'s player folder, makes the
    // profile current and registers the services. `queens` queens, each with
    // `children` child strains.
    // `queenWidth` and `shipScale` size the hulls (small for tests, as in a
    // game for the benchmark).
    SheetScenario(const std::string& gameFolder, int queens, int children, int queenWidth = 420,
                  float shipScale = 1.0f);
    // Unregisters the services, clears the texture bank and drops the profile.
    ~SheetScenario();
    SheetScenario(const SheetScenario&) = delete;
    SheetScenario& operator=(const SheetScenario&) = delete;

    game::PlayerProfile& profile() { return *profile_; }
    const std::vector<game::QueenStrains>& queens() const { return queens_; }
    // Frame names every build must give: generated hulls and part sprites.
    std::vector<std::string> playerFrames() const;
    std::vector<std::string> enemyFrames() const;
    // The record the build handed each destroyer design, by fleet slot.
    std::map<int, game::UnitData*> designUnitData;
    // Part sprite names by catalogue id (a missing id is not in the catalogue).
    std::map<int32_t, std::vector<std::string>> partSprites;

private:
    struct Design {
        int marker = 0;
    };

    game::ShipHullFacts hull(int32_t unitType, int32_t textureKey, const std::string& idString, float width,
                             float height, std::vector<int32_t> partIds) const;

    std::unique_ptr<game::PlayerProfile> profile_;
    std::unique_ptr<game::TechTree> techTree_;
    std::vector<std::unique_ptr<game::PartSpec>> parts_;
    std::vector<std::unique_ptr<game::EnemyStrain>> strains_;
    std::vector<game::QueenStrains> queens_;
    Design designs_[3];
    std::map<const void*, game::ShipHullFacts> facts_;
};

}  // namespace graphics_test
