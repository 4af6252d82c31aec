#pragma once
// Scale and rotation actions. Both read the target's values at start and move
// them linearly to the destination; neither has a reverse. RotateTo turns the
// short way: from 350 to 10 degrees it turns by +20, not -340.

#include "engine/scene/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* createXY(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    ScaleTo* copyObject() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float startScaleX_ = 0.0f;
    float startScaleY_ = 0.0f;
    float endScaleX_ = 0.0f;
    float endScaleY_ = 0.0f;
    float deltaX_ = 0.0f;
    float deltaY_ = 0.0f;
};

class RotateTo : public ActionInterval {
public:
    // The same destination angle (degrees) for both rotation axes.
    static RotateTo* create(float duration, float angle);
    bool initAngles(float duration, float angleX, float angleY);

    RotateTo* copyObject() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float destinationAngleX_ = 0.0f;
    float startAngleX_ = 0.0f;
    float deltaAngleX_ = 0.0f;
    float destinationAngleY_ = 0.0f;
    float startAngleY_ = 0.0f;
    float deltaAngleY_ = 0.0f;
};

}  // namespace engine
