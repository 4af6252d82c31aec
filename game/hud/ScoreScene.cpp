/*
 * Shows the outcome of a finished battle and leads on to a restarted battle or to the galaxy.
 * ScoreScene::init takes the record first, then makes the cursor, the star field and the
 * ScoreScreen, which reads the record through scene_. Actions slide the windows in, while
 * ScoreScreen::update renders the stars and fades and counts the figures by elapsed seconds.
 * ScoreScene::renderScene redraws the backdrop when its picture has changed. Button releases reach
 * widgetEvent, which ignores them once a scene change has begun.
 */
#include "game/hud/ScoreScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/graphics/TextureBank.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MouseCursor.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/hud/GasCloudsNode.h"
#include "game/hud/StarsLayer.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

// With this on, renderScene may keep the last picture of the star field and update lets the clouds
// mix in matching steps. With it off, the scene target is drawn at every renderScene.
bool scoreBackdropKeptPerStep = true;

using engine::logMessage;
using engine::Point;

namespace {

// Both ScoreScreen::update and ScoreScene::advanceClock are scheduled at this interval, 120 times
// a second.
constexpr float tickInterval = 1.0f / 120.0f;
// Must agree with the outline written out in buildStatsPanel, because half of it, 85, centres the
// panel's labels.
constexpr float statsWidth = 170.0f;
constexpr float statsHeight = 250.0f;
// The statistics window arrives last: it waits, then slides in; the screen is
// in place once it stands.
constexpr float statsWindowDelay = 4.0f;
// Together with the delay this puts the panel in place after 4 + 2 = 6 seconds, the moment
// advanceClock logs.
constexpr float statsWindowSlide = 2.0f;
constexpr engine::RgbColor green{0, 255, 0};
constexpr engine::RgbColor red{255, 0, 0};

float designW() {
    return static_cast<float>(engine::designWidth);
}

float designH() {
    return static_cast<float>(engine::designHeight);
}

// A point of a window's outline in the window's own coordinates (past the
// frame's margin).
Point inWindow(float x, float y) {
    return Point(x + windowFrameMargin, y + windowFrameMargin);
}

// Serves the log line in ScoreScene::init. The default also covers -1, the outcome a ScoreRecord
// starts with.
const char* outcomeName(int32_t outcome) {
    switch (outcome) {
        case battleOutcomeVictory:
            return "VICTORY";
        case battleOutcomeDefeat:
            return "DEFEAT";
        case battleOutcomeRetreat:
            return "RETREAT";
        default:
            return "BATTLE WITHOUT AN OUTCOME";
    }
}

uint8_t opacityOf(float fraction) {
    // The clamp comes before the conversion, since a float outside the range of uint8_t has no
    // defined result. The product is cut, not rounded: 0.5 gives 127.
    return static_cast<uint8_t>(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}

void setNumber(engine::LabelBMFont* label, int value) {
    if (label != nullptr) {
        label->setLabelText(std::to_string(value));
    }
}

GuiWindow* createFramedWindow(std::vector<Point> outline, const std::vector<WindowDecorLine>& lines,
                              const std::vector<Point>& points) {
    // The look is handed over through shared settings for the next window rather than through
    // arguments, so it has to be filled in before GuiWindow::create is called. Returns null when
    // the window cannot be made, which both callers test.
    setNextWindowDecor(lines, InterfaceColors::cyan);
    NextWindowStyle& style = NextWindowStyle::instance();
    style.lineWidth = 5.0f;
    style.gradientRadius = 300.0f;
    style.gradientPosition = Point(0.0f, 1.0f);
    style.decorPoints = points;
    GuiWindow* window = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f,
                                          InterfaceColors::cyan, InterfaceColors::panelFill, "");
    if (window != nullptr) {
        window->setTag(GuiWindowFrameTag);
    }
    return window;
}

}  // namespace

ScoreScreen* ScoreScreen::create(ScoreScene* scene) {
    auto* screen = new ScoreScreen();
    if (screen->initWithScene(scene)) {
        return engine::autoreleased(screen);
    }
    screen->release();
    return nullptr;
}

bool ScoreScreen::initWithScene(ScoreScene* scene) {
    // A null scene is refused here because the later methods use scene_ without testing it.
    if (!engine::Layer::init() || !TexturedLayer::init() || scene == nullptr) {
        return false;
    }
    scene_ = scene;
    setPostProcessBypass(true);
    // Its panels, labels and buttons draw from their properties alone: once
    // in place, most frames show the picture drawn before.
    setKeptWhileStill(true);
    metalReward = 0;
    experienceReward = 0;
    firstUpdate = true;
    // Comes first because the outcome's labels and the button menu become children of this window.
    // Without it the screen fails, whereas a missing statistics panel or menu is logged and the
    // screen goes on.
    buildScoreWindow();
    if (scoreWindow == nullptr) {
        return false;
    }
    buildStatsPanel();
    buildOutcome();
    buildButtons();
    // Scheduled after the building is done, since update writes to the labels straight away.
    scheduleRepeating(&ScoreScreen::update, tickInterval);
    registerMouseLayer();
    inputDisabled = false;
    return true;
}

void ScoreScreen::buildScoreWindow() {
    // An outline of 800 by 400 with two opposite corners cut by 50 and shallow notches, 4 deep, in
    // both sides. The decor lines cross the two square corners and the decor points sit along the
    // two cut ones.
    scoreWindow = createFramedWindow({{50, 0},
                                      {0, 50},
                                      {0, 200},
                                      {4, 200},
                                      {4, 300},
                                      {0, 300},
                                      {0, 400},
                                      {750, 400},
                                      {800, 350},
                                      {800, 200},
                                      {796, 200},
                                      {796, 100},
                                      {800, 100},
                                      {800, 0}},
                                     {{{800.0f, 28.0f}, {772.0f, 0.0f}, 0}, {{0.0f, 372.0f}, {28.0f, 400.0f}, 0}},
                                     {{755, 375}, {775, 355}, {25, 45}, {45, 25}});
    if (scoreWindow == nullptr) {
        logMessage("SCORE WINDOW COULD NOT BE MADE");
        return;
    }
    scoreWindow->setAnchorPoint(Point(0.5f, 0.5f));
    // Starts a full screen height away from its resting place, out of view: on a screen 720 high
    // the centre goes from 1080 to 360. After a wait of two seconds and a slide of two it stands
    // at 4 seconds.
    scoreWindow->setPosition(Point(designW() / 2.0f, 1.5f * designH()));
    addChild(scoreWindow);
    addBlurWindow(scoreWindow);
    scoreWindow->startAction(engine::Sequence::createWithTwo(
        engine::DelayTime::create(2.0f), MoveToNonLinear::create(2.0f, Point(designW() / 2.0f, designH() / 2.0f))));
    titleLabel = createLabel("futurism_24p.fnt", "", Point(0.5f, 1.0f), inWindow(400, 350), scoreWindow, noZOrder, 1.0f);
    subtitleLabel =
        createLabel("whiteGlowSmall.fnt", "", Point(0.5f, 1.0f), inWindow(400, 390), scoreWindow, noZOrder, 1.0f);
    // Both labels start empty and transparent; buildOutcome gives them their text and update
    // brings them in.
    titleLabel->setOpacity(0);
    subtitleLabel->setOpacity(0);
}

void ScoreScreen::buildStatsPanel() {
    statsWindow = createFramedWindow({{25, 0}, {0, 25}, {0, 250}, {170, 250}, {170, 0}},
                                     {{{170.0f, 28.0f}, {142.0f, 0.0f}, 0},
                                      {{0.0f, 222.0f}, {28.0f, 250.0f}, 0},
                                      {{142.0f, 250.0f}, {170.0f, 222.0f}, 0}},
                                     {{22.5f, 12.5f}, {12.5f, 22.5f}});
    // Leaving here keeps killsValue null, and update tests that before it counts the figures.
    if (statsWindow == nullptr) {
        logMessage("SCORE STATISTICS PANEL COULD NOT BE MADE");
        return;
    }
    const float top = designH() / 2.0f + windowHeight / 2.0f;
    statsWindow->setAnchorPoint(Point(1.0f, 1.0f));
    // With the anchor at (1, 1) the position is the panel's upper right corner. It starts half a
    // screen beyond the left edge and stops 5 units short of the point half windowWidth left of
    // the centre.
    statsWindow->setPosition(Point(-designW() / 2.0f, top));
    addChild(statsWindow);
    addBlurWindow(statsWindow);
    statsWindow->startAction(engine::Sequence::createWithTwo(
        engine::DelayTime::create(statsWindowDelay),
        MoveToNonLinear::create(statsWindowSlide, Point(designW() / 2.0f - windowWidth / 2.0f - 5.0f, top))));
    const float x = statsWidth / 2.0f;
    createLabel("futurism_19p.fnt", "stats", Point(0.5f, 1.0f), inWindow(x, 243), statsWindow, noZOrder, 1.0f)
        ->setColor(InterfaceColors::amber);
    createLabel("futurism_16p.fnt", "kills", Point(0.5f, 1.0f), inWindow(x, 200), statsWindow, 2, 1.0f)
        ->setColor(green);
    killsValue = createLabel("futurism_19p.fnt", "0", Point(0.5f, 1.0f), inWindow(x, 180), statsWindow, 2, 1.0f);
    createLabel("futurism_16p.fnt", "ships lost", Point(0.5f, 1.0f), inWindow(x, 140), statsWindow, 3, 1.0f)
        ->setColor(green);
    shipsLostValue = createLabel("futurism_19p.fnt", "0", Point(0.5f, 1.0f), inWindow(x, 120), statsWindow, 3, 1.0f);
    // Each box lies one level beneath its number, 1 under 2 and 2 under 3, so that it does not
    // cover it. The label hangs from its top edge, hence the half height taken off to reach its
    // middle.
    for (auto [value, z] : {std::pair{killsValue, 1}, std::pair{shipsLostValue, 2}}) {
        if (GuiWindow* box = createValueBox(70.0f, 25.0f)) {
            const Point at = value->getPosition();
            box->setPosition(Point(at.x, at.y - value->getContentSize().height / 2.0f));
            statsWindow->addChildWithZ(box, z);
        }
    }
}

void ScoreScreen::buildOutcome() {
    const ScoreRecord& record = scene_->record;
    const bool conquest = record.gameMode == gameModeConquest;
    const PlayerProfile* profile = GameState::instance().profile;
    if (record.outcome == battleOutcomeVictory) {
        titleLabel->setLabelText(conquest ? "Your reward" : "all queens successfully destroyed");
        subtitleLabel->setLabelText("mission complete");
        subtitleLabel->setColor(green);
        // Just conquest shows rewards. In the other case the value labels stay null, and update
        // uses that to skip their fades and counters.
        if (conquest) {
            metalValue = createLabel("futurism_24p.fnt", "0", Point(0.5f, 0.5f), inWindow(400, 150), scoreWindow,
                                     100, 1.0f);
            metalValue->setColor(green);
            metalIcon = createGlowSymbol("resource_symbol_64.png", Point(0.5f, 0.0f), inWindow(400, 150), scoreWindow,
                                         noZOrder, 1.0f);
            experienceCaption =
                createLabel("futurism_24p.fnt", "xp", Point(0.5f, 1.0f), inWindow(400, 120), scoreWindow, noZOrder, 1.0f);
            experienceCaption->setColor(InterfaceColors::amber);
            experienceValue = createLabel("whiteGlowSmall.fnt", "0", Point(0.5f, 1.0f), inWindow(400, 95), scoreWindow,
                                          noZOrder, 1.0f);
            metalValue->setOpacity(0);
            metalIcon->setOpacity(0);
            experienceCaption->setOpacity(0);
            experienceValue->setOpacity(0);
            if (profile != nullptr) {
                // The pending amounts are read once and cut to whole numbers; the counters in
                // update run up to these copies.
                metalReward = static_cast<int32_t>(profile->pendingResources);
                experienceReward = static_cast<int32_t>(profile->pendingXp);
            }
            // Counted while the screen is being built, so the victory counts whether the player
            // then continues or restarts.
            countVeteranVictory();
        }
    } else if (record.outcome == battleOutcomeDefeat || record.outcome == battleOutcomeRetreat) {
        const bool retreat = record.outcome == battleOutcomeRetreat;
        subtitleLabel->setLabelText(retreat ? "retreat" : "mission failed");
        subtitleLabel->setColor(red);
        subtitleLabel->setOpacity(255);
        titleLabel->setLabelText(retreat ? "You have retreated from battle!" : "You were unable to defend the system");
        // Shown at once, as update fades the title in after a victory only. The subtitle's opacity
        // set above lasts just until the first update, which starts its own fade from near zero.
        titleLabel->setOpacity(255);
        if (retreat && conquest) {
            // A retreat in conquest shows the experience figure that applyContinue later puts into
            // the profile. Its two labels hang at 350 - 60 = 290 and 350 - 90 = 260.
            experienceReward = retreatExperience(record.gameMode);
            const float titleY = 350.0f;
            experienceCaption = createLabel("whiteGlowSmall.fnt", "xp", Point(0.5f, 1.0f), inWindow(400, titleY - 60.0f),
                                            scoreWindow, noZOrder, 1.0f);
            experienceCaption->setColor(InterfaceColors::amber);
            experienceValue = createLabel("whiteGlowSmall.fnt", "0", Point(0.5f, 1.0f), inWindow(400, titleY - 90.0f),
                                          scoreWindow, noZOrder, 1.0f);
            experienceValue->setColor(red);
            experienceCaption->setOpacity(0);
            experienceValue->setOpacity(0);
        }
    }
}

void ScoreScreen::buildButtons() {
    const ScoreRecord& record = scene_->record;
    const bool conquest = record.gameMode == gameModeConquest;
    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        logMessage("SCORE BUTTONS COULD NOT BE MADE");
        return;
    }
    menu->setPosition(Point(0.0f, 0.0f));
    // Above the window's labels, the highest of which is the metal value at 100.
    scoreWindow->addChildWithZ(menu, 200);
    continueButton = createIconButton(continueTag, 50, 50, "continue_symbol.png");
    if (continueButton != nullptr) {
        continueButton->setAnchorPoint(Point(1.0f, 0.0f));
        continueButton->setPosition(inWindow(780, 35));
        std::string hover = conquest ? "return to galaxy map" : "return to fleet manager";
        if (record.outcome == battleOutcomeDefeat) {
            hover = conquest ? "retreat from this mission with cost to your XP" : "retreat from this mission";
        } else if (record.outcome == battleOutcomeRetreat) {
            hover = conquest ? "retreat from this mission with cost to your XP" : "retreat from this battle";
        }
        continueButton->tooltip = hover;
        menu->addWidget(continueButton);
    }
    // A retreat offers no restart, so the continue button is then the one way on.
    if (record.outcome == battleOutcomeDefeat || record.outcome == battleOutcomeVictory) {
        restartButton = GuiButton::create(restartTag, GuiButton::KindStatic, InterfaceColors::cyan, 50, 50,
                                          InterfaceColors::panelFill);
        if (restartButton != nullptr) {
            restartButton->setImage("retry_symbol.png");
            if (auto* image = dynamic_cast<engine::Sprite*>(restartButton->getImage())) {
                image->useGlowProgram();
            }
            restartButton->setAnchorPoint(Point(1.0f, 0.0f));
            const float continueWidth = continueButton != nullptr ? 50.0f : 0.0f;
            // The right edge lands at 800 - 20 - 50 - 45 = 685. The continue button, 50 wide with
            // its right edge at 780, begins at 730, which leaves a gap of 45. Without that button
            // the edge moves to 735.
            restartButton->setPosition(inWindow(800.0f - 20.0f - continueWidth - 45.0f, 35.0f));
            restartButton->tooltip = "restart mission";
            menu->addWidget(restartButton);
        }
    }
}

void ScoreScreen::update(float dt) {
    elapsed += dt;
    const float t = elapsed;
    if (firstUpdate) {
        // Left to the first update because initWithScene runs inside ScoreScene::init, before the
        // scene is finished.
        initGuiBlur(scene_->getSceneTarget());
        firstUpdate = false;
    }
    if (scene_->cursor != nullptr) {
        scene_->cursor->setPosition(mousePosition);
    }
    if (scene_->starField != nullptr) {
        // The target holding them stands within a step: so does their mix.
        if (scoreBackdropKeptPerStep && scene_->starField->gasClouds != nullptr) {
            // Set again on each update, and before renderStars, so that the clouds are mixed at
            // the same step by which renderScene judges its kept picture.
            scene_->starField->gasClouds->mixStepSecondsOnce = GasCloudsNode::keptStepSeconds;
        }
        scene_->starField->renderStars(dt);
    }
    const ScoreRecord& record = scene_->record;
    // A straight fade over the first two seconds for whatever outcome: at t = 1 the opacity is
    // 127.
    subtitleLabel->setOpacity(static_cast<uint8_t>(std::min(t, 2.0f) * 0.5f * 255.0f));
    if (record.outcome == battleOutcomeVictory) {
        // The title fades in between 3 and 4 seconds. A negative titleFade marks the fade as
        // finished, so the block no longer touches the label; figuresFade below works the same
        // way.
        if (t > 3.0f && titleFade >= 0.0f) {
            const float f = smootherstep(std::min(t - 3.0f, 1.0f));
            titleLabel->setOpacity(opacityOf(f));
            titleFade = f >= 1.0f ? -1.0f : f;
        }
        if (t > 4.0f && figuresFade >= 0.0f && metalValue != nullptr) {
            // The metal figure and its icon take two seconds, from 4 to 6, so the time passed is
            // halved to run from 0 to 1.
            const float f = smootherstep(std::min(t - 4.0f, 2.0f) * 0.5f);
            metalValue->setOpacity(opacityOf(f));
            metalIcon->setOpacity(opacityOf(f));
            figuresFade = f >= 1.0f ? -1.0f : f;
        }
        // The experience fades in within half a second, but its number climbs for three, from 6.5
        // to 9.5 seconds. At t = 8 the curve is given 1.5 / 3 = 0.5.
        if (t > 6.5f && experienceValue != nullptr) {
            const float f = smootherstep(std::min(t - 6.5f, 0.5f) * 2.0f);
            experienceCaption->setOpacity(opacityOf(f));
            experienceValue->setOpacity(opacityOf(f));
            setNumber(experienceValue, static_cast<int>(smootherstep(std::min(t - 6.5f, 3.0f) / 3.0f) *
                                                         static_cast<float>(experienceReward)));
        }
        // Counting starts one second after the metal figure begins to fade in, so it reads 0 at
        // first. It reaches the full reward at 7 seconds, just as the experience takes over.
        if (t > 5.0f && metalValue != nullptr) {
            setNumber(metalValue, static_cast<int>(static_cast<float>(metalReward) *
                                                   smootherstep(std::min(t - 5.0f, 2.0f) * 0.5f)));
        }
    }
    // After a retreat the count is straight rather than eased and takes four seconds. At t = 7 it
    // stands at 2 x 0.25 = half, so 200 shows as 100; it is complete at 9.
    if (record.outcome == battleOutcomeRetreat && experienceValue != nullptr && t > 5.0f) {
        const float f = std::min(t - 5.0f, 1.0f);
        experienceCaption->setOpacity(opacityOf(f));
        experienceValue->setOpacity(opacityOf(f));
        setNumber(experienceValue,
                  static_cast<int>(static_cast<float>(experienceReward) * std::min(t - 5.0f, 4.0f) * 0.25f));
    }
    if (t > 5.0f && killsValue != nullptr) {
        // A quarter of a sine wave over two seconds: quick at first, slowing towards the full
        // figure. At t = 6 the factor is about 0.707, so 10 kills show as 7. Testing killsValue is
        // enough for both labels, as buildStatsPanel makes them together.
        const float s = std::sin(std::min(t - 5.0f, 2.0f) * 0.5f * 1.5707964f);
        setNumber(killsValue, static_cast<int>(static_cast<float>(record.kills) * s));
        setNumber(shipsLostValue, static_cast<int>(static_cast<float>(record.shipsLost) * s));
    }
    renderGuiBlur(dt);
}

void ScoreScreen::widgetEvent(int tag, int code, engine::Node*) {
    // Presses and other events are ignored. Once `leaving` is set, a second click during the fade
    // cannot replace the scene again.
    if (code != GuiEventReleased || leaving) {
        return;
    }
    if (tag == restartTag) {
        restartBattle();
    } else if (tag == continueTag) {
        leaveToGalaxy();
    }
}

void ScoreScreen::restartBattle() {
    GameState::instance().setBatchSpritesEnabled(false);
    const auto& make = battleServices().createRestartScene;
    // The factory may be unset, which is treated like one that returns null.
    engine::Scene* next = make ? make() : nullptr;
    if (next == nullptr) {
        logMessage("NO RESTART SCENE: THE SCORE SCREEN STAYS");
        return;
    }
    logMessage("SCORE SCREEN: THE BATTLE RESTARTS");
    // Set once a next scene is certain. On the early return above it stays false, so the buttons
    // keep answering.
    leaving = true;
    engine::Director::instance()->replaceScene(engine::TransitionFade::create(1.0f, next));
}

void ScoreScreen::leaveToGalaxy() {
    GameState& state = GameState::instance();
    if (state.testBattle) {
        // The label is made on the first refused click and kept, so more clicks do not stack
        // copies. A test battle leaves the profile and the galaxy untouched.
        if (refusalLabel == nullptr) {
            refusalLabel = createLabel("futurism_24p.fnt", "can't go back to galaxy when testing battles",
                                       Point(0.5f, 0.0f), Point(designW() / 2.0f, 20.0f), this, noZOrder, 1.0f);
        }
        return;
    }
    if (state.profile != nullptr) {
        applyContinue(scene_->record, *state.profile, state.currentStarSystem);
    } else {
        logMessage("NO PROFILE TO TAKE THE BATTLE'S OUTCOME");
    }
    // The profile, these flags and the unit textures are dealt with before the factory below runs,
    // so the transition scene is built on the state after the battle.
    state.returningFromBattle = true;
    state.galaxyLoaded = false;
    TextureBank::instance().clearUnitData();
    const auto& make = battleServices().createGalaxyTransitionScene;
    engine::Scene* next = make ? make() : nullptr;
    if (next == nullptr) {
        logMessage("NO GALAXY TRANSITION SCENE: THE SCORE SCREEN STAYS");
        return;
    }
    leaving = true;
    engine::Director::instance()->replaceScene(engine::TransitionFade::create(2.0f, next));
}

ScoreScene::~ScoreScene() {
    // The shared pointer is cleared only while it still names this scene's cursor. A following
    // scene may already have put its own there, and that one must survive.
    if (cursor != nullptr && GameState::instance().mouseCursor == cursor) {
        GameState::instance().mouseCursor = nullptr;
    }
}

ScoreScene* ScoreScene::create() {
    auto* scene = new ScoreScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    return engine::autoreleased(scene);
}

bool ScoreScene::init() {
    if (!AAScene::init()) {
        return false;
    }
    // Taken before anything else is built: the star field needs its cloud colour and the
    // ScoreScreen its outcome and mode. With no battle layer the record holds just those last two.
    record = recordBattleForScore(currentGameLayer, GameState::instance().profile, battleOutcome, GameMode);
    // The screen and the cursor bypass the target: it holds the star field.
    setShownByBlitWhenStill(true);
    logMessage("SCORE SCREEN FOR A %s", outcomeName(record.outcome));
    clock = 0.0f;
    cursor = MouseCursor::create();
    // The scene carries on without a cursor, and update tests for it. At level 4 it lies above the
    // screen at 2 and the star field at 0.
    if (cursor != nullptr) {
        cursor->setAnchorPoint(Point(0.0f, 0.0f));
        cursor->setPostProcessBypass(true);
        addChildWithZ(cursor, 4);
        GameState::instance().mouseCursor = cursor;
    } else {
        logMessage("SCORE CURSOR COULD NOT BE MADE");
    }
    // The star field takes no arguments, so its settings are placed in these globals before it is
    // created.
    starFieldCloudColorId = record.cloudColorId;
    starFieldEndOfGameMode = false;
    starField = StarsLayer::create();
    if (starField != nullptr) {
        starField->initStars();
        addChildWithZ(starField, 0);
        // Its clouds come first over the scene's opaque black target.
        if (starField->gasClouds != nullptr) {
            starField->gasClouds->keptFogSeconds = stillFogKeptSeconds;
            starField->gasClouds->keptFogHalfSize = stillFogKeptAtHalfSize;
            starField->gasClouds->keptFogOverBlack = true;
        }
    } else {
        logMessage("SCORE STAR FIELD COULD NOT BE MADE");
    }
    screen = ScoreScreen::create(this);
    // Unlike the cursor and the star field, the screen is required: without it the scene fails,
    // and create releases it.
    if (screen == nullptr) {
        return false;
    }
    screen->setAnchorPoint(Point(0.0f, 0.0f));
    screen->setPosition(Point(0.0f, 0.0f));
    addChildWithZ(screen, 2);
    scheduleRepeating(&ScoreScene::advanceClock, tickInterval);
    return true;
}

void ScoreScene::advanceClock(float dt) {
    constexpr float windowsInPlace = statsWindowDelay + statsWindowSlide;
    const bool wasInPlace = clock >= windowsInPlace;
    clock += dt;
    // True on the one tick that crosses the mark, for example from 5.995 to 6.003 seconds, so the
    // line is logged once.
    if (!wasInPlace && clock >= windowsInPlace) {
        logMessage("SCORE SCREEN IN PLACE");
    }
}

// Sums up what the target would show, so that two moments can be compared. A visible star field
// must have its gas clouds, since they are used here untested; renderScene makes sure of that
// before it calls. A hidden field gives zero steps, so its moments compare equal.
ScoreScene::Drawing ScoreScene::drawing() const {
    Drawing now;
    now.target = getSceneTarget();
    now.shown = starField != nullptr && starField->isVisible();
    now.step = now.shown ? GasCloudsNode::keptStep(starField->gasClouds->clock()) : 0;
    // Rounded to the nearest step, so small changes in the twinkle do not force a new drawing: 2.6
    // steps count as 3.
    now.twinkleStep = now.shown ? std::lround(starField->twinkle / twinkleKeptStep) : 0;
    return now;
}

void ScoreScene::renderScene() {
    // The summary covers the star field alone. If the target held anything else, that could change
    // unnoticed and a stale picture would stay.
    const bool alone = getSceneTarget() != nullptr && starField != nullptr && starField->gasClouds != nullptr &&
                       targetHoldsOnly(starField);
    // Here `alone` stands before the call to drawing(), which relies on the gas clouds existing.
    // The summary includes the target itself, so a new target never passes for the one already
    // drawn.
    if (scoreBackdropKeptPerStep && alone && keptValid_ && drawing() == kept_) {
        return;
    }
    AAScene::renderScene();
    ++targetDraws_;
    // A drawing made with other things in the target cannot be reused, so the next call draws
    // again.
    keptValid_ = alone;
    if (alone) {
        kept_ = drawing();
    }
}

engine::Scene* createScoreScene() {
    ScoreScene* scene = ScoreScene::create();
    if (scene != nullptr) {
        scene->setShockwaveShader(false);
    }
    return scene;
}

void registerScoreScene() {
    // Installs the factory through which the battle's side can make this scene without knowing its
    // class, so it has to run before the scene is asked for there.
    battleServices().createScoreScene = [] { return createScoreScene(); };
}

}  // namespace game
