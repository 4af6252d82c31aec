#pragma once
// The score screen every battle ends on. The battle layer leaves to
// ScoreScene (battleServices().createScoreScene) 5 s after the victory or
// defeat, through a 1 s fade; the scene takes its record of the battle
// (ScoreOutcome) while the battle layer still lives, then shows the star
// field and the ScoreScreen: a framed window sliding in with the outcome,
// the conquest rewards counting up, a statistics panel of kills and
// destroyers lost, and its buttons. Continue (tag 222) writes the outcome
// into the profile and leaves through the galaxy transition; restart (tag
// 223, after a victory or a defeat) plays the same battle again through the
// restart scene. Both scenes come from battleServices(); a missing one is
// logged and the screen stays. Everything on the screen follows its own
// elapsed time. Main thread only.

#include <cstdint>
#include <string>

#include "game/gui/AAScene.h"
#include "game/gui/TexturedLayer.h"
#include "game/hud/ScoreOutcome.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiWindow;
class MouseCursor;
class ScoreScene;
class StarsLayer;

class ScoreScreen : public TexturedLayer {
public:
    static constexpr int continueTag = 222;
    static constexpr int restartTag = 223;
    static constexpr float windowWidth = 800.0f;
    static constexpr float windowHeight = 400.0f;

    static ScoreScreen* create(ScoreScene* scene);
    bool initWithScene(ScoreScene* scene);
    void update(float dt) override;
    void widgetEvent(int tag, int code, engine::Node* sender) override;

    GuiWindow* scoreWindow = nullptr;
    GuiWindow* statsWindow = nullptr;
    engine::LabelBMFont* killsValue = nullptr;
    engine::LabelBMFont* shipsLostValue = nullptr;
    engine::LabelBMFont* titleLabel = nullptr;
    engine::LabelBMFont* subtitleLabel = nullptr;
    engine::LabelBMFont* experienceCaption = nullptr;
    engine::LabelBMFont* experienceValue = nullptr;
    engine::LabelBMFont* metalValue = nullptr;
    engine::Sprite* metalIcon = nullptr;
    engine::LabelBMFont* refusalLabel = nullptr;
    GuiButton* continueButton = nullptr;
    GuiButton* restartButton = nullptr;
    int32_t metalReward = 0;
    int32_t experienceReward = 0;
    float titleFade = 0.0f;
    float figuresFade = 0.0f;
    bool firstUpdate = true;
    float elapsed = 0.0f;
    bool leaving = false;

private:
    void buildScoreWindow();
    void buildStatsPanel();
    void buildOutcome();
    void buildButtons();
    void leaveToGalaxy();
    void restartBattle();

    ScoreScene* scene_ = nullptr;
};

// On (the default): the star field, all the scene's target holds, stands
// there between steps of its clouds' clock (GasCloudsNode::keptStepSeconds):
// the scene clears and draws its target again only when the clock enters a
// new step, the near stars' twinkle moved by a step of its own
// (twinkleKeptStep: their scale by 4.4 % at most, as the menu's stars move
// in a clock step), another target or the field shown or hidden; the clouds
// mix their kept fog once per step with it. At 5 frames a second every frame
// draws it, at 60 at most every third. Off: drawn at every frame.
extern bool scoreBackdropKeptPerStep;

class ScoreScene : public AAScene {
public:
    ~ScoreScene() override;
    static ScoreScene* create();
    bool init() override;
    void advanceClock(float dt);
    // The star field into the target, unless it stands there (above).
    void renderScene() override;
    // The twinkle phase's step (StarsLayer::twinkle, 0 to 1).
    static constexpr float twinkleKeptStep = 0.02f;
    // How many times the target has been drawn.
    int targetDraws() const { return targetDraws_; }

    ScoreRecord record;
    MouseCursor* cursor = nullptr;
    StarsLayer* starField = nullptr;
    ScoreScreen* screen = nullptr;
    float clock = 0.0f;

private:
    // What the target was drawn from, as far as it changes between frames.
    struct Drawing {
        const engine::RenderTexture* target = nullptr;
        int64_t step = 0;
        int64_t twinkleStep = 0;
        bool shown = false;
        bool operator==(const Drawing&) const = default;
    };
    Drawing drawing() const;

    bool keptValid_ = false;
    Drawing kept_;
    int targetDraws_ = 0;
};

// The score scene of the battle that just ended, plain copy post-process;
// null when it cannot be made. Registered as battleServices().createScoreScene.
engine::Scene* createScoreScene();
void registerScoreScene();

}  // namespace game
