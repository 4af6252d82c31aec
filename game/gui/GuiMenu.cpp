/*
 * Feeds the pointer and mouse button events to a list of widgets. A scheduled poll stores the
 * pointer together with the menu's transform and updates the widgets; mouse events work out their
 * own pointer from that stored pair and call the widgets' handlers. Both go through dispatch,
 * which walks a copy of the list so that handlers may change the list itself.
 */
#include "game/gui/GuiMenu.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "game/gui/GuiWidget.h"

namespace game {

// Widgets may live on through other references, so their link back to this menu is cut.
GuiMenu::~GuiMenu() {
    for (GuiWidget* widget : widgets_) {
        widget->setOwner(nullptr);
    }
}

GuiMenu* GuiMenu::create(engine::Node* listener) {
    auto* menu = new GuiMenu();
    if (!menu->initWithListener(listener)) {
        menu->release();
        return nullptr;
    }
    engine::autoreleased(menu);
    menu->mousePosition = engine::Point(0.0f, 0.0f);
    return menu;
}

bool GuiMenu::initWithListener(engine::Node* listener) {
    if (!Layer::init()) {
        return false;
    }
    setIgnoreAnchorForPosition(false);
    setAnchorPoint(engine::Point(0.0f, 0.0f));
    listener_ = listener;
    setPosition(engine::Point(0.0f, 0.0f));
    scheduleRepeating(&GuiMenu::poll, pollInterval);
    registerMouseLayer();
    return true;
}

// The list isn't checked for duplicates: a widget must be added once, or it would be handled twice
// in each walk.
void GuiMenu::addWidget(GuiWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    widget->setOwner(this);
    addChildWithZAndTag(widget, widget->getZOrder(), widget->getTag());
    widgets_.push_back(widget);
}

void GuiMenu::removeWidget(GuiWidget* widget) {
    // Widgets are matched by serial number. Null matches nothing and ends in the log message.
    const auto found = std::find_if(widgets_.begin(), widgets_.end(), [widget](const GuiWidget* w) {
        return widget != nullptr && w->getSerial() == widget->getSerial();
    });
    if (found == widgets_.end()) {
        engine::logMessage("ERROR IN REMOVING WIDGET: WIDGET WAS NOT FOUND FROM MENU");
        return;
    }
    // List and owner are cleared before the child is removed, since that removal may drop the last
    // reference and destroy the widget.
    GuiWidget* listed = *found;
    widgets_.erase(found);
    listed->setOwner(nullptr);
    removeChildNode(listed, true);
}

void GuiMenu::forgetWidget(GuiWidget* widget) {
    widgets_.erase(std::remove(widgets_.begin(), widgets_.end(), widget), widgets_.end());
}

template <class Action>
void GuiMenu::dispatch(Action action) {
    const engine::RefPtr<GuiMenu> self(this);
    // Widgets added by an action aren't in this copy and first take part in the next walk.
    std::vector<engine::RefPtr<GuiWidget>> walk(widgets_.begin(), widgets_.end());
    for (const engine::RefPtr<GuiWidget>& widget : walk) {
        if (widget->getOwner() != this) {
            continue;  // removed by an earlier event of this walk
        }
        action(widget.get());
    }
}

void GuiMenu::poll(float dt) {
    const engine::AffineTransform toWorld = localToWorldTransform();
    // On the first poll there is no stored transform to compare with, hence polled_. Example: the
    // pointer is at x 100 and the menu slides 30 to the right; the screen position stays 100, so
    // the local x becomes 70.
    if (polled_ && mousePosition == pointer_ && !(toWorld == polledToWorld_)) {
        // Moved under a still mouse: the pointer keeps its place on the screen.
        const engine::Point onScreen = engine::pointApplyAffineTransform(pointer_, polledToWorld_);
        mousePosition = engine::pointApplyAffineTransform(onScreen, worldToLocalTransform());
    }
    polledToWorld_ = toWorld;
    polled_ = true;
    pointer_ = mousePosition;
    dispatch([this, dt](GuiWidget* widget) {
        widget->setPointer(static_cast<int>(pointer_.x), static_cast<int>(pointer_.y));
        widget->addMenuTime(dt);
        widget->update(dt);
    });
}

// Changes no stored state, so the next poll still sees the menu's move and carries the pointer
// along itself.
engine::Point GuiMenu::eventPointer() {
    if (polled_ && mousePosition == pointer_) {
        // No move since the last poll: the pointer keeps its place on the
        // screen, wherever the menu has gone since.
        const engine::AffineTransform toWorld = localToWorldTransform();
        if (!(toWorld == polledToWorld_)) {
            const engine::Point onScreen = engine::pointApplyAffineTransform(pointer_, polledToWorld_);
            return engine::pointApplyAffineTransform(onScreen, worldToLocalTransform());
        }
    }
    return mousePosition;
}

template <class Action>
void GuiMenu::dispatchAtEvent(Action action) {
    // Worked out once before the walk, so a handler that moves the menu doesn't shift the pointer
    // for the remaining widgets.
    const engine::Point at = eventPointer();
    dispatch([&at, &action](GuiWidget* widget) {
        widget->setPointer(static_cast<int>(at.x), static_cast<int>(at.y));
        action(widget);
    });
}

void GuiMenu::onLeftMouseDown() {
    dispatchAtEvent([](GuiWidget* widget) {
        if (widget->getKind() != GuiWidgetKindHoverElement && widget->isMouseOver()) {
            widget->onPress();
        }
    });
}

void GuiMenu::onLeftMouseUp() {
    dispatchAtEvent([](GuiWidget* widget) {
        if (widget->getKind() != GuiWidgetKindHoverElement &&
            (widget->receivesReleaseAnywhere() || widget->isMouseOver())) {
            widget->onRelease();
        }
    });
}

void GuiMenu::onMouseMoved() {
    // Moves go out without a hit test, so a held slider knob can follow the pointer beyond the
    // slider's box.
    dispatchAtEvent([](GuiWidget* widget) { widget->onMouseMoved(); });
}

}  // namespace game
