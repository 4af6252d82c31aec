#pragma once
// The menu scene's backdrop: the gas clouds, the star batch and whatever the
// current and previous windows paint into it (MainMenuWindow::drawMenuBackground),
// drawn as the scene draws this node, straight into the scene's target; that
// target is the GUI blur source of every window (the backdrop is all the
// scene draws there: the windows and the HUD bypass it).
//
// With menuBackdropCanvas on, the old way instead: the backdrop is redrawn
// every menu tick into a design-size canvas, the canvas sprite (this node's
// child) shows it and its texture is the blur source. The same picture for
// one more whole-screen pass and a clear.
//
// Ownership: the canvas is a child; the clouds node is retained (not a
// child); the owner scene is not retained (it holds this node). Main thread
// only, with the GL context current.

#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class SpriteBatchNode;
}  // namespace engine

namespace game {

class GasCloudsNode;
class MainMenuManager;
class MainMenuWindow;

// On: the backdrop goes through the canvas (see above); off by default.
extern bool menuBackdropCanvas;

class BackgroundLayer : public engine::Node {
public:
    // The menu turns its clouds this much faster than a battle.
    static constexpr float cloudSpeedFactor = 2.0f;

    BackgroundLayer() = default;
    ~BackgroundLayer() override;

    // `owner` names the stars and windows drawn over the clouds; null: none.
    static BackgroundLayer* create(MainMenuManager* owner = nullptr);
    bool init() override;
    // The backdrop straight into the current target (the canvas sprite with
    // menuBackdropCanvas).
    void visit() override;

    // Turns the clouds by `seconds` and renders them (when enabled); with
    // menuBackdropCanvas also redraws the canvas: the clouds, the stars when
    // given, then the windows' own backdrops (either may be null).
    void renderBackground(float seconds, engine::SpriteBatchNode* stars, MainMenuWindow* current,
                          MainMenuWindow* previous);
    // What the windows blur: the canvas with menuBackdropCanvas, else the
    // target the scene draws into (null until it has one).
    engine::RenderTexture* blurSource() const;

    engine::RenderTexture* getCanvas() const { return canvas_; }
    GasCloudsNode* getClouds() const { return clouds_; }
    bool cloudsEnabled = true;
    // On while a window covers the whole backdrop: the clouds and stars are
    // neither turned nor drawn, the windows' own backdrops still are.
    bool cloudsAndStarsLeftOut = false;
    // Whether the last drawn backdrop left the clouds and stars to the
    // current window (MainMenuWindow::drawsMenuBackdropUnder): they still
    // turn, but the scene's target got neither.
    bool leftCloudsAndStarsToWindow() const { return leftToWindow_; }

    // The clouds (when enabled) and the stars into the current target, as
    // this node draws them; `under` draws them under what the target holds
    // (engine::setBlendDrawnUnder, the stars first), so that the target's
    // picture ends up over them, opaque.
    void drawCloudsAndStars(bool under);

private:
    // The clouds (when enabled) and stars, then the windows' backdrops.
    void drawBackdrop(engine::SpriteBatchNode* stars, MainMenuWindow* current, MainMenuWindow* previous);

    MainMenuManager* owner_ = nullptr;
    bool leftToWindow_ = false;
    engine::RenderTexture* canvas_ = nullptr;
    GasCloudsNode* clouds_ = nullptr;
};

}  // namespace game
