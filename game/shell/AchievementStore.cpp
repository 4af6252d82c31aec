/*
 * Keeps achievement flags and progress counters in two maps in memory and mirrors them in one JSON
 * file. init sets the path and calls requestCurrentStats, which fills the flag map with the known
 * names; until then flags can't be read or set. Setting a flag changes memory alone and needs
 * storeStats to reach the disk, whereas addToCounter writes at once. countToward joins both: it
 * counts, then unlocks at the target.
 */
#include "game/shell/AchievementStore.h"

#include <json/value.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/JsonIo.h"

namespace game {

using engine::logMessage;

namespace {
// Count and amount are both held to this size, so their sum is at most 2000000000 and still fits a
// 32-bit int.
constexpr int maxCount = 1000000000;
// A name added here becomes a valid flag and counter, and is looked for in the file on the next
// read.
const char* const achievementNames[] = {"ENGINEER", "BUILDER", "RESEARCHER", "CONQUEROR", "VETERAN"};

bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}
}  // namespace

AchievementStore& AchievementStore::instance() {
    static AchievementStore store;
    return store;
}

bool AchievementStore::isKnownAchievement(const std::string& name) {
    for (const char* known : achievementNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

bool AchievementStore::init(const std::string& path) {
    path_ = path.empty() ? engine::resolveGamePath("/PLAYERS/ACHIEVEMENTS.json") : path;
    // Set before the read, because requestCurrentStats returns early while the store is
    // unavailable.
    available_ = true;
    return requestCurrentStats();
}

bool AchievementStore::requestCurrentStats() {
    // Memory is reset first, so a missing or damaged file leaves all flags false and no counters.
    achieved_.clear();
    counters_.clear();
    for (const char* name : achievementNames) {
        achieved_[name] = false;
    }
    if (!available_ || !fileExists(path_)) {
        return available_;
    }
    Json::Value root;
    if (!readJsonFile(path_, root) || !root.isObject()) {
        // Keep the damaged file for inspection; the next store writes a fresh one.
        const std::string aside = path_ + ".corrupt";
        std::rename(path_.c_str(), aside.c_str());
        logMessage("ACHIEVEMENT FILE IS CORRUPT, KEPT AS %s", aside.c_str());
        return true;
    }
    const Json::Value& achievements = jsonObject(root, "achievements");
    for (auto& [name, value] : achieved_) {
        value = jsonBool(achievements, name.c_str(), false);
    }
    const Json::Value& counters = jsonObject(root, "counters");
    for (const auto& [name, value] : achieved_) {
        // A count is held far below the integer limit, so that it can grow.
        const int count = std::min(jsonInt(counters, name.c_str(), 0), maxCount);
        if (count > 0) {
            counters_[name] = count;
        }
    }
    return true;
}

bool AchievementStore::resetAllStats() {
    if (!available_) {
        return false;
    }
    for (auto& entry : achieved_) {
        entry.second = false;
    }
    counters_.clear();
    return storeStats();
}

bool AchievementStore::getAchievement(const std::string& name, bool& achieved) const {
    auto it = achieved_.find(name);
    if (!available_ || it == achieved_.end()) {
        logMessage("UNKNOWN ACHIEVEMENT: %s", name.c_str());
        return false;
    }
    achieved = it->second;
    return true;
}

bool AchievementStore::setAchievement(const std::string& name) {
    auto it = achieved_.find(name);
    if (!available_ || it == achieved_.end()) {
        logMessage("UNKNOWN ACHIEVEMENT: %s", name.c_str());
        return false;
    }
    it->second = true;
    return true;
}

bool AchievementStore::storeStats() {
    if (!available_) {
        return false;
    }
    // The file is rewritten whole from the maps, so entries under other names are lost at this
    // point.
    Json::Value root;
    for (const auto& [name, value] : achieved_) {
        root["achievements"][name] = value;
    }
    for (const auto& [name, count] : counters_) {
        root["counters"][name] = count;
    }
    return writeJsonFile(path_, root);
}

int AchievementStore::counter(const std::string& name) const {
    auto it = counters_.find(name);
    return it != counters_.end() ? it->second : 0;
}

int AchievementStore::addToCounter(const std::string& name, int amount) {
    if (!isKnownAchievement(name)) {
        logMessage("UNKNOWN ACHIEVEMENT COUNTER: %s", name.c_str());
        return 0;
    }
    int& count = counters_[name];
    // Counts stay between 0 and maxCount: 5 with an amount of -8 becomes 0.
    count = std::clamp(count + std::clamp(amount, -maxCount, maxCount), 0, maxCount);
    // A failed write is only logged; the new count stays in memory and goes out with the next
    // store.
    if (available_ && !storeStats()) {
        logMessage("ACHIEVEMENT COUNTER %s COULD NOT BE STORED", name.c_str());
    }
    return count;
}

int AchievementStore::countToward(const std::string& name, int target, bool serviceRunning) {
    const int count = addToCounter(name);
    // Tests for at least the target, not equality. If the service is down at 10 of 10, the call
    // that makes it 11 can still unlock.
    if (count < target || !serviceRunning) {
        return count;
    }
    bool achieved = false;
    const bool read = getAchievement(name, achieved);
    logMessage("%s STATE: %d  pbAchieved: %d", name.c_str(), read ? 1 : 0, achieved ? 1 : 0);
    // The flag prevents a second unlock and write once it is set.
    if (!achieved) {
        setAchievement(name);
        logMessage("%s ACHIEVEMENT UNLCOKED", name.c_str());
        storeStats();
    }
    return count;
}

}  // namespace game
