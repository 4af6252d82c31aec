/*
 * Lets the pointer turn a placed part and draws the sectors that parts cover. beginRotation
 * selects a part and records the pointer's direction from it; each update then applies the angle
 * swept since the previous one, redraws the handle, dial and sector, and in mirror mode turns the
 * partner the opposite way. endRotation drops the selection. The selected part is held by plain
 * pointer, so partRemoving has to be called while that part still exists. Clocks, pointer, model
 * and draw nodes come from the host, and its callbacks are tested before they are called.
 */
#include "game/designer/PartRotator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "engine/render/LabelBMFont.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/designer/DesignModel.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

constexpr float degrees = std::numbers::pi_v<float> / 180.0f;
const RgbaColorF yellow{1.0f, 1.0f, 0.0f, 1.0f};
const RgbaColorF green{0.0f, 1.0f, 0.0f, 1.0f};
// A grab handle's arrow heads open this far from their direction.
constexpr float arrowOpening = 126.28f;

// A zero vector stays zero instead of dividing by zero, as happens when the pointer lies exactly
// on the part's centre.
Point unit(Point v) {
    const float length = std::hypot(v.x, v.y);
    return length > 0.0f ? Point(v.x / length, v.y / length) : Point();
}

// Positive angles turn anticlockwise with y up: (1, 0) by 90 degrees becomes (0, 1).
Point turned(Point v, float angleDegrees) {
    const float c = std::cos(angleDegrees * degrees);
    const float s = std::sin(angleDegrees * degrees);
    return Point(v.x * c - v.y * s, v.x * s + v.y * c);
}

// Eases from 0 to 1 with no slope at either end; 0.5 maps to 0.5, and input outside 0 to 1 is held
// at the ends.
float smootherstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

bool turnable(int32_t unitType) {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_LASER ||
           unitType == UNIT_SHIP_PART_SHIELD_GENERATOR;
}

// The heading of a part's sector (degrees anticlockwise from +x): rotation
// 0 faces up, positive rotations turn clockwise.
float headingOf(float rotation) { return 360.0f - std::fmod(rotation, 360.0f) + 90.0f; }

}  // namespace

PartRotator::PartRotator(PartRotatorHost host) : host_(std::move(host)) {}

PartRotator* PartRotator::create(PartRotatorHost host) {
    auto* rotator = new PartRotator(std::move(host));
    if (!rotator->init()) {
        // Released rather than deleted, because nodes are reference counted.
        rotator->release();
        return nullptr;
    }
    return engine::autoreleased(rotator);
}

bool PartRotator::init() {
    if (!engine::Node::init()) {
        return false;
    }
    setContentSize(engine::Size(100.0f, 100.0f));
    label_ = createLabel("futurism_24p.fnt", "", Point(0.0f, 0.0f), Point(200.0f, 200.0f), this, noZOrder, 1.0f);
    // The label is made once and kept; it stays invisible until a rotation begins.
    label_->setOpacity(0);
    return true;
}

std::string PartRotator::angleText(float rotation) {
    char text[32];
    // The result lies above 0 and up to 360, so it fits the buffer: rotation 0 reads "360.0" and
    // 90 reads "270.0".
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(360.0f - std::fabs(std::fmod(rotation, 360.0f))));
    return text;
}

std::vector<PartRotator::DialTick> PartRotator::dialTicks(int32_t catalogueSizeCode) {
    // The two smallest sizes have a short dial with room for 36 ticks; the others get 72. Ticks at
    // the quarter turns are longer.
    const int step = catalogueSizeCode == PART_SIZE_ONE_SQUARE || catalogueSizeCode == PART_SIZE_TWO_BY_TWO ? 10 : 5;
    std::vector<DialTick> ticks;
    for (int a = 0; a < 360; a += step) {
        ticks.push_back(DialTick{static_cast<float>(a), a % 90 == 0 ? 30.0f : 10.0f});
    }
    return ticks;
}

// Returns 32 points: the centre, then 31 on the arc, running clockwise. Heading 90 with a field of
// 90 goes from 135 down to 45 degrees in steps of 3. drawSector relies on the centre being first.
std::vector<Point> PartRotator::sectorPoints(Point centre, float radius, float headingDegrees, float fov) {
    std::vector<Point> points{centre};
    for (int i = 0; i <= 30; ++i) {
        const float b = (headingDegrees + fov / 2.0f - fov / 30.0f * static_cast<float>(i)) * degrees;
        points.emplace_back(centre.x + radius * std::cos(b), centre.y + radius * std::sin(b));
    }
    return points;
}

float PartRotator::gameClock() const { return host_.gameClock ? host_.gameClock() : 0.0f; }

float PartRotator::windowClock() const { return host_.windowClock ? host_.windowClock() : 0.0f; }

bool PartRotator::showAll() const { return host_.showAllFieldsOfFire && host_.showAllFieldsOfFire(); }

// Needs a model; both callers check for one beforehand.
Point PartRotator::pointerGrid() const {
    const Point pointer = host_.pointer ? host_.pointer() : Point();
    return host_.model->view().toGrid(pointer);
}

void PartRotator::beginRotation(ShipDesignPart& part) {
    if (host_.model == nullptr) {
        return;
    }
    // With a full circle, or hardly any field or range, there is nothing to aim. Refusing also
    // ends a rotation already under way on another part.
    if (part.fieldOfView <= 1.0f || part.range <= 1.0f || part.fieldOfView >= 360.0f) {
        if (host_.showInfoMessage) {
            host_.showInfoMessage("part has 360 degree field of view", 2.0f, -1);
        }
        endRotation();
        return;
    }
    if (!turnable(part.unitType)) {
        endRotation();
        return;
    }
    if (host_.swallowNextAdd) {
        host_.swallowNextAdd();
    }
    selected_ = &part;
    // Stops a fade-out left over from the previous rotation, which would otherwise run against the
    // new fade-in.
    label_->cancelActions();
    label_->startAction(engine::FadeIn::create(0.5f));
    setPosition(host_.model->view().toScreen(part.position));
    fadeInStart_ = gameClock();
    // Recorded now so that the first update measures only movement from here, and the part does
    // not jump to face the pointer.
    previousDirection_ = unit(pointerGrid() - part.position);
    rotating_ = true;
}

void PartRotator::endRotation() {
    // The fade-out runs only if something was selected, so repeated calls do not restart it. The
    // start time of -1 below tells update that no fade is running.
    if (selected_ != nullptr) {
        selected_ = nullptr;
        label_->cancelActions();
        label_->startAction(engine::FadeOut::create(0.5f));
    }
    rotating_ = false;
    fadeInStart_ = -1.0f;
}

void PartRotator::partRemoving(const ShipDesignPart& part) {
    if (selected_ == &part) {
        endRotation();
    }
}

void PartRotator::update(float) {
    if (selected_ == nullptr || host_.model == nullptr) {
        return;
    }
    const DesignerView& view = host_.model->view();
    float fade = 0.0f;
    if (fadeInStart_ > 0.0f) {
        // The fade takes half a second: after 0.25 seconds the eased input is 0.5.
        fade = smootherstep(std::min(gameClock() - fadeInStart_, 0.5f) * 2.0f);
    }
    const Point centre = view.toScreen(selected_->position);
    setPosition(centre);
    const Point direction = unit(pointerGrid() - selected_->position);
    const float delta = previousDirection_.angleTo(direction) / degrees;
    const engine::Size footprint = partSizeToPixels(selected_->sizeCode);
    // Half the footprint's diagonal, so the full-grown dial passes through its corners.
    const float radius = 0.5f * std::hypot(footprint.width, footprint.height) * view.zoom;
    if (rotating_) {
        previousDirection_ = direction;
        // Rotation counts clockwise, hence the subtraction. Only the change since the last update
        // is applied, so it does not matter where around the part the pointer started.
        selected_->rotation -= delta;
        drawGrabHandle(host_.pointer ? host_.pointer() : Point(), centre, fade);
        // drawAllFieldsOfFire includes the selected part, and drawing it here as well would lay
        // the translucent fill twice.
        if (!showAll()) {
            drawFieldOfFire(*selected_);
        }
    }
    if (fadeInStart_ > 0.0f) {
        drawDial(*selected_, centre, radius, fade);
    }
    // Runs after the rotation has changed, so the partner follows in the same frame.
    if (host_.model->placement().mirrorMode) {
        turnMirrorPartner();
    }
}

void PartRotator::drawGrabHandle(Point cursor, Point centre, float fade) {
    engine::DrawNode* node = host_.antialiasNode;
    if (node == nullptr) {
        return;
    }
    node->appendDot(cursor, 5.0f * fade, yellow);
    const Point along = unit(centre - cursor);
    const Point n(-along.y, along.x);
    // Swings between 31 and 49 units, which makes the arrows pulse to and fro.
    const float reach = 40.0f + 9.0f * std::sin(2.0f * gameClock());
    // The two tips lie on either side of the cursor, at right angles to the line towards the part,
    // pointing the ways it can be dragged. With the cursor on the centre both collapse onto it.
    for (const auto& [tip, out] : {std::pair{cursor + n * reach, n}, std::pair{cursor - n * reach, n * -1.0f}}) {
        for (float opening : {arrowOpening, -arrowOpening}) {
            node->appendSegment(tip, tip + turned(out, opening) * 9.0f, 1.5f, yellow);
        }
    }
}

void PartRotator::drawDial(const ShipDesignPart& part, Point centre, float radius, float fade) {
    if (engine::DrawNode* node = host_.antialiasNode) {
        for (const DialTick& tick : dialTicks(part.moduleSizeCode)) {
            const Point out = turned(Point(1.0f, 0.0f), tick.angle);
            // Scaling by the fade lets the ring of ticks grow out of the centre.
            const Point from = centre + out * (radius * fade);
            node->appendSegment(from, from + out * tick.length, 1.5f, yellow);
        }
    }
    label_->setAnchorPoint(Point(0.0f, 1.0f));
    label_->setLabelText(angleText(part.rotation));
    // Relative to this node, which update has just put on the part's centre, so the text hangs at
    // the dial's lower right.
    label_->setPosition(Point(radius, -radius));
    // Clamped first, because converting a float outside the range of uint8_t is undefined.
    label_->setOpacity(static_cast<uint8_t>(std::clamp(fade * 255.0f, 0.0f, 255.0f)));
    label_->setColor(engine::RgbColor{0, 255, 0});
}

void PartRotator::turnMirrorPartner() {
    const DesignerView& view = host_.model->view();
    const Point mirrored = view.mirrorScreen(view.toScreen(selected_->position));
    ShipDesignPart* partner = host_.model->partAtScreenPoint(mirrored);
    // The partner is found by place alone, so it must also match in kind and catalogue number. The
    // serial test covers a part on the axis, which finds itself.
    if (partner == nullptr || partner->serial == selected_->serial || partner->unitType != selected_->unitType ||
        partner->partId != selected_->partId) {
        return;
    }
    // Mirrors the heading about the vertical: rotation 30 faces 60 degrees, and its partner's 330
    // faces 120.
    partner->rotation = 360.0f - selected_->rotation;
    if (!showAll()) {
        drawFieldOfFire(*partner);
    }
}

void PartRotator::drawFieldOfFire(const ShipDesignPart& part) {
    if (host_.model == nullptr || !turnable(part.unitType) || part.fieldOfView <= 1.0f || part.range <= 1.0f) {
        return;
    }
    const DesignerView& view = host_.model->view();
    const Point centre = view.toScreen(part.position);
    setPosition(centre);
    float strength = 0.0f;
    const float clock = windowClock();
    const float onTime = host_.showAllOnTime ? host_.showAllOnTime() : -1.0f;
    const float offTime = host_.showAllOffTime ? host_.showAllOffTime() : -1.0f;
    // Strength rises over half a second after switching on and falls likewise after switching off;
    // the off time is tested later and wins if both are set. While a part is selected, every
    // sector drawn has full strength.
    if (onTime > 0.0f) {
        strength = std::min(clock - onTime, 0.5f) * 2.0f;
    }
    if (offTime > 0.0f) {
        strength = 1.0f - std::min(clock - offTime, 0.5f) * 2.0f;
    }
    if (selected_ != nullptr) {
        strength = 1.0f;
    }
    drawSector(centre, view.zoom * part.range, headingOf(part.rotation), part.fieldOfView, part.unitType, strength);
}

void PartRotator::drawFieldOfFire(const PartSpec& spec, Point screen) {
    if (host_.model == nullptr) {
        return;
    }
    const DesignerView& view = host_.model->view();
    const float radius = view.zoom * spec.range;
    // An unplaced part faces straight up, which is its own mirror image, so both sectors use
    // heading 90.
    drawSector(screen, radius, 90.0f, spec.fov, spec.unit_type, 1.0f);
    if (host_.model->placement().mirrorMode) {
        drawSector(view.mirrorScreen(screen), radius, 90.0f, spec.fov, spec.unit_type, 1.0f);
    }
}

void PartRotator::drawAllFieldsOfFire() {
    if (host_.model == nullptr) {
        return;
    }
    for (const ShipDesignPart* part : host_.model->parts()) {
        if (part->unitType != UNIT_SHIP_PART_REACTOR && part->unitType != UNIT_SHIP_PART_ENGINE) {
            drawFieldOfFire(*part);
        }
    }
}

void PartRotator::drawSector(Point centre, float radius, float heading, float fov, int32_t unitType,
                             float strength) {
    const std::vector<Point> points = sectorPoints(centre, radius, heading, fov);
    if (unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
        if (host_.outlineNode != nullptr) {
            // Starting at 2 skips the centre and the straight edge leaving it, so a shield shows
            // only its arc.
            for (std::size_t i = 2; i < points.size(); ++i) {
                host_.outlineNode->appendSegment(points[i - 1], points[i], 1.2f, green);
            }
        }
        return;
    }
    const auto count = static_cast<uint32_t>(points.size());
    if (host_.fillNode != nullptr) {
        // Premultiplied, as the draw nodes blend.
        const float alpha = 0.2f * std::clamp(strength, 0.0f, 1.0f);
        host_.fillNode->appendPolygon(points.data(), count, RgbaColorF{0.0f, alpha, 0.0f, alpha}, 0.0f,
                                      RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f});
    }
    if (host_.outlineNode != nullptr) {
        host_.outlineNode->appendPolygon(points.data(), count, RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f}, 1.2f * strength,
                                         green);
    }
    // A dashed line down the middle: every other 25-unit step from the fourth point.
    if (host_.antialiasNode != nullptr) {
        const Point along = turned(Point(1.0f, 0.0f), heading);
        int index = 1;
        for (float d = 25.0f; d < radius; d += 25.0f) {
            ++index;
            // Steps end at 25, 50, 75 and so on with index 2, 3, 4: the first dash covers 50 to
            // 75, the next 100 to 125. The loop stops short of the radius, so no dash crosses the
            // rim.
            if (index >= 4 && index % 2 == 0) {
                host_.antialiasNode->appendSegment(centre + along * d, centre + along * (d - 25.0f), 1.2f * strength,
                                                   green);
            }
        }
    }
}

}  // namespace game
