#pragma once
// The ship designer's controller: what the player's keys, wheel, mouse and
// the editing commands of the designer's panels do to the design model, and
// the frame-by-frame part of the designer that is not drawing. The window
// (ShipBuilder) owns one beside its DesignModel and ShipDesignValidator,
// hands it every input while it is shown, calls update() every frame, then
// draws what the model and this controller hold.
//
// Editing modes: idle; adding a point ('e' held: the add preview); moving a
// point or a part ('q' held); rotating a part ('r' held, through the
// rotator); panning (Space held, the view follows the mouse) and gliding
// (after a flick or a released direction key, up to 0.75 s); erasing (the
// design fades out over 1 s). The cursor target (what 'q', 'r', Delete and
// 'e' act on) is found every frame unless a part or point is moving.
//
// Times: the window clock for what the window animates (adding, glides,
// zoom, the erase fade, the fields of fire), the game clock (menuClock) for
// switches, saves, slides of the view and validations, as the designer's
// rules have it. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/designer/CursorTarget.h"
#include "game/designer/DesignModelHost.h"
#include "game/designer/ViewSlide.h"
#include "game/gui/PointerFlick.h"
#include "game/gui/WheelZoomEase.h"

namespace game {

class DesignModel;
class ShipDesignPart;
class ShipDesignValidator;
struct PalettePart;
struct ShipBuilderHost;
struct ValidationRules;

// What the controller asks of its window; every entry may be empty.
struct DesignerActions {
    // A sound on the hud channel.
    std::function<void(int soundId)> playSound;
    // MainMenuWindow::showInfoMessage (text, seconds, sound code).
    std::function<void(const std::string& text, float seconds, int soundCode)> showInfoMessage;
    // showMenuWindow (window id, seconds).
    std::function<void(int windowId, float seconds)> showMenuWindow;
    // The window is being hidden or fading out (Escape and the wheel are
    // ignored then).
    std::function<bool()> windowHiding;
    // A switch of the window follows a key ('x' the snap switch, 'm' the
    // mirror switch).
    std::function<void(int tag, bool on)> setSwitch;
    // The validator's rules now (the settings and the profile's limits).
    std::function<ValidationRules()> validationRules;
};

// Per frame, from the window.
struct DesignerFrameInput {
    // The window is shown and not in its closing transition.
    bool active = true;
    bool mouseOverPanel = false;
    bool rightButtonHeld = false;
};

// A ring following the part held over the grid (grid coordinates).
struct HoverRing {
    bool visible = false;
    float radius = 0.0f;
    engine::Point position;
};

class DesignerController {
public:
    // Widget tags of the switches the keys keep in step.
    static constexpr int snapSwitchTag = 44;
    static constexpr int mirrorSwitchTag = 51;
    // Glides and held scroll keys move the view this fast (screen units/s).
    static constexpr float scrollSpeed = 700.0f;
    static constexpr float glideSeconds = 0.75f;
    // A flick glides at the pointer's speed over this last stretch of the pan.
    static constexpr float flickSpanSeconds = 0.1f;
    // A wheel notch: the zoom's rate right after it (natural-log units a
    // second, a thirtieth of the zoom per frame at 60 frames a second) falls
    // to nothing over this time.
    static constexpr float zoomNotchSeconds = 0.25f;
    static constexpr float zoomStartRate = 2.0f;

    // `heldKeys` is the window's key map (code -> press time, above 0 while
    // held); the references must outlive the controller.
    DesignerController(DesignModel& model, ShipDesignValidator& validator, DesignModelServices clocks,
                       DesignerActions actions, const ShipBuilderHost& host, const std::map<int, float>& heldKeys);

    // --- Input (the window calls these only while it is shown) -----------

    // The mouse is at a window point (before each handler and every frame).
    void pointerAt(engine::Point mouse);
    // Before a key or button handler: what lies under the pointer now (the
    // cursor target, whether a panel covers it), so the key acts on what is
    // under its own event rather than on the last frame's.
    void refreshPointerTarget(bool mouseOverPanel);
    // The profile the developer key and the view's centring act on.
    void setProfile(PlayerProfile* profile) { clocks_.profile = profile; }
    void onKeyDown(int key);
    void onKeyUp(int key);
    void onWheelUp();
    void onWheelDown();
    void onLeftMouseDown(bool mouseOverPanel);
    void onLeftMouseUp();
    // Pans while Space is held.
    void onMouseMoved();

    // --- Commands of the designer's panels -------------------------------

    // A palette part released over the grid (null: not a palette button).
    void dropPalettePart(const PalettePart* part);
    // The save button: refused within 2 s of the last save.
    void requestSave();
    // The erase button: the design fades out over 1 s, then goes.
    void requestErase();
    // The reset button: the slot's saved design again, or "no design saved".
    void requestReset();
    void toggleSnapToGrid();
    void toggleMirrorMode();
    // Refused in the game clock's first 5 s.
    void setShieldDisplay(bool on);
    void setArmourAreas(bool on);
    void toggleFieldsOfFire();
    // Moves the view by the build area's height, down then back up.
    void toggleBuildDirection();
    // The view glides to put a grid point at the screen centre (refused
    // while a glide runs).
    void startViewSlide(float seconds, engine::Point grid);
    // A validation 1.5 s from now (full).
    void scheduleFullValidation();
    // Validates now; the unsaved-changes mark is left alone.
    void validate(bool fullCheck);
    // A part was placed (the model tells the window): sound 29 and the
    // tutorial's first-armour and first-turret hints.
    void partCreated(const ShipDesignPart& part);
    // A part leaves the editor: the target drops it.
    void partRemoving(const ShipDesignPart& part);

    // --- Frame -----------------------------------------------------------

    void update(float dt, const DesignerFrameInput& input);

    // --- What the drawing reads --------------------------------------------

    const CursorTarget& cursorTarget() const { return target_; }
    engine::Point mouse() const { return mouse_; }
    bool mouseOutsideBuildArea() const { return mouseOutsideBuildArea_; }
    // Adding a point: 'e' is down (and since when, window clock).
    bool addPending() const { return addPending_; }
    float addPendingTime() const { return addPendingTime_; }
    // The point being added would come closer than 50 to an edge of the
    // half outline (or an edge to it, to another point).
    bool addPreviewTooClose() const { return addPreviewTooClose_; }
    // The next 'e' release adds nothing (a palette part was held, or a
    // rotation began); the next left release clears it.
    bool swallowNextAdd() const { return swallowNextAdd_; }
    // The ripple at the newest point (window clock, -1 none).
    float lastAddedTime() const { return lastAddedTime_; }
    engine::Point lastAddedPoint() const { return lastAddedPoint_; }
    // 1, falling to 0 while the design is erased.
    float fadeFactor() const { return fadeFactor_; }
    float eraseStart() const { return eraseStart_; }
    bool shieldDisplay() const { return shieldDisplay_; }
    // Game clock when "armor areas" was switched on; -1 off.
    float armourAreasTime() const { return armourAreasTime_; }
    bool showFieldsOfFire() const { return showFieldsOfFire_; }
    float fieldsOfFireOnTime() const { return fieldsOfFireOnTime_; }
    float fieldsOfFireOffTime() const { return fieldsOfFireOffTime_; }
    bool buildDirectionTurned() const { return buildDirection_; }
    const HoverRing& hoverRing() const { return hoverRing_; }
    // The coordinate labels beside a dragged point: their opacity 0 to 1.
    float pointLabelOpacity() const { return pointLabelOpacity_; }
    // How far the menu background has scrolled with the view.
    engine::Point backdropOffset() const { return backdropOffset_; }
    float timeInWindow() const { return timeInWindow_; }
    // The glide after a flick or a released direction key.
    engine::Point glideDirection() const { return glideDirection_; }
    float glideSpeed() const { return glideSpeed_; }
    bool gliding() const { return glideStart_ > 0.0f; }
    // The window clock of the running wheel zoom's notch; 0 none.
    float zoomInStart() const { return zoomIn_.startClock(); }
    float zoomOutStart() const { return zoomOut_.startClock(); }
    // The shield generators linked to each other (rebuilt when a shield
    // generator changes), and the hull's shield outline (screen).
    const std::vector<std::vector<const ShipDesignPart*>>& shieldLinks();
    void dropShieldLinks() { shieldLinksValid_ = false; }
    const std::vector<engine::Point>& shieldOutlinePoints() const { return shieldOutline_; }
    // The build-area upgrade label: shown while its animation runs.
    struct UpgradeLabel {
        bool shown = false;
        float scale = 0.0f;
        float opacity = 0.0f;
    };
    const UpgradeLabel& upgradeLabel() const { return upgradeLabel_; }
    float lastConstructionTime() const { return lastConstructionTime_; }
    // The view glide the window can start on its own (centring a design).
    const ViewSlide& viewSlide() const { return viewSlide_; }

private:
    float windowClock() const;
    float gameClock() const;
    void sound(int soundId) const;
    void message(const std::string& text, float seconds) const;
    bool held(int key) const;

    void addPointAtCursor();
    void insertPointAtTarget();
    void deleteAtTarget();
    void endMoves();
    void flick();
    void addGlide(engine::Point direction);
    // The view moved by `step` screen units (the background follows).
    void scrollView(engine::Point step);

    void updateTimers();
    void scrollWithKeys(float dt);
    void updateGlide(float dt, const DesignerFrameInput& input);
    void updateZoom();
    void updateEraseFade();
    void updateUpgradeLabel();
    void updateCursorTarget(const PalettePart* held);
    void updateHoverRing(const PalettePart* held);
    void updatePointLabels();
    void updateAddPreview();

    DesignModel& model_;
    ShipDesignValidator& validator_;
    DesignModelServices clocks_;
    DesignerActions actions_;
    const ShipBuilderHost& host_;
    const std::map<int, float>& heldKeys_;

    engine::Point mouse_;
    engine::Point previousMouse_;
    bool mouseOutsideBuildArea_ = true;
    bool mouseOverPanel_ = false;
    CursorTarget target_;
    HoverRing hoverRing_;
    // The part the information panel was last told to show (-1 none).
    int32_t shownInfoPart_ = -1;

    bool addPending_ = false;
    float addPendingTime_ = 0.0f;
    bool swallowNextAdd_ = false;
    bool addPreviewTooClose_ = false;
    float lastAddedTime_ = -1.0f;
    engine::Point lastAddedPoint_;

    // Panning and gliding (window clock; 0 = no glide).
    engine::Point lastPanMouse_;
    PointerFlick panFlick_{flickSpanSeconds};
    engine::Point glideDirection_;
    float glideSpeed_ = 0.0f;
    float glideStart_ = 0.0f;
    engine::Point backdropOffset_;
    // The wheel: each notch zooms by a quarter in natural-log units (about
    // 1.28 times), easing over 0.25 s as time passes.
    WheelZoomEase zoomIn_{zoomNotchSeconds, zoomStartRate, WheelZoomEase::Curve::Linear};
    WheelZoomEase zoomOut_{zoomNotchSeconds, zoomStartRate, WheelZoomEase::Curve::Linear};
    ViewSlide viewSlide_;

    bool rotating_ = false;
    float pointLabelOpacity_ = 0.0f;
    float pointLabelsFadeOutStart_ = -1.0f;

    float eraseStart_ = 0.0f;
    float fadeFactor_ = 1.0f;
    float resetTime_ = -1.0f;
    float lastConstructionTime_ = -100.0f;
    float fullValidateTime_ = -1.0f;
    float timeInWindow_ = 0.0f;

    bool shieldDisplay_ = true;
    float armourAreasTime_ = -1.0f;
    bool showFieldsOfFire_ = false;
    float fieldsOfFireOnTime_ = -1.0f;
    float fieldsOfFireOffTime_ = -1.0f;
    bool buildDirection_ = false;

    std::vector<std::vector<const ShipDesignPart*>> shieldLinks_;
    bool shieldLinksValid_ = false;
    std::vector<engine::Point> shieldOutline_;
    UpgradeLabel upgradeLabel_;
};

}  // namespace game
