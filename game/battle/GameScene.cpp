/*
 * Runs a battle's start in two stages, driven by a repeating timer. init puts up the loading image
 * and schedules updateContentTimer, which advances the sprite sheets until the delay has passed
 * and then calls initContent. That call sets the battle globals, makes the battle layer, gives it
 * its effects, HUD and collision world, and adds the drawable nodes to the scene in drawing order.
 * The overlay canvas comes last because it reaches the HUD through the finished layer. The
 * destructor resets the shared clocks and scene pointer unless a later battle has taken them over.
 */
#include "game/battle/GameScene.h"

#include "engine/base/Log.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/gui/LineSprites.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerWaits.h"

#include <GL/glew.h>

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr int loadingScreenZ = 120;
constexpr int hudZ = 10;

// Effects are optional twice over: there may be no effects object, and effectNode may answer null
// for a kind. Both cases add nothing, so callers need no test of their own.
void addEffectNode(engine::Node* parent, BattleEffects* effects, EffectNode which, int z) {
    if (effects == nullptr) {
        return;
    }
    if (engine::Node* node = effects->effectNode(which)) {
        parent->addChildWithZ(node, z);
    }
}

}  // namespace

GameScene::GameScene() {
    currentGameLayer = nullptr;
    BattleState = battleStateRunning;
    batchBuildStep = 0;
}

GameScene::~GameScene() {
    logMessage("GAME SCENE DESTRUCTOR");
    // A battle that already replaced this one keeps its clocks.
    if (currentGameLayer == nullptr || currentGameLayer == gameLayer_) {
        gameTime = battleClock = frozenClock = 0.0f;
    }
    // A newer scene's initContent may already have pointed this at itself; clearing it without the
    // test would take the pointer from the running battle.
    if (battleScene == this) {
        battleScene = nullptr;
    }
}

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (scene->init()) {
        return engine::autoreleased(scene);
    }
    delete scene;
    return nullptr;
}

bool GameScene::init() {
    if (!AAScene::init()) {
        return false;
    }
    // Nothing but the window pass reads the battle's scene target.
    setDrawnStraightWhenStill(true);
    if (GameSettings::instance().bootToGame) {
        AudioManager::instance()->playSound(SoundId::Ambience, AudioChannel::Ambience, true);
        logMessage("BG TRACK STARTED!");
    }
    engine::releaseShadowQuadProgram();
    if (engine::Sprite* loading = createLoadingScreen("loading")) {
        addChildWithZ(loading, loadingScreenZ);
    }
    scheduleRepeating(&GameScene::updateContentTimer, 0.008333334f);
    return true;
}

// contentBuiltAt_ starts at -1 and doubles as the "not built yet" flag. With calls of 0.4 s the
// timer reads 0.4 and 0.8, which run sheet steps, then 1.2, which builds the content and stores
// 1.2. A first call longer than the delay goes straight to the content without any sheet step.
void GameScene::updateContentTimer(float dt) {
    contentTimer_ += dt;
    if (contentBuiltAt_ <= 0.0f && contentTimer_ <= contentDelay) {
        buildSheetStepAhead();
    }
    if (contentTimer_ > contentDelay && contentBuiltAt_ <= 0.0f) {
        logMessage("INI GAME SCENE CONTENT: %f", static_cast<double>(contentTimer_));
        initContent();
        // Set even if initContent gave up for want of a layer, so a failed build is not tried
        // again on the next timer call.
        contentBuiltAt_ = contentTimer_;
        logPlayerWait(PlayerWait::DeployToBattle, "CONTENT BUILT", false);
    }
}

void GameScene::buildSheetStepAhead() {
    BattleServices& services = battleServices();
    if (!sheetsBuiltBeforeContent || !services.buildBatchSheetsAhead) {
        return;
    }
    const int64_t started = engine::wallClockTicks();
    if (batchBuildStep == 0) {
        engine::logMessageToFile("GENERATING SPRITE BATCH BEFORE THE BATTLE LAYER");
    }
    if (services.ensureTextureBank) {
        services.ensureTextureBank();
    }
    if (services.buildBatchSheetsAhead()) {
        // Dividing by 10000 turns ticks into milliseconds: 50000 ticks log as 5. The span covers
        // this call alone, not the steps of earlier calls.
        const long elapsedMs = static_cast<long>((engine::wallClockTicks() - started) / 10000);
        engine::logMessageToFile("BATCH COMPLETION AHEAD: %d - DURATION: %ld", batchBuildStep, elapsedMs);
    }
}

void GameScene::initContent() {
    setShockwaveShader(true);
    // Made when missing: the battle plays positional sounds.
    AudioManager::instance();
    const GameSettings& settings = GameSettings::instance();
    trailQuality = settings.trailQuality;
    debugDrawEnabled = settings.debugDraw;
    loadLineTextures();
    // Set before the layer is made, so it stays set if that fails; the destructor then clears it.
    battleScene = this;

    GameLayer* layer = GameLayer::create();
    if (layer == nullptr) {
        logMessage("ERROR! THE BATTLE LAYER COULD NOT BE MADE");
        return;
    }
    layer->setAnchorPoint(Point(0.0f, 0.0f));
    currentGameLayer = layer;
    gameLayer_ = layer;

    BattleServices& services = battleServices();
    if (services.createEffects) {
        layer->effects = services.createEffects(*this, *layer);
    }
    // The plain HUD stands in when there is no HUD service or the service returns null. It may be
    // null as well, hence the tests below.
    BattleHud* hud = services.createHud ? services.createHud() : nullptr;
    if (hud == nullptr) {
        hud = PlainBattleHud::create();
    }
    layer->hud = hud;
    if (hud != nullptr) {
        hud->hudLayer()->setAnchorPoint(Point(0.0f, 0.0f));
        // ManipulationLayer::cameraMouse reads the pointer from this layer; while hudLink is null
        // it answers the window centre instead.
        layer->hudLink = hud->hudLayer();
        hud->setBattleLayer(layer);
        // The camera reads the HUD's pointer: the HUD hears each mouse move
        // before the battle layer does.
        engine::Director* director = engine::Director::instance();
        director->removeMouseLayer(layer);
        layer->registerMouseLayer();
    }
    layer->adoptCollisionWorld(std::make_unique<CollisionQuadGrid>(GameLayer::battleWorldSize));

    auto* overlay = engine::DrawNode::create();
    overlay->setAnchorPoint(Point(0.0f, 0.0f));
    overlay->setPosition(Point(0.0f, 0.0f));
    overlay->installAntialiasProgram();
    // Additive blending: colours are summed with what is already drawn, so 0.3 over 0.5 gives 0.8
    // and black changes nothing.
    overlay->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});
    layer->overlayDrawNode = overlay;

    BattleEffects* effects = layer->effects.get();
    addEffectNode(this, effects, EffectNode::Shadows, 2);
    addEffectNode(this, effects, EffectNode::StarField, -5);
    if (trailQuality > 0) {
        addEffectNode(this, effects, EffectNode::Trails, 5);
    }
    // Trails, this layer, the planet glow and the overlay share z 5, so the order of these calls
    // decides which covers which.
    addChildWithZ(layer, 5);
    addEffectNode(this, effects, EffectNode::PlanetGlow, 5);
    addChildWithZ(overlay, 5);
    addEffectNode(this, effects, EffectNode::Glow, 6);
    addEffectNode(this, effects, EffectNode::ShipOutlines, 4);
    addEffectNode(this, effects, EffectNode::PlanetOutlines, 8);
    if (hud != nullptr) {
        addChildWithZ(hud->hudLayer(), hudZ);
        hud->createOverlayDrawNodes();
    }
    // Has to follow the assignments of gameLayer_ and its hud, which it reads to hand the canvas
    // over.
    buildOverlayCanvas();
}

void GameScene::buildOverlayCanvas() {
    const engine::Size window = engine::Director::instance()->getWinSize();
    engine::RenderTexture* canvas =
        engine::RenderTexture::createWithSize(static_cast<int>(window.width), static_cast<int>(window.height));
    // The battle goes on without a canvas; the HUD's setOverlayCanvas is then not called from
    // here.
    if (canvas == nullptr) {
        logMessage("OVERLAY CANVAS NOT CREATED");
        return;
    }
    engine::Sprite* sprite = canvas->getSprite();
    if (engine::Texture2D* texture = sprite != nullptr ? sprite->getTexture() : nullptr) {
        texture->useLinearFiltering();
    }
    canvas->setPosition(Point(window.width / 2.0f, window.height / 2.0f));
    // Shown by the HUD while it holds shapes: empty, its full-screen pass
    // would change no pixel.
    canvas->setVisible(false);
    addChildWithZ(canvas, 4);
    // If the program cannot be made, the sprite keeps the shader it already has and the canvas is
    // still handed to the HUD.
    if (engine::GLProgram* program = engine::GLProgram::createWithFiles("BlurGlow.vsh", "star_map_alpha.fsh")) {
        if (sprite != nullptr) {
            sprite->setShaderProgram(program);
        }
    }
    if (gameLayer_ != nullptr && gameLayer_->hud != nullptr) {
        gameLayer_->hud->setOverlayCanvas(canvas);
    }
}

}  // namespace game
