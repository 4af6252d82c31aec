#pragma once
// An invisible widget that only shows a tooltip while the pointer is over a
// target node: it copies the target's box (size times scale, anchor,
// position) once, so its menu must sit at (0, 0) in the target's parent.
// While the target or the target's parent is hidden the element is not
// updated at all, so a tooltip showing when the target was hidden stays until
// the element updates again. The target is not retained and must outlive the
// element (panels create and destroy both together).

#include <string>

#include "game/gui/GuiWidget.h"

namespace game {

class GuiHoverElement : public GuiWidget {
public:
    static GuiHoverElement* create(engine::Node* target, const std::string& tooltipText);
    bool initWithTarget(engine::Node* target, const std::string& tooltipText);

    void update(float dt) override;

    engine::Node* getTarget() const { return target_; }

private:
    engine::Node* target_ = nullptr;
};

}  // namespace game
