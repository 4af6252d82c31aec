#pragma once
// The loading screens between the menus and a battle.
//
// GameToGalaxyTransitionScene serves three journeys and makes its one switch
// 3 s after it starts: into a battle (transitionToBattle: the battle scene
// replaces it at once, and with battleFollowsTheFade as soon as the fade
// bringing the transition in is over), back from a battle to the galaxy (the image caches
// are cleared and a menu scene without its title windows fades in at the
// galaxy loading window, 5), or into a save slot waiting to be loaded
// (transitionLoadsSaveSlot: the slot's files are copied over the profile's,
// all or nothing, then on as back from a battle). A restore the save slots
// refuse is reported and leaves the profile as it was.
//
// RestartScene is the loading screen of a battle restart: 2 s of wall clock
// after its creation (time the program spends paused by the system counts)
// it starts a new battle scene.
//
// The battle loading window (GameLoadingWindow) sets the flags and fades
// into the transition scene; the battle and the score screen fade into them
// through battleServices(). Main thread only.

#include <cstdint>
#include <functional>

#include "engine/scene/Scene.h"

namespace game {

// The next transition scene starts the battle.
extern bool transitionToBattle;
// The next transition scene applies GameState's pending save slot.
extern bool transitionLoadsSaveSlot;
// Into a battle the transition's loading screen is not held: the battle scene
// shows the same screen while it builds its sprite sheets, so it starts as
// soon as the fade into the transition is over (about 2 s sooner). false
// brings back the 3 s hold.
inline bool battleFollowsTheFade = true;

class GameToGalaxyTransitionScene : public engine::Scene {
public:
    static constexpr float switchSeconds = 3.0f;
    static constexpr float galaxyFadeSeconds = 0.5f;

    // Autoreleased; null when init fails.
    static GameToGalaxyTransitionScene* create();
    bool init() override;
    // The scheduled 1/120 s tick.
    void tick(float dt);
    // The fade bringing the scene in is over (or there was none).
    void onEnterFinished() override;

    float elapsed = 0.0f;
    bool entered = false;
    bool done = false;

private:
    void loadSaveSlot();
    void returnToGalaxy();
    void startBattle();
};

class RestartScene : public engine::Scene {
public:
    static constexpr uint32_t waitMilliseconds = 2000;

    static RestartScene* create();
    bool init() override;
    // Checks the wall clock every frame once the scene has fully entered.
    void draw() override;
    // The fade that brings the scene in is over (or there was none): a
    // battle started before would be replaced by this scene again when the
    // fade ends, and a slow machine can spend the two seconds inside it.
    void onEnterFinished() override;

    uint32_t createdAt = 0;
    bool entered = false;
    bool done = false;

    // The wall clock in milliseconds (engine::tickCount); tests set their own.
    static void setClock(std::function<uint32_t()> clock);
};

// Replaces the running scene, through a 0.5 s fade, with a new menu scene at
// the galaxy loading window (5) without the title windows and with the
// shockwave post-process; returns that scene, or null (logged) when it
// cannot be made.
engine::Scene* fadeToGalaxyMenu();

// What the transition and restart scenes start as the battle: the battle
// scene (GameScene::create) unless a test names another; empty: the default.
void setBattleSceneMaker(std::function<engine::Scene*()> maker);

}  // namespace game
