/*
 * Builds a scene whose only child is a layer filled with firstSceneBackground, giving null when
 * either of the two cannot be made.
 */
#include "game/app/FirstScene.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace game {

engine::Scene* createFirstScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* background = engine::LayerColor::create(firstSceneBackground);
    if (scene == nullptr || background == nullptr) {
        return nullptr;
    }
    scene->addChild(background);
    return scene;
}

}  // namespace game
