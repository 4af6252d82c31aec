#pragma once
// The scene change the game uses everywhere: the screen fades to the colour
// (black) over the first half of the duration, the incoming scene takes the
// outgoing one's place under the colour, and the colour fades away over the
// second half. A half of 0 seconds is stretched to FLT_EPSILON, so even a
// zero-length fade switches on a later frame.

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

class TransitionFade : public TransitionScene {
public:
    // The tag of the colour layer while the fade runs.
    static constexpr int fadeLayerTag = static_cast<int>(0xFADEFADEu);

    TransitionFade() = default;

    // A black fade to the incoming scene, for Director::replaceScene.
    static TransitionFade* create(float seconds, Scene* incoming);

    bool initTransition(float seconds, Scene* incoming) override;
    virtual bool initFade(float seconds, Scene* incoming, const RgbColor& color);

    void onEnter() override;
    void onExit() override;

    const RgbaColor& getFadeColor() const { return color_; }

private:
    RgbaColor color_{0, 0, 0, 0};
};

}  // namespace engine
