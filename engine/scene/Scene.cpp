/*
 * Builds a node sized to the director's window, read once in init, and positioned by its origin
 * although its anchor is the centre.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (scene->init()) {
        return autoreleased(scene);
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setContentSize(Director::instance()->getWinSize());
    return true;
}

}  // namespace engine
