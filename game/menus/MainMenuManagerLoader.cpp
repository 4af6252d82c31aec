/*
 * Init schedules a repeating tick, which adds up the time it is given until the wait has passed,
 * then hands a new menu to the Director.
 */
#include "game/menus/MainMenuManagerLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"

namespace game {

MainMenuManagerLoader* MainMenuManagerLoader::create() {
    auto* scene = new MainMenuManagerLoader();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    return engine::autoreleased(scene);
}

bool MainMenuManagerLoader::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    scheduleRepeating(&MainMenuManagerLoader::tick, MainMenuManager::tickInterval);
    return true;
}

void MainMenuManagerLoader::tick(float dt) {
    elapsed += dt;
    // The comparison includes equality, so a sum of exactly 3.0 s still waits for the next tick.
    if (done || elapsed <= waitSeconds) {
        return;
    }
    // Set before the menu is made, so a failed creation is logged once and not tried again on
    // later ticks.
    done = true;
    MainMenuManager* menu = MainMenuManager::create(MenuWindowMainMenu);
    if (menu == nullptr) {
        engine::logMessage("ERROR! THE MENU SCENE COULD NOT BE MADE");
        return;
    }
    menu->setShockwaveShader(false);
    engine::Director::instance()->replaceScene(engine::TransitionFade::create(fadeSeconds, menu));
}

}  // namespace game
