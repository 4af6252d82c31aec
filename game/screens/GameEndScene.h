#pragma once
// The end scene: the campaign completed in battle ends here, on the
// scrolling star field (StarsLayer, built at its first render, clouds of
// colour 0), the words "THE END" and one button back to the main menu.
// GameEndScreen is its interface layer; the scene keeps the cursor on the
// mouse and the star field running.
//
// The battle leaves to it through battleServices().createGameEndScene
// (GameLayer::completeGame): plain copy post-process, a 2 s fade.
//
// Nothing reads the scene's target (there is no blur here), so a still
// frame is drawn straight into the window (AAScene's drawn-straight frame),
// the clouds' fog, the first thing drawn over its opaque black, is kept in
// pictures as the menus and the score screen keep it, and the layer keeps
// its picture while its label and button stand. endSceneDrawnStraight
// brings back the target and its copy (the fog and the layer have their own
// switches). Main thread only.

#include "game/gui/AAScene.h"
#include "game/gui/TexturedLayer.h"

namespace game {

class GameEndScene;
class MouseCursor;
class StarsLayer;

// On (the default): the end scene draws its still frames straight into the
// window; off: through its target and the copy program.
extern bool endSceneDrawnStraight;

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
