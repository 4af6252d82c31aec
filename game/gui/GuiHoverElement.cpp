/*
 * Lays an undrawn widget over a target node, copying the target's box at creation and passing
 * updates on to GuiWidget while the target is shown.
 */
#include "game/gui/GuiHoverElement.h"

namespace game {

GuiHoverElement* GuiHoverElement::create(engine::Node* target, const std::string& tooltipText) {
    auto* element = new GuiHoverElement();
    if (!element->initWithTarget(target, tooltipText)) {
        element->release();
        return nullptr;
    }
    return engine::autoreleased(element);
}

bool GuiHoverElement::initWithTarget(engine::Node* target, const std::string& tooltipText) {
    if (target == nullptr || !GuiWidget::init()) {
        return false;
    }
    setKind(GuiWidgetKindHoverElement);
    setTag(1);
    target_ = target;
    tooltip = tooltipText;
    const engine::Size size = target->getContentSize();
    // The target's scale goes into the size, as the element isn't scaled itself: 50 x 20 at scale
    // 2 gives 100 x 40.
    setContentSize(engine::Size(size.width * target->getScaleX(), size.height * target->getScaleY()));
    setAnchorPoint(target->getAnchorPoint());
    setPosition(target->getPosition());
    return true;
}

void GuiHoverElement::update(float dt) {
    if (isDisabled() || !target_->isVisible()) {
        return;
    }
    // Visibility is checked on the target and its direct parent, no higher.
    const engine::Node* parent = target_->getParent();
    if (parent != nullptr && !parent->isVisible()) {
        return;
    }
    GuiWidget::update(dt);
}

}  // namespace game
