#pragma once
// The menu scene's backdrop: a design-size canvas, redrawn every menu tick
// with the gas clouds, the star batch and whatever the current and previous
// windows paint into it (MainMenuWindow::drawMenuBackground). The canvas
// sprite is this node's child and the scene's backdrop; its texture is also
// the GUI blur source of every window.
//
// Ownership: the canvas is a child; the clouds node is retained (drawn into
// the canvas, not a child). Main thread only, with the GL context current.

#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class SpriteBatchNode;
}  // namespace engine

namespace game {

class GasCloudsNode;
class MainMenuWindow;

class BackgroundLayer : public engine::Node {
public:
    // The menu turns its clouds this much faster than a battle.
    static constexpr float cloudSpeedFactor = 2.0f;

    BackgroundLayer() = default;
    ~BackgroundLayer() override;

    static BackgroundLayer* create();
    bool init() override;

    // Redraws the canvas: the clouds (turned by `seconds`) when enabled, the
    // stars when given, then the windows' own backdrops (either may be null).
    void renderBackground(float seconds, engine::SpriteBatchNode* stars, MainMenuWindow* current,
                          MainMenuWindow* previous);

    engine::RenderTexture* getCanvas() const { return canvas_; }
    GasCloudsNode* getClouds() const { return clouds_; }
    bool cloudsEnabled = true;

private:
    engine::RenderTexture* canvas_ = nullptr;
    GasCloudsNode* clouds_ = nullptr;
};

}  // namespace game
