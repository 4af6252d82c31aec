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
// The backdrop need not be drawn again at every frame: the clouds turn and
// the stars twinkle slowly. With menuBackdropKeptPerStep on (the default),
// the picture the layer drew into the scene's target stands there until the
// clouds' clock (the scene's clock without clouds) enters a new step of
// GasCloudsNode::keptStepSeconds, or what the picture is drawn from changes: the clouds or
// stars switched on or off or left to the window, the stars moved, a window
// painting a backdrop of its own (MainMenuWindow::paintsMenuBackground)
// current or fading out, another target. The scene then neither clears nor
// draws its target that frame (MainMenuManager::renderScene), and the clouds
// mix their kept fog pictures once per step too (the mix stands in between).
// The same steps at any frame rate: at 5 frames a second every frame draws
// the backdrop, at 60 every third.
// With menuBackdropStepsWithFog as well (the default), the steps are as
// long but start with the clouds' kept fog pictures
// (GasCloudsNode::halfPictureStep): the backdrop is drawn again on the frame
// the clouds draw a new picture and once halfway to the next, rather than on
// a grid of its own that meets the pictures' frames by chance; so a frame of
// six at 60 frames a second carries the picture and the backdrop, another
// the backdrop, and a window whose panels' blur is timed by the pictures
// (MainMenuWindow, fogPictureDueIn) runs it on the picture's frame too.
//
// Ownership: the canvas is a child; the clouds node is retained (not a
// child); the owner scene is not retained (it holds this node). Main thread
// only, with the GL context current.

#include <cstdint>

#include "engine/base/Geometry.h"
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
// On (the default): the backdrop stands in the scene's target between steps
// of the clouds' clock (see above); off: drawn into it at every frame.
extern bool menuBackdropKeptPerStep;
// On (the default): the kept backdrop's steps start with the clouds' kept
// pictures (see above); off: steps of GasCloudsNode::keptStepSeconds on the
// clock's own grid.
extern bool menuBackdropStepsWithFog;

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

    // The step of GasCloudsNode::keptStepSeconds the clouds' clock (the
    // scene's clock without clouds) stands in; with menuBackdropStepsWithFog
    // and the fog kept, GasCloudsNode::halfPictureStep.
    int64_t clockStep() const;
    // Whether the backdrop's clouds draw kept fog pictures that its steps
    // start with (menuBackdropStepsWithFog, the clouds shown and kept), and
    // whether the clouds turned by `seconds` more would draw one (on a shown
    // frame): a new backdrop comes then.
    bool stepsWithFog() const;
    bool fogPictureDueIn(float seconds) const;
    // Whether `target` holds the backdrop as drawing it now would give it,
    // within the clock's step (menuBackdropKeptPerStep; see above).
    bool standsIn(const engine::RenderTexture* target) const;
    // After the backdrop was drawn into `target` by the scene (null: drawn
    // with something else, which nothing keeps).
    void drawnInto(const engine::RenderTexture* target);
    // How many times the backdrop has been drawn into the scene's target.
    int targetDraws() const { return targetDraws_; }

private:
    // What the backdrop is drawn from, as far as it changes between frames.
    struct Drawing {
        const engine::RenderTexture* target = nullptr;
        int64_t step = 0;
        bool cloudsAndStars = false;
        bool stars = false;
        engine::Point starOffset;
        bool operator==(const Drawing&) const = default;
    };
    // The drawing now; nothing when a window paints into the backdrop.
    bool currentDrawing(const engine::RenderTexture* target, Drawing& drawing) const;

    // The clouds (when enabled) and stars, then the windows' backdrops.
    void drawBackdrop(engine::SpriteBatchNode* stars, MainMenuWindow* current, MainMenuWindow* previous);

    MainMenuManager* owner_ = nullptr;
    bool leftToWindow_ = false;
    bool keptValid_ = false;
    Drawing kept_;
    int targetDraws_ = 0;
    engine::RenderTexture* canvas_ = nullptr;
    GasCloudsNode* clouds_ = nullptr;
};

}  // namespace game
