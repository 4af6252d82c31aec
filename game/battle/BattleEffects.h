#pragma once
// What the battle asks of its effect layers (shadows, star field, engine
// trails, planet glow and outlines, ship outlines, the glow layer). The
// battle scene gets them from battleServices().createEffects and adds each
// node effectNode gives to the scene at its place; the tick runs the passes
// at fixed points of its order. Every operation has an empty default, and a
// battle without effects simply has none. Main thread only.
//
// Lifetime: the battle layer owns the effects and deletes them when the
// battle is released, which happens while the scene drops its children; an
// effects object keeps a reference to every node it still uses then.

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace game {

// The effect nodes in the order the scene adds them; the z of each is fixed
// by the scene (star field -5, shadows 2, ship outlines 4, trails and planet
// glow 5 around the battle layer, glow 6, planet outlines 8).
enum class EffectNode { Shadows, StarField, Trails, PlanetGlow, Glow, ShipOutlines, PlanetOutlines };

class BattleEffects {
public:
    virtual ~BattleEffects() = default;

    // The node of a kind, not yet added anywhere, or null when there is none
    // (trails with trail quality 0, for instance). Autoreleased or held by
    // the effects; the scene retains what it adds.
    virtual engine::Node* effectNode(EffectNode which);

    // The battle's first full tick, before its set-up: the sprite sheets
    // exist by now (the explosions are made here).
    virtual void onFirstTick();
    // Every tick while the battle is not stopped:
    // shadows cleared, explosions, the star field, the shadow frame, the
    // trails (when the trail quality is above 0), the planet glow uniforms.
    virtual void updateEffects(float dt);
    // Fleet positioning begins: the star field lays out its stars.
    virtual void initStars();
    // Every tick after the physics wait.
    virtual void drawPlanetOutlines();
    // The star's light for the shadows, at the sun's battle position (whole
    // numbers); once, by the set-up.
    virtual void addStarLight(const engine::Point& at);
    // Every tick while the battle is not stopped and "render_glow" is on:
    // glow outlines, the glow itself, the light trails.
    virtual void renderGlow();
    // The camera moved by the displacement (the star field and the shadow
    // offsets follow).
    virtual void cameraMoved(const engine::Point& displacement);
    // The camera is taking a new scale within its two limits.
    virtual void cameraScaled(float scale, float zoomOutLimit, float zoomInLimit);
    // An explosion of a kind at a battle point: 0 missiles and ships without
    // an own kind, 1 bullet impacts, 2 big bullet impacts, 3 the death of a
    // mothership, a queen or a destroyer, 4 the loss of a destroyer (after
    // its death delay). Silent: the caller plays its own sound.
    virtual void spawnExplosion(const engine::Point& at, int kind, bool silent = false);

protected:
    BattleEffects() = default;
    BattleEffects(const BattleEffects&) = default;
    BattleEffects& operator=(const BattleEffects&) = default;
};

}  // namespace game
