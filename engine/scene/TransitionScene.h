#pragma once
// A scene that holds the outgoing and the incoming scene while one replaces
// the other, and draws both. The director passes no enter or exit calls to
// the scenes inside a transition: the transition makes them itself, the
// outgoing scene's exit starting when it enters and the incoming scene's
// entry finishing when it exits. Touches are not dispatched in between.
// Once finished, the transition hands the running place to the incoming
// scene at the next frame, and the outgoing scene is cleaned up when the
// director's cleanup mark was set (replaceScene sets it). A transition cleaned
// up before its hand-over (the director ends, or another scene replaces it)
// cleans up both scenes: neither will run again, and an action still running
// in either would keep it, and the action manager, alive for good.

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    TransitionScene() = default;
    ~TransitionScene() override;

    // Takes the director's running scene (or a new empty one) as outgoing.
    virtual bool initTransition(float seconds, Scene* incoming);
    // The incoming scene is drawn on top.
    virtual void chooseSceneOrder();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;

    // Shows the incoming scene and hides the outgoing one.
    void hideOutgoingShowIncoming();
    // Restores both scenes' geometry and schedules the hand-over.
    void finishTransition();
    // The scheduled hand-over to the incoming scene; runs once.
    void switchToIncomingScene(float dt);

    Scene* getIncomingScene() const { return incoming_; }
    Scene* getOutgoingScene() const { return outgoing_; }
    float getDuration() const { return duration_; }
    bool isIncomingOnTop() const { return incomingOnTop_; }

protected:
    bool incomingOnTop_ = false;

private:
    Scene* incoming_ = nullptr;
    Scene* outgoing_ = nullptr;
    float duration_ = 0.0f;
    bool sendCleanup_ = false;
    bool handedOver_ = false;
};

}  // namespace engine
