#pragma once
// The end scene: the campaign completed in battle ends here, on the
// scrolling star field (StarsLayer, built at its first render, clouds of
// colour 0), the words "THE END" and one button back to the main menu.
// GameEndScreen is its interface layer; the scene keeps the cursor on the
// mouse and the star field running.
//
// The battle leaves to it through battleServices().createGameEndScene
// (GameLayer::completeGame): plain copy post-process, a 2 s fade. Main
// thread only.

#include "game/gui/AAScene.h"
#include "game/gui/TexturedLayer.h"

namespace game {

class GameEndScene;
class MouseCursor;
class StarsLayer;

class GameEndScreen : public TexturedLayer {
public:
    static constexpr int mainMenuTag = 165;
    static constexpr float leaveFadeSeconds = 1.0f;

    static GameEndScreen* create();
    bool init() override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    // Every 1/120 s: the scene's cursor to the mouse.
    void updateCursor(float dt);

    // The scene holding the layer; set by the scene after adding it.
    GameEndScene* scene = nullptr;
    // "main menu" was released.
    bool leaving = false;
};

class GameEndScene : public AAScene {
public:
    static constexpr int cursorZ = 400;

    static GameEndScene* create();
    bool init() override;
    // Every 1/120 s: the star field's frame.
    void updateStars(float dt);

    MouseCursor* cursor = nullptr;
    StarsLayer* starField = nullptr;
    GameEndScreen* screen = nullptr;
};

// The end scene with the plain copy post-process, for
// battleServices().createGameEndScene; null when it cannot be made.
engine::Scene* createGameEndScene();

}  // namespace game
