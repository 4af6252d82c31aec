#pragma once
// GuiMenu is the container through which a panel takes mouse input: a mouse
// layer whose widgets it polls every 1/60 s and to which it routes the left
// button and mouse moves, and whose listener (the panel) receives every event
// of those widgets through Node::widgetEvent.
//
// Widgets join with addWidget (owner set, added as a child keeping z and tag,
// appended to the list) and leave with removeWidget. The list holds plain
// pointers in the order of adding; the children keep the widgets alive. A
// poll or a mouse dispatch walks a copy of the list holding a strong reference
// to each widget and to the menu itself, and skips widgets that left the menu
// meanwhile, so listeners may add or remove widgets, or remove the menu,
// while handling an event. A widget destroyed by other means leaves the list
// by itself.
//
// The menu receives mouse calls whether or not it or its widgets are visible;
// panels stop input with the layer's inputDisabled flag or the widgets'
// disabled flags. The pointer is held where it is on the screen: when the
// menu moves (its panel slides) while the mouse stands still, each poll
// takes the stored position along, so a widget sliding away from under a
// still pointer stops being hovered and takes its tooltip with it. Main
// thread only.
//
// A press, release or move acts where that event put the pointer: each
// widget is given the event's position before the menu tests it, so several
// events in one frame (a move, then a click) each meet the widget under
// them, in the order they came. Hover states and tooltips follow the poll.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace game {

class GuiWidget;

class GuiMenu : public engine::Layer {
public:
    // The poll interval.
    static constexpr float pollInterval = 0.01666667f;

    ~GuiMenu() override;

    // Autoreleased, the stored mouse position at (0, 0); null when init fails.
    static GuiMenu* create(engine::Node* listener);
    bool initWithListener(engine::Node* listener);

    void addWidget(GuiWidget* widget);
    // Removes the widget from the children (with cleanup) and the list; a
    // widget not in the list is logged and nothing changes.
    void removeWidget(GuiWidget* widget);

    // The scheduled poll: copies the mouse position (carried over to where
    // the menu now stands when it moved since the last poll and the mouse
    // did not), then gives each widget the truncated pointer, the time step
    // and its update.
    void poll(float dt);

    void onLeftMouseDown() override;
    void onLeftMouseUp() override;
    void onMouseMoved() override;

    engine::Node* getListener() const { return listener_; }
    const engine::Point& getPointer() const { return pointer_; }
    const std::vector<GuiWidget*>& getWidgets() const { return widgets_; }

    // A widget being destroyed leaves the list without a log.
    void forgetWidget(GuiWidget* widget);

private:
    template <class Action>
    void dispatch(Action action);
    // The pointer of the mouse event being dispatched: the stored mouse
    // position, carried along when the menu moved under a still mouse.
    engine::Point eventPointer();
    // dispatch, each widget first given the event's pointer.
    template <class Action>
    void dispatchAtEvent(Action action);

    engine::Node* listener_ = nullptr;
    engine::Point pointer_;
    std::vector<GuiWidget*> widgets_;
    // The menu's place on the screen at the last poll.
    engine::AffineTransform polledToWorld_;
    bool polled_ = false;
};

}  // namespace game
