#pragma once
// PartRotator turns a placed gun, laser turret or shield generator of the
// ship designer with the mouse ('r' held over it) and draws fields of fire.
// While a rotation runs the part follows the pointer's angle about it (a
// quarter turn of the pointer clockwise adds 90 to its rotation, which is in
// degrees clockwise), a dial of ticks and the angle ("%.1f" of 360 minus the
// rotation) fade in about it, a grab handle marks the pointer, and its
// field of fire is drawn; in mirror mode the part nearest its mirrored place
// takes the mirrored rotation (360 minus the rotation). Parts that cannot be
// turned: a full circle of view ("part has 360 degree field of view"), and,
// silently, missile turrets, engines and the other kinds.
//
// Fields of fire: a sector of the part's field of view at its range, filled
// faintly with its outline and a dashed centre line (a shield generator
// draws its arc only); drawn for every placed part but reactors and engines
// while the designer's "field of fire" switch is on (fading over 0.5 s after
// it goes off), for the part being turned, and for a palette part held over
// the grid (missile turrets included, mirrored in mirror mode).
//
// Coordinates: parts in grid units, drawing in the designer's screen points
// through its view. The rotator is a node of the designer whose child is the
// angle label; it draws into three draw nodes the designer clears every
// frame. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
}  // namespace engine

namespace game {

class DesignModel;
class ShipDesignPart;
struct PartSpec;

// What the rotator reads of the designer and draws into. Empty functions
// read as 0, false or -1 (times) and do nothing.
struct PartRotatorHost {
    // The view, the placed parts, mirror mode and picking. Not owned.
    DesignModel* model = nullptr;
    // The pointer in screen points.
    std::function<engine::Point()> pointer;
    std::function<float()> gameClock;
    std::function<float()> windowClock;
    // MainMenuWindow::showInfoMessage (text, seconds, sound code).
    std::function<void(const std::string& text, float seconds, int soundCode)> showInfoMessage;
    // The next 'e' release adds no point (a rotation began).
    std::function<void()> swallowNextAdd;
    // The "field of fire" switch and the window-clock times it last went on
    // and off (-1 none).
    std::function<bool()> showAllFieldsOfFire;
    std::function<float()> showAllOnTime;
    std::function<float()> showAllOffTime;
    // Sector outlines and shield arcs; sector fills; the grab handle, dial
    // and centre lines (antialiased). Not retained.
    engine::DrawNode* outlineNode = nullptr;
    engine::DrawNode* fillNode = nullptr;
    engine::DrawNode* antialiasNode = nullptr;
};

class PartRotator : public engine::Node {
public:
    // One tick of the dial: its angle (degrees) and length.
    struct DialTick {
        float angle = 0.0f;
        float length = 0.0f;
    };

    // Autoreleased.
    static PartRotator* create(PartRotatorHost host);
    bool init() override;

    void beginRotation(ShipDesignPart& part);
    void endRotation();
    // Each frame: follows the pointer and draws (nothing without a part).
    void update(float dt) override;
    // The sector of a placed part (guns, lasers, shield generators).
    void drawFieldOfFire(const ShipDesignPart& part);
    // The sector of a palette part held at a screen point (its mirror image
    // too in mirror mode).
    void drawFieldOfFire(const PartSpec& spec, engine::Point screen);
    void drawAllFieldsOfFire();
    // A part leaving the editor: a rotation of it ends.
    void partRemoving(const ShipDesignPart& part);

    bool rotating() const { return rotating_; }
    ShipDesignPart* selectedPart() const { return selected_; }
    engine::LabelBMFont* angleLabel() const { return label_; }
    PartRotatorHost& host() { return host_; }

    // The label's text for a rotation: "%.1f" of 360 - |fmod(rotation, 360)|.
    static std::string angleText(float rotation);
    // The dial of a part by its catalogue size code: every 10 degrees for
    // one square and 2 x 2 parts, every 5 for the others; the quarters long.
    static std::vector<DialTick> dialTicks(int32_t catalogueSizeCode);
    // A sector's outline: the centre, then 31 points at `radius` from
    // heading + fov / 2 down to heading - fov / 2 (degrees, anticlockwise
    // from +x).
    static std::vector<engine::Point> sectorPoints(engine::Point centre, float radius, float headingDegrees,
                                                   float fov);

private:
    explicit PartRotator(PartRotatorHost host);
    engine::Point pointerGrid() const;
    float gameClock() const;
    float windowClock() const;
    bool showAll() const;
    void drawGrabHandle(engine::Point cursor, engine::Point centre, float fade);
    void drawDial(const ShipDesignPart& part, engine::Point centre, float radius, float fade);
    void turnMirrorPartner();
    void drawSector(engine::Point centre, float radius, float heading, float fov, int32_t unitType,
                    float strength);

    PartRotatorHost host_;
    ShipDesignPart* selected_ = nullptr;
    engine::Point previousDirection_;
    engine::LabelBMFont* label_ = nullptr;
    bool rotating_ = false;
    float fadeInStart_ = -1.0f;
};

}  // namespace game
