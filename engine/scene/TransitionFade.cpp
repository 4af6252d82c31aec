/*
 * Fades between two scenes with one colour layer that runs a four-step action sequence. onEnter
 * hides the incoming scene and starts the sequence, whose callbacks swap the scenes under full
 * colour and finally call finishTransition; onExit removes the layer.
 */
#include "engine/scene/TransitionFade.h"

#include <cfloat>

#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInstant.h"
#include "engine/scene/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float seconds, Scene* incoming) {
    auto* transition = new TransitionFade();
    transition->initFade(seconds, incoming, colorBlack);
    return autoreleased(transition);
}

bool TransitionFade::initTransition(float seconds, Scene* incoming) {
    initFade(seconds, incoming, colorBlack);
    return true;
}

bool TransitionFade::initFade(float seconds, Scene* incoming, const RgbColor& color) {
    // Qualified on purpose: the override of initTransition calls initFade, so a virtual call here
    // would recurse without end.
    TransitionScene::initTransition(seconds, incoming);
    // Alpha starts at 0, so the layer is clear until FadeIn raises it.
    color_ = RgbaColor{color.r, color.g, color.b, 0};
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    LayerColor* layer = LayerColor::create(color_);
    getIncomingScene()->setVisible(false);
    addChildWithZAndTag(layer, 2, fadeLayerTag);
    Node* fadeLayer = findChildByTag(fadeLayerTag);
    // A duration of 1.2 gives 0.6 for each fade.
    float half = getDuration() * 0.5f;
    if (half == 0.0f) {
        half = FLT_EPSILON;
    }
    fadeLayer->startAction(Sequence::createFromList({
        FadeIn::create(half),
        CallFunc::create(this, &TransitionScene::hideOutgoingShowIncoming),
        FadeOut::create(half),
        CallFunc::create(this, &TransitionScene::finishTransition),
    }));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    // With its steps: cut short, they would hold this transition (their
    // callbacks' target) and both scenes for good.
    removeChildByTagWithCleanup(fadeLayerTag, true);
}

}  // namespace engine
