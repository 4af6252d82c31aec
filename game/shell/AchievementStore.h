#pragma once
// Achievements and statistics kept in a local file in place of an online store:
// "PLAYERS/ACHIEVEMENTS.json" in the game folder. The game asks it the same
// four things it would ask an online service: start it, read an achievement,
// set one and store. Unknown names are refused with a log line.
//
// It also keeps the progress counters towards the achievements ("ENGINEER"
// designs saved, "RESEARCHER" parts researched, ...), by the achievement's
// name, so a count survives a restart. A counter is written at once when it
// grows; while the store is unavailable it only counts in memory.

#include <map>
#include <string>

namespace game {

class AchievementStore {
public:
    static AchievementStore& instance();

    // The names the game reports.
    static bool isKnownAchievement(const std::string& name);

    // Points the store at its file (empty: the default under the game folder)
    // and reads it. True when the store is usable; a missing file is an empty
    // store, a corrupt one is logged, kept aside as ".corrupt" and replaced on
    // the next store.
    bool init(const std::string& path = "");
    bool isAvailable() const { return available_; }
    // Re-reads the file (the start-up's "request current stats").
    bool requestCurrentStats();
    // Wipes every achievement (and statistic); only developer builds call it.
    bool resetAllStats();

    // False when the name is unknown or the store is not available.
    bool getAchievement(const std::string& name, bool& achieved) const;
    bool setAchievement(const std::string& name);
    bool storeStats();

    // The progress counter of an achievement (0 when never counted).
    int counter(const std::string& name) const;
    // Adds to the counter and stores it; returns the new count. Unknown names
    // are refused (logged, 0).
    int addToCounter(const std::string& name, int amount = 1);

    // One more step toward an achievement: the counter grows and, once it
    // reaches `target` while the achievements service runs, the achievement
    // is read and, when not yet set, set and stored ("<NAME> STATE: ...",
    // "<NAME> ACHIEVEMENT UNLCOKED"). Returns the new count.
    int countToward(const std::string& name, int target, bool serviceRunning);

    const std::string& path() const { return path_; }

private:
    AchievementStore() = default;

    std::string path_;
    bool available_ = false;
    std::map<std::string, bool> achieved_;
    std::map<std::string, int> counters_;
};

// True in builds made with TESSARY_DEVELOPER_BUILD; player builds never wipe stats.
constexpr bool isDeveloperBuild() {
#ifdef TESSARY_DEVELOPER_BUILD
    return true;
#else
    return false;
#endif
}

}  // namespace game
