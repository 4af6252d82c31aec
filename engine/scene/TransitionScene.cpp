/*
 * Keeps both scenes retained while one replaces the other, and passes enter, exit, cleanup and
 * draw calls on to them. The calls run from initTransition through onEnter and finishTransition to
 * switchToIncomingScene, which gives the director the incoming scene. The handedOver_ flag set
 * there decides which scenes cleanup reaches.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/base/Array.h"
#include "engine/render/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

namespace {
void resetSceneGeometry(Scene* scene, bool visible) {
    scene->setVisible(visible);
    scene->setPosition(Point(0.0f, 0.0f));
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->getCamera()->resetToDefault();
}
}  // namespace

TransitionScene::~TransitionScene() {
    releaseReference(incoming_);
    releaseReference(outgoing_);
}

bool TransitionScene::initTransition(float seconds, Scene* incoming) {
    if (!Scene::init()) {
        return false;
    }
    duration_ = seconds;
    incoming_ = incoming;
    incoming_->retain();
    outgoing_ = Director::instance()->getRunningScene();
    // An empty scene stands in when nothing is running, so the other methods can use outgoing_
    // without a null check.
    if (outgoing_ == nullptr) {
        outgoing_ = Scene::create();
        outgoing_->init();
    }
    outgoing_->retain();
    chooseSceneOrder();
    return true;
}

void TransitionScene::chooseSceneOrder() {
    incomingOnTop_ = true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance()->getTouchDispatcher()->setDispatchEvents(false);
    outgoing_->onExitStarting();
    incoming_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::instance()->getTouchDispatcher()->setDispatchEvents(true);
    outgoing_->onExit();
    incoming_->onEnterFinished();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (!handedOver_) {
        outgoing_->cleanup();
        incoming_->cleanup();
    } else if (sendCleanup_) {
        outgoing_->cleanup();
    }
}

void TransitionScene::draw() {
    if (incomingOnTop_) {
        outgoing_->visit();
        incoming_->visit();
    } else {
        incoming_->visit();
        outgoing_->visit();
    }
}

void TransitionScene::hideOutgoingShowIncoming() {
    incoming_->setVisible(true);
    outgoing_->setVisible(false);
}

void TransitionScene::finishTransition() {
    resetSceneGeometry(incoming_, true);
    resetSceneGeometry(outgoing_, false);
    // Leaving the switch to a timer keeps it out of the caller, which may be an action still
    // running, as in a fade.
    scheduleRepeating(&TransitionScene::switchToIncomingScene, 0.0f);
}

void TransitionScene::switchToIncomingScene(float) {
    // Timers repeat, so the first call removes its own.
    if (Scheduler* scheduler = getScheduler()) {
        scheduler->unscheduleCallback(schedulerCallback(&TransitionScene::switchToIncomingScene), this);
    }
    Director* director = Director::instance();
    // cleanup reads both fields, so they are set before replaceScene, which can lead to it.
    sendCleanup_ = director->isSendCleanupToScene();
    handedOver_ = true;
    director->replaceScene(incoming_);
    // Undoes the hiding done for the transition, so the outgoing scene is visible if it is shown
    // again.
    outgoing_->setVisible(true);
}

}  // namespace engine
