#include "game/app/SceneFactories.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/battle/GameScene.h"
#include "game/app/FirstScene.h"

namespace game {

namespace {

engine::Scene* placeholderScene(FirstSceneKind kind) {
    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* background = engine::LayerColor::create(placeholderSceneColor(kind));
    if (scene == nullptr || background == nullptr) {
        return nullptr;
    }
    scene->addChild(background);
    return scene;
}

}  // namespace

engine::RgbaColor placeholderSceneColor(FirstSceneKind kind) {
    switch (kind) {
        case FirstSceneKind::GameDemo: return {40, 72, 24, 255};
        case FirstSceneKind::Game: return {72, 24, 40, 255};
        case FirstSceneKind::GameBegins: break;
    }
    return firstSceneBackground;
}

engine::Scene* createGameBeginsScene() {
    return createFirstScene();
}

engine::Scene* createGameDemoScene() {
    return placeholderScene(FirstSceneKind::GameDemo);
}

engine::Scene* createGameScene() {
    return GameScene::create();
}

}  // namespace game
