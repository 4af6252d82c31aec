#pragma once
// A campaign played without a window: a galaxy generated from a seed into
// the player's files and loaded from them, as a new campaign starts, its
// turn flow bound as the map window would bind it (a new campaign's first
// queens included), and turns played on a fixed frame of menuClock with every
// map object updated each frame, as the map's frame does. The player ends
// turns and never moves; the queens follow their strategy, resource ships
// fly, systems run their turn rules and the fleet's builds count down.
// `snapshot` writes the state that matters (profile, queens, the systems
// something happened to, resource ships) as JSON: one seed gives one
// snapshot.
//
// The queens are made by the real generator; the caller sets up what it
// needs (balance values, enemy ranges, hull pieces) and chooses whether icons
// are drawn (headless: no icon renderer). While it lives the campaign is the
// game in play: it registers itself as the galaxy map host and is
// GameState's galaxy and profile; it numbers systems and queens from 1 as a
// fresh process does, and restores the process-wide values it changed when
// it goes. Main thread only.

#include <cstdint>
#include <memory>

#include <json/value.h>

#include "game/galaxy/GalaxyTurnFlow.h"

namespace game {

class GalaxyData;
class PlayerProfile;

class HeadlessCampaign {
public:
    // Generates the galaxy of `seed` for a player who has none yet and binds
    // the turn flow. `difficulty` is the campaign's difficulty ceiling.
    HeadlessCampaign(PlayerProfile& player, int radius, int seed, float difficulty = 1.0f);
    ~HeadlessCampaign();
    HeadlessCampaign(const HeadlessCampaign&) = delete;
    HeadlessCampaign& operator=(const HeadlessCampaign&) = delete;

    // False when the galaxy could not be played (no systems or no home).
    bool started() const { return flow_.isBound(); }
    // Ends a turn and plays frames until it is over; false when the turn was
    // refused (the turn cap, the game over) or did not end in a minute.
    bool playTurn();
    // Plays up to `count` turns; the number played.
    int playTurns(int count);

    Json::Value snapshot() const;

    GalaxyData& galaxy() { return *galaxy_; }
    GalaxyTurnFlow& flow() { return flow_; }

    // Seconds of one frame.
    float frame = 1.0f / 60.0f;

private:
    class Host;
    struct SavedState;

    PlayerProfile& player_;
    int radius_;
    int seed_;
    std::unique_ptr<SavedState> saved_;
    std::unique_ptr<GalaxyData> galaxy_;
    GalaxyTurnFlow flow_;
    std::unique_ptr<Host> host_;
};

}  // namespace game
