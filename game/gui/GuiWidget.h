#pragma once
// GuiWidget is the base of the game's controls (buttons, sliders, switches,
// hover elements). A widget lives inside one GuiMenu, which polls it 60 times
// a second and routes the mouse to it; it reports to the menu's listener
// through Node::widgetEvent (its node tag, a GuiEventCode, itself).
//
// The base owns what every widget shares: the fade level (alpha ratio) with
// timed fades, the widget clock, the pointer position the menu hands over
// (at each poll, and before each mouse event it dispatches, the event's own
// position), the hit test against that position, the hover state and the
// tooltip shown through the game's current cursor, and the disabled flag. A
// widget counts as hovered only while it and every node above it are
// visible, so the widgets of a hidden window (menu windows stay in the scene
// when hidden) show no tooltips under the pointer.
// Subclasses call GuiWidget::update first in their own update, decide for
// themselves what "disabled" silences, and override the press, release and
// drag hooks the menu calls.
//
// Lifetime: the menu's children hold the widget; the menu keeps a plain list
// and clears the owner link when the widget leaves it. The menu holds a strong
// reference to every widget it dispatches to, so a listener may remove the
// widget (or the whole menu) from inside the widget's own event. The cursor is
// retained, so a widget outliving its screen's cursor stays safe.

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

namespace game {

class GuiMenu;
class MouseCursor;

enum GuiWidgetKind : int32_t {
    GuiWidgetKindButton = 0,
    GuiWidgetKindSlider = 1,
    GuiWidgetKindSwitch = 4,
    GuiWidgetKindHoverElement = 6,
};

enum GuiEventCode : int32_t {
    GuiEventPressed = 1001,
    GuiEventReleased = 1003,
    GuiEventContinuing = 1004,
};

class GuiWidget : public engine::Node {
public:
    ~GuiWidget() override;

    // Ratio 1, floor 0, clocks 0, a new id, the current cursor, no fades,
    // flags cleared, empty tooltip.
    bool init() override;

    // One poll step: clock, fades, hover and tooltip. Called by the menu.
    void update(float dt) override;
    virtual void setDisabled(bool disabled);
    // Do nothing while the ratio is already 1 (in) or below 1 (out). Instant
    // sets the ratio at once (0 out, not the floor); timed fades run from the
    // widget clock over `duration` seconds.
    virtual void fadeIn(float duration, bool instant);
    virtual void fadeOut(float duration, bool instant);
    // Fades the hovered widget's tooltip out while the pointer stays on it,
    // once the widget's action makes the hint stale (it would cover what the
    // action brings up beside it). It shows again when the pointer comes back.
    void dismissTooltip();

    // Called by the menu: a left press while the pointer is over the widget,
    // a left release (see receivesReleaseAnywhere), a mouse move.
    virtual void onPress() {}
    virtual void onRelease() {}
    virtual void onMouseMoved() {}
    // Whether the menu passes a release that happens off the widget.
    virtual bool receivesReleaseAnywhere() const { return false; }

    // The pointer position the menu last handed over (the poll's, or the
    // mouse event's being dispatched), taken from the menu's space into the
    // widget's, lies within the content rectangle (edges included). False
    // outside a menu.
    bool isMouseOver();
    // The widget and every node above it are visible.
    bool shownInScene() const;
    // That pointer position in the widget's node space.
    engine::Point pointerInWidgetSpace();

    // The menu's side of adding, polling and removing.
    void setOwner(GuiMenu* owner) { owner_ = owner; }
    GuiMenu* getOwner() const { return owner_; }
    void setPointer(int x, int y) {
        pointerX_ = x;
        pointerY_ = y;
    }
    void addMenuTime(float dt) { menuClock_ += dt; }

    int32_t getKind() const { return kind_; }
    int32_t getWidgetId() const { return widgetId_; }
    bool isDisabled() const { return disabled_; }
    bool isHovered() const { return hovered_; }
    bool isFadeUsed() const { return fadeUsed_; }
    float getAlphaRatio() const { return alphaRatio_; }
    float getWidgetClock() const { return widgetClock_; }
    float getMenuClock() const { return menuClock_; }
    MouseCursor* getCursor() const { return cursor_; }

    // Panels write these directly after creating the widget.
    std::string tooltip;
    float fadeFloor = 0.0f;

    // The id the next widget takes; ids are never reused.
    static int32_t nextWidgetId();

protected:
    // Sends the event to the listener of the menu; nothing outside a menu.
    void report(int32_t code);
    // An interface click: hud channel, not looped, at (0, 0). Silent while no
    // audio manager exists (tests, tools).
    static void playInterfaceSound(int32_t soundId);

    void setKind(int32_t kind) { kind_ = kind; }
    void setAlphaRatio(float ratio) { alphaRatio_ = ratio; }

private:
    float fadeProgress(float start) const;

    float alphaRatio_ = 1.0f;
    GuiMenu* owner_ = nullptr;
    float widgetClock_ = 0.0f;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    int32_t kind_ = GuiWidgetKindButton;
    int32_t widgetId_ = -1;
    float menuClock_ = 0.0f;
    MouseCursor* cursor_ = nullptr;  // retained
    bool hovered_ = false;
    bool fadeUsed_ = false;
    bool disabled_ = false;
    float fadeInStart_ = -1.0f;
    float fadeOutStart_ = -1.0f;
    float fadeDuration_ = 0.0f;
};

}  // namespace game
