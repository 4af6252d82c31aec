#pragma once
// A queen fleet of the galaxy: one generated queen ship with the strains of
// its escort ships. This record holds what the queen generator fills (score,
// type, health, galaxy attack, the queen strain, the child strains, the icon
// file name) and what the shell and the battle read of it; it sits on the
// galaxy map as a GalaxyObject of type 5. Movement, targets and drawing join
// it with the turn rules.
//
// Ownership: the queen owns its queen strain and its child strains (the queen
// strain's `childStrains` list only points at the latter) and one reference
// to its icon sprite, which releaseIcon gives back; the destructor does not
// release the icon (the galaxy releases all icons at once). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/galaxy/GalaxyObject.h"

namespace engine {
class Sprite;
}

namespace game {

class EnemyStrain;
class StarSystemData;

// The picture shown for a queen whose own icon cannot be loaded.
inline constexpr const char* queenSymbolPicture = "queen_symbol.png";

class GalaxyQueen : public GalaxyObject {
public:
    // Takes the next id of the process-wide queen counter (and the next
    // galaxy-object id).
    GalaxyQueen();
    ~GalaxyQueen() override;
    GalaxyQueen(const GalaxyQueen&) = delete;
    GalaxyQueen& operator=(const GalaxyQueen&) = delete;

    // Loads the icon once: the file `spriteName` in the loaded player's
    // QUEEN_ICONS folder, or queenSymbolPicture when that name is not a plain
    // file name or the picture does not load. The sprite is anchored at its
    // centre and retained. False when not even the symbol could be loaded (or
    // no sprite loader is registered: headless runs load no pictures).
    bool loadIcon();
    // Gives back the icon's reference.
    void releaseIcon();

    // The battle side marks a queen destroyed in battle with a death time of exactly 0.
    bool destroyedInBattle() const { return deathTime == 0.0f; }

    // The next id the counter gives, and setting it (the queens file raises
    // it past every loaded id).
    static int32_t peekQueenCounter();
    static void setQueenCounter(int32_t next);

    int32_t queenId = 0;
    // 5 to 8 for a generated queen; 0 for a queen without a type.
    int32_t queenType = 1;
    // The score (1 to 100) the queen was generated from; -1 before.
    float queenScore = -1.0f;
    int32_t fleetSize = -1;
    int32_t fleetFuel = -1;
    // The player's count of created queens when this one was made.
    int32_t queenNumber = -1;
    int32_t missionType = 4;
    // "is_mission_target": the queen is the target of the player's mission.
    bool isMissionTarget = false;
    // The system the queen sits in; none while moving. Not owned.
    StarSystemData* currentSystem = nullptr;
    // "queen_health": the queen strain's health once generated.
    float health = 1.0f;
    // "galaxy_attack": the damage the queen does to a system on the galaxy map.
    float galaxyAttack = 0.0f;
    // -1 while alive; the game-clock time the queen started to die; 0 for a
    // queen destroyed in battle whose death is still to be shown.
    float deathTime = -1.0f;
    std::unique_ptr<EnemyStrain> queenStrain;
    // In generation order.
    std::vector<std::unique_ptr<EnemyStrain>> childStrains;
    // "sprite_name": the icon's file name in the player's QUEEN_ICONS folder;
    // "-" while the queen has none.
    std::string spriteName = "-";
    // Loaded by loadIcon; null until then.
    engine::Sprite* icon = nullptr;
};

// How icon pictures become sprites: a full path (or a picture name on the
// search path) in, an autoreleased sprite or null out. Registered at start-up
// with the graphics; without one no icon is loaded.
using QueenIconSpriteLoader = std::function<engine::Sprite*(const std::string& path)>;
void setQueenIconSpriteLoader(QueenIconSpriteLoader loader);

// The loaded player's QUEEN_ICONS folder, or "" when no profile is loaded or
// its name is refused (it must never reach a path).
std::string queenIconFolder();

}  // namespace game
