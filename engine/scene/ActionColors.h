#pragma once
// Opacity and colour actions. They act only on targets with the colour and
// opacity operations (RGBAProtocol) and leave other nodes untouched. A fade in
// always runs from 0 to 255 (the start opacity is not read), a fade out from
// 255 to 0; each reverses into the other. TintTo moves the real colour from
// the one at start to the destination and has no reverse.

#include "engine/base/Types.h"
#include "engine/scene/ActionInterval.h"

namespace engine {

class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);

    FadeIn* copyObject() const override;
    ActionInterval* reverse() const override;
    void update(float t) override;
};

class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);

    FadeOut* copyObject() const override;
    ActionInterval* reverse() const override;
    void update(float t) override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, const RgbColor& color);

    TintTo* copyObject() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RgbColor to_;
    RgbColor from_;
};

}  // namespace engine
