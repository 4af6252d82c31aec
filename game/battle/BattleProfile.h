#pragma once
// Where a battle tick spends its time, for the battle benchmark: when a
// profile is installed (battleProfile), the tick and the worker passes add
// the nanoseconds of each phase to it. Without one, each phase costs one
// test of a null pointer. Accumulators are atomics, so the threaded workers
// may add to them too.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace game {

enum class BattlePhase : int {
    Tick,            // the whole battle tick, worker passes included when inline
    ObjectPass,      // GameLayer::updateObjects
    ThinkBatch,      // GameLayer::runEnemyThinkBatch
    PhysicsSubSteps, // steering and integration, all sub-steps of a pass
    Outlines,        // collision outlines
    CollisionPass,
    PathPass,
    SpriteViews,     // the copies of the sprites before a hand-off
    WorldOutlines,   // the main thread's outlines through the sprites
    QueenPasses,     // the once-a-second swarm bookkeeping and guard points
    EffectPasses,    // the effects' update: explosions, stars, shadow and trail passes
    HudUpdate,       // the HUD's update, its canvases' passes included
    GlowPasses,      // the glow's passes
    Count
};

struct BattleProfile {
    std::array<std::atomic<int64_t>, static_cast<int>(BattlePhase::Count)> nanoseconds{};
    std::array<std::atomic<int64_t>, static_cast<int>(BattlePhase::Count)> runs{};

    void add(BattlePhase phase, int64_t ns) {
        nanoseconds[static_cast<std::size_t>(phase)].fetch_add(ns, std::memory_order_relaxed);
        runs[static_cast<std::size_t>(phase)].fetch_add(1, std::memory_order_relaxed);
    }
    int64_t total(BattlePhase phase) const {
        return nanoseconds[static_cast<std::size_t>(phase)].load(std::memory_order_relaxed);
    }
    int64_t count(BattlePhase phase) const { return runs[static_cast<std::size_t>(phase)].load(std::memory_order_relaxed); }
    void reset() {
        for (auto& value : nanoseconds) {
            value.store(0, std::memory_order_relaxed);
        }
        for (auto& value : runs) {
            value.store(0, std::memory_order_relaxed);
        }
    }
};

// Installed by the benchmark; null otherwise.
extern std::atomic<BattleProfile*> battleProfile;

// Adds the time from construction to destruction to the phase, when a
// profile is installed.
class ScopedBattlePhase {
public:
    explicit ScopedBattlePhase(BattlePhase phase)
        : phase_(phase), profile_(battleProfile.load(std::memory_order_relaxed)) {
        if (profile_ != nullptr) {
            start_ = std::chrono::steady_clock::now();
        }
    }
    ~ScopedBattlePhase() {
        if (profile_ != nullptr) {
            profile_->add(phase_, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now() - start_).count());
        }
    }
    ScopedBattlePhase(const ScopedBattlePhase&) = delete;
    ScopedBattlePhase& operator=(const ScopedBattlePhase&) = delete;

private:
    BattlePhase phase_;
    BattleProfile* profile_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace game
