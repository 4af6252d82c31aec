#pragma once
// GameScene is the battle's scene: a post-processed scene (AAScene) that
// first shows the loading screen and, once it has run for more than a second,
// builds its content: the battle layer (GameLayer) with its collision world,
// the effect layers, the HUD, the overlay draw node and the overlay canvas.
// From then on the battle layer's tick runs the battle. The scene is started
// by createGameScene (the start-up switch, the transition into a battle, a
// restart) and ends when a leaving battle replaces it; its destruction
// releases the battle with the layer.
//
// Children and their z: star field -5, shadows 2, ship outlines 4 and the
// overlay canvas 4, trails 5, the battle layer 5, planet glow 5, the overlay
// draw node 5, glow 6, planet outlines 8, the HUD 10, the loading screen 120
// (drawn after the post-process); equal z values draw in that order.
//
// Nothing but the window pass reads its scene target: frames with no
// shockwave moving pixels draw straight into the window (AAScene).
//
// Main thread only, with the GL context current.

#include "game/gui/AAScene.h"

namespace game {

class GameLayer;

class GameScene : public AAScene {
public:
    static constexpr float contentDelay = 1.0f;
    // The run-time sprite sheets are built a step a timer call during the
    // first second, while the loading screen shows and before the content
    // exists, all but the last step that loads them for the battle layer
    // (true); or only by the layer's ticks once the content exists (false,
    // as before). The steps draw nothing from the game stream, so the
    // battle is the same.
    static inline bool sheetsBuiltBeforeContent = true;

    // No battle is current while the scene waits for its content.
    GameScene();
    ~GameScene() override;

    static GameScene* create();

    // The ambience (with the start-up switch), the loading screen and the
    // content timer every 1/120 s.
    bool init() override;
    // Builds the content at the first call that takes the timer above one
    // second; later calls only count. Before that each call runs a step of
    // the sprite sheets (sheetsBuiltBeforeContent).
    void updateContentTimer(float dt);
    void initContent();

    float getContentTimer() const { return contentTimer_; }
    float getContentBuiltAt() const { return contentBuiltAt_; }
    // The battle layer once the content exists (a child; not retained).
    GameLayer* getGameLayer() const { return gameLayer_; }

private:
    void buildOverlayCanvas();
    void buildSheetStepAhead();

    float contentTimer_ = 0.0f;
    float contentBuiltAt_ = -1.0f;
    GameLayer* gameLayer_ = nullptr;
};

}  // namespace game
