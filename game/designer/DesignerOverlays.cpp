// The canvas's overlays: the hull outline and its editing aids, power lines,
// armour groups and areas, shields, the cursor's marker, the hover ring,
// the validator's markers and the hull lights.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/DrawNode.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildSquare.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerController.h"
#include "game/designer/OutlineGeometry.h"
#include "game/designer/PowerLineRouter.h"
#include "game/designer/ShieldCoverage.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/gui/Easing.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr RgbaColorF yellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr RgbaColorF green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr RgbaColorF red{1.0f, 0.0f, 0.0f, 1.0f};

// The armour-area tints by the group's rank in id order; the seventh group
// and after repeat the first.
constexpr RgbaColorF areaColours[] = {{0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f},
                                      {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}};

// A vector of no length gives the default point instead of a division by zero, so callers that
// offset along it simply stay where they are.
Point unit(Point v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? v * (1.0f / length) : Point();
}

Point mirroredOnScreen(const DesignerView& view, Point screen) { return view.mirrorScreen(screen); }

}  // namespace

// --- Outline and its editing aids ----------------------------------------------

void DesignerCanvas::drawOutline(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const std::vector<Point> hull = screenHull(frame);
    const std::size_t n = hull.size();
    const float fade = frame.controller->fadeFactor();
    // A density factor of 2 gives a half width of 3, while factors below 1 stay at 1.5. The floor
    // on the fade keeps the width above zero even when the colour has faded out completely.
    const float halfWidth = std::max(1.5f, 1.5f * model.figures().hullDensityFactor) * std::max(fade, 0.01f);
    if (n >= 2) {
        // The edges where the newest point meets its mirror fade in after an append.
        const float appear = std::clamp(frame.windowClock - model.outline().outlineChangeTime, 0.0f, 1.0f);
        // Running to n with the index wrapped draws the closing edge from the last point back to
        // the first.
        for (std::size_t i = 1; i <= n; ++i) {
            const Point from = hull[i - 1];
            const Point to = hull[i % n];
            // The newest point and its mirror sit at the middle of the list. With six points these
            // are the edges 2 to 3, 3 to 4 and 4 to 5: the link between the pair and one neighbour
            // on each side.
            const bool newest = i == n / 2 || i == n / 2 + 1 || i == n / 2 + 2;
            outline_->appendSegment(from, to, halfWidth,
                                    premultiplied(colors_.outline, (newest ? appear : 1.0f) * fade));
        }
    }
    for (const Point& corner : hull) {
        overlay_->appendDot(corner, 3.0f * fade, premultiplied(colors_.vertex, fade));
    }
    // With fewer than three points there is no area, so no centre is marked.
    if (n >= 3) {
        overlay_->appendDot(model.view().toScreen(model.outline().centroid), 5.0f, premultiplied(colors_.outline));
    }
}

void DesignerCanvas::drawAddPointPreview(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const DesignerController& controller = *frame.controller;
    // The preview is hidden when a click would not add a point here: no add is pending, the next
    // one is to be swallowed, or the mouse is over a panel or outside the build area.
    if (!controller.addPending() || controller.swallowNextAdd() || frame.mouseOverPanel ||
        controller.mouseOutsideBuildArea()) {
        return;
    }
    const DesignerView& view = model.view();
    Point m = controller.mouse();
    // Snapping comes before mirroring, so both halves of the preview are taken from the same grid
    // corner.
    if (model.outline().snapToGrid) {
        m = model.snapToGridCorner(m);
    }
    const Point mm = mirroredOnScreen(view, m);
    overlay_->appendCircleOutline(m, 10.0f, 1.5f, 30, premultiplied(yellow));
    overlay_->appendCircleOutline(mm, 10.0f, 1.5f, 30, premultiplied(yellow));
    const std::vector<Point> hull = screenHull(frame);
    const std::size_t n = hull.size();
    // There is no outline to join yet, so the preview is just the line between the point and its
    // mirror.
    if (n < 2) {
        overlay_->appendSegment(m, mm, 1.5f, premultiplied(yellow));
        return;
    }
    // The new point joins the outline where the newest point meets its mirror.
    const Point a = hull[n / 2];
    const Point e = mirroredOnScreen(view, a);
    // Picks whichever of the two middle points is nearer to p and stops 5 screen points short of
    // it, towards p. The gap keeps the shared corner itself from being reported as a crossing
    // below. When p lies exactly on the corner, the corner is returned.
    const auto joint = [&](Point p) {
        const Point c = p.distanceTo(a) < p.distanceTo(e) ? a : e;
        return c + unit(p - c) * 5.0f;
    };
    const Point toN = joint(m);
    const Point toP = joint(mm);
    // The crossing test runs for the new edge on the left of the axis. The other side is its
    // reflection, so each hit is ringed twice, once mirrored, without a second test.
    const bool left = m.x < view.axisScreenX();
    const Point from = left ? m : mm;
    const Point to = left ? toN : toP;
    // The radius grows from 0 to 20 once a second and starts again: at clock 12.25 it is 5.
    const float pulse = 20.0f * (frame.windowClock - std::floor(frame.windowClock));
    for (std::size_t i = 1; i < n; ++i) {
        Point hit;
        if (segmentCrossesEdge(hull[i], hull[i - 1], from, to, hit)) {
            overlay_->appendCircleOutline(hit, pulse, 2.0f, 60, premultiplied(red));
            overlay_->appendCircleOutline(mirroredOnScreen(view, hit), pulse, 2.0f, 60, premultiplied(red));
        }
    }
    // The new edges: green, orange when the point would crowd the outline.
    const float width = 2.0f * std::min(frame.windowClock - controller.addPendingTime(), 0.1f) / 0.1f;
    const RgbaColorF edges = premultiplied(controller.addPreviewTooClose() ? RgbaColorF{1.0f, 0.5f, 0.0f, 1.0f} : green);
    // The width grows from 0 to 2 over the first tenth of a second after the add began, so 0.05
    // seconds in it is 1. At the very start there is nothing to draw.
    if (width > 0.0f) {
        overlay_->appendSegment(mm, toP, width, edges);
        overlay_->appendSegment(m, toN, width, edges);
        overlay_->appendSegment(mm, m, width, edges);
    }
}

void DesignerCanvas::drawOutlinePointMarkers(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const HullOutline& outline = model.outline();
    const DesignerView& view = model.view();
    const float centreX = view.toScreen(outline.centroid).x;
    // Reflects about the centroid's screen x, which relies on the centroid lying on the design's
    // axis: with the centre at 100, a point at 40 goes to 160.
    const auto mirrored = [centreX](Point p) { return Point(2.0f * centreX - p.x, p.y); };
    if (outline.hoverPointShown) {
        const Point p = view.toScreen(outline.hoverPoint);
        // The ring swings between 45 and 55 screen points and, unlike positions, does not change
        // with the zoom.
        const float radius = 50.0f + 5.0f * std::sin(2.0f * frame.windowClock);
        overlay_->appendCircleOutline(p, radius, 2.0f, 60, premultiplied(yellow));
        overlay_->appendCircleOutline(mirrored(p), radius, 2.0f, 60, premultiplied(yellow));
    }
    // The moving point is an index into the left half. It is checked against the current size, so
    // an index past the end draws nothing.
    if (outline.movingPoint && *outline.movingPoint < outline.leftShape.size()) {
        const Point p = view.toScreen(outline.leftShape[*outline.movingPoint]);
        overlay_->appendCircleOutline(p, 10.0f, 2.0f, 60, premultiplied(yellow));
        overlay_->appendCircleOutline(mirrored(p), 10.0f, 2.0f, 60, premultiplied(yellow));
    }
}

void DesignerCanvas::drawPointAddedRipple(const Frame& frame) {
    const DesignerController& controller = *frame.controller;
    // A negative time means no point has been added, so there is no ripple to show.
    if (controller.lastAddedTime() < 0.0f) {
        return;
    }
    // A quarter of a sine wave over 0.7 seconds, fast at first and slowing at the end. Halfway, at
    // 0.35 seconds, s is about 0.71, giving a radius of about 28 and an opacity of about 0.29.
    // After that time s stays at 1 and the colour is fully transparent.
    const float s = std::sin(std::min(frame.windowClock - controller.lastAddedTime(), 0.7f) / 0.7f * pi * 0.5f);
    if (s <= 0.0f) {
        return;
    }
    const DesignerView& view = frame.model->view();
    const Point p = view.toScreen(controller.lastAddedPoint());
    const RgbaColorF colour = premultiplied(colors_.vertex, 1.0f - s);
    overlay_->appendCircleOutline(p, 40.0f * s, 3.0f, 60, colour);
    overlay_->appendCircleOutline(mirroredOnScreen(view, p), 40.0f * s, 3.0f, 60, colour);
}

// --- Power lines and armour ------------------------------------------------------

void DesignerCanvas::drawPowerLines(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const float fade = frame.controller->fadeFactor();
    const RgbaColorF colour = premultiplied(colors_.lines, fade);
    // A soft halo under each line keeps it readable over tinted squares.
    const RgbaColorF halo = premultiplied(colors_.lines, 0.3f * fade);
    for (const ShipDesignPart* part : model.parts()) {
        // Skipped are parts without an edit state, parts still sliding, absorbers, and lines of
        // fewer than two points, which have no segment.
        const PartEditState* state = model.editState(*part);
        if (state == nullptr || state->sliding() || part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER ||
            part->powerLine.size() < 2) {
            continue;
        }
        // The time since the line was set decides how much of it is returned, so a new line
        // appears to grow. The pieces are in design coordinates and are converted one end at a
        // time.
        for (const auto& [from, to] : grownPowerLine(part->powerLine, frame.windowClock - state->powerLineTime)) {
            const Point a = model.view().toScreen(from);
            const Point b = model.view().toScreen(to);
            // The halo goes down first, so the narrower line stays crisp on top. The third value
            // is half the width: 7 points for the halo and 2.5 for the line at full fade.
            power_->appendSegment(a, b, 3.5f * fade, halo);
            power_->appendSegment(a, b, 1.25f * fade, colour);
        }
    }
}

void DesignerCanvas::drawTargetArmourGroup(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const CursorTarget& target = frame.controller->cursorTarget();
    if (!target.isPart || target.part == nullptr || target.part->unitType != UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        return;
    }
    // The group is looked up by the id stored on the part, and an id with no group highlights
    // nothing. Otherwise the whole group lights up, the part under the cursor included.
    const AbsorberGroup* group = model.armourGroups().group(target.part->absorberGroupId);
    if (group == nullptr) {
        return;
    }
    const RgbaColorF fill{colors_.armourHighlight.r, colors_.armourHighlight.g, colors_.armourHighlight.b, 0.25f};
    for (const ShipDesignPart* member : group->members) {
        const PartEditState* state = model.editState(*member);
        if (state == nullptr) {
            continue;
        }
        // The highlight follows the squares that the member occupies on the grid, not the part's
        // picture.
        for (const BuildSquare* square : state->squares) {
            quad(armour_, square->corners, frame, fill, 1.0f, colors_.armourHighlight);
        }
    }
}

void DesignerCanvas::drawArmourAreas(const Frame& frame) {
    const float start = frame.controller->armourAreasTime();
    // The start time doubles as the switch: zero or less means the areas are not shown.
    if (start <= 0.0f) {
        return;
    }
    const DesignModel& model = *frame.model;
    // Eases from 0 to 1 over 0.75 seconds of game time and then holds. Halfway, at 0.375 seconds,
    // f is 0.5, so the fill stands at 0.375 opacity and the edges at 0.5.
    const float f = smootherstep(std::min(frame.gameClock - start, 0.75f) / 0.75f);
    std::size_t rank = 0;
    // The tint follows the place in this iteration, not the id's value. The rank advances even for
    // an entry without squares, so such a group still uses up a tint.
    for (const auto& [id, squares] : model.armourGroups().armourAreas(model.grid())) {
        (void)id;
        const RgbaColorF colour = rank < std::size(areaColours) ? areaColours[rank] : areaColours[0];
        ++rank;
        const RgbaColorF fill{colour.r, colour.g, colour.b, 0.75f * f};
        for (const BuildSquare* square : squares) {
            quad(armour_, square->corners, frame, fill, f, RgbaColorF{colour.r, colour.g, colour.b, f});
        }
    }
}

// --- Shields -----------------------------------------------------------------------

void DesignerCanvas::drawShields(const Frame& frame) {
    if (!frame.controller->shieldDisplay()) {
        return;
    }
    const DesignModel& model = *frame.model;
    const DesignerView& view = model.view();
    const TechTree* catalogue = model.catalogue();
    // Half the line's width: zoom 1 gives 1.5, and from zoom 0.5 down it stays at 0.75 so that
    // distant arcs remain visible.
    const float width = std::max(view.zoom * 3.0f, 1.5f) * 0.5f;
    for (const ShipDesignPart* part : model.parts()) {
        // The arc's angle and range come from the catalogue, so without a catalogue, or for a part
        // it does not list, no arc is drawn.
        const PartSpec* spec = catalogue != nullptr ? catalogue->findPartSpec(part->partId) : nullptr;
        if (part->unitType != UNIT_SHIP_PART_SHIELD_GENERATOR || spec == nullptr) {
            continue;
        }
        const std::vector<Point> arc = shieldArcPoints(part->position, part->rotation, spec->fov, spec->range);
        for (std::size_t i = 1; i < arc.size(); ++i) {
            overlay_->appendSegment(view.toScreen(arc[i - 1]), view.toScreen(arc[i]), width, premultiplied(green));
        }
    }
    // These points are already in screen coordinates and go to the draw node as they are, unlike
    // the arcs above. A closed line needs at least three of them.
    const std::vector<Point>& outline = frame.controller->shieldOutlinePoints();
    if (outline.size() >= 3) {
        overlay_->appendPolyline(outline.data(), static_cast<uint32_t>(outline.size()), 0.75f,
                                 premultiplied(green, 0.35f), true);
    }
}

void DesignerCanvas::drawShieldLinks(const Frame& frame) {
    const DesignModel& model = *frame.model;
    DesignerController& controller = *frame.controller;
    const CursorTarget& target = controller.cursorTarget();
    // The links are hidden while a part is being carried, whether moved within the design or taken
    // from the palette. The host and its callback may each be absent, which counts as holding
    // nothing.
    const bool holding = model.placement().movedPart != nullptr ||
                         (frame.host != nullptr && frame.host->heldPalettePart && frame.host->heldPalettePart());
    if (holding || !target.isPart || target.part == nullptr ||
        target.part->unitType != UNIT_SHIP_PART_SHIELD_GENERATOR) {
        return;
    }
    const auto& links = controller.shieldLinks();
    // Finds the list that contains the target by comparing addresses, so both must point at the
    // design's own parts.
    const auto group = std::find_if(links.begin(), links.end(), [&](const std::vector<const ShipDesignPart*>& list) {
        return std::find(list.begin(), list.end(), target.part) != list.end();
    });
    if (group == links.end()) {
        return;
    }
    const DesignerView& view = model.view();
    // Runs from 0 to 1 every 1.5 seconds, and all the links share it, so their dots move in step.
    const float c = smootherstep(std::fmod(frame.gameClock, 1.5f) / 1.5f);
    const auto ringOf = [&view](const ShipDesignPart& part) { return partPickRadius(part.sizeCode, view.zoom) + 5.0f; };
    for (std::size_t i = 0; i < group->size(); ++i) {
        const ShipDesignPart& part = *(*group)[i];
        const Point centre = view.toScreen(part.position);
        // The part under the cursor gets its ring from drawCursorTarget, so a second one is not
        // laid over it here.
        if (&part != target.part) {
            overlay_->appendCircleOutline(centre, ringOf(part), 1.5f, 60, premultiplied(yellow));
        }
        // The parts are joined as a chain in list order, each to the next, and the last has no
        // line of its own.
        if (i + 1 < group->size()) {
            const ShipDesignPart& next = *(*group)[i + 1];
            const Point other = view.toScreen(next.position);
            const Point direction = unit(other - centre);
            // The line runs from the edge of one ring to the edge of the next, leaving the inside
            // of both rings clear.
            overlay_->appendSegment(centre + direction * ringOf(part), other - direction * ringOf(next), 0.6f,
                                    premultiplied(yellow));
            // The dot travels from centre to centre. Its radius is 0 at both ends and 4 midway,
            // which hides the jump when the cycle restarts.
            overlay_->appendDot(centre + (other - centre) * c, std::sin(pi * c) * 4.0f, premultiplied(yellow));
        }
    }
}

// --- Cursor, hover ring, validation markers, hull lights ---------------------------

void DesignerCanvas::drawCursorTarget(const Frame& frame) {
    const DesignerController& controller = *frame.controller;
    const CursorTarget& target = controller.cursorTarget();
    const DesignerView& view = frame.model->view();
    const Point mouse = controller.mouse();
    if (target.isPart && target.part != nullptr) {
        const Point centre = view.toScreen(target.part->position);
        const float radius = target.partRadius + 5.0f;
        overlay_->appendCircleOutline(centre, radius, 2.0f, 60, premultiplied(colors_.marker));
        // The leader line is drawn when the mouse is outside the ring, and it ends on the ring:
        // with a radius of 20 and the mouse 50 away, it is 30 long.
        if (mouse.distanceTo(centre) > radius) {
            overlay_->appendSegment(mouse, centre + unit(mouse - centre) * radius, 0.75f,
                                    premultiplied(colors_.marker));
        }
    } else if (target.isPoint) {
        // The point is already in screen coordinates, whereas a part's position has to be
        // converted.
        overlay_->appendDot(target.point, 5.0f, premultiplied(colors_.marker));
        overlay_->appendSegment(mouse, target.point, 0.75f, premultiplied(colors_.marker));
    }
}

void DesignerCanvas::drawHoverRing(const Frame& frame) {
    const HoverRing& ring = frame.controller->hoverRing();
    if (ring.visible) {
        // The position is converted from design coordinates, but the radius is used as it is, so
        // the zoom must already be reflected in it.
        overlay_->appendCircleOutline(frame.model->view().toScreen(ring.position), ring.radius, 1.5f, 60,
                                      premultiplied(colors_.aids, 0.8f));
    }
}

void DesignerCanvas::drawValidationPulses(const Frame& frame) {
    const float c = std::fmod(frame.gameClock, 1.5f) / 1.5f;
    const DesignerView& view = frame.model->view();
    for (const DesignErrorMarker& marker : frame.validator->markers()) {
        // Global errors belong to no place on the hull, so they get no ring.
        if (!marker.global) {
            // The ring swells to the marker's zoomed radius while it fades: at zoom 0.5, radius 40
            // and half the cycle, it is 10 wide from centre to edge at half opacity.
            overlay_->appendCircleOutline(view.toScreen(marker.position), view.zoom * marker.radius * c, 3.0f, 60,
                                          premultiplied(red, 1.0f - c));
        }
    }
}

void DesignerCanvas::drawHullLights(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const DesignerView& view = model.view();
    const float fade = frame.controller->fadeFactor();
    const HullLights& lights = model.hullLights();
    for (const HullLight& light : lights.lights()) {
        const std::size_t n = light.trail.size();
        for (std::size_t i = 1; i < n; ++i) {
            // The trail runs from oldest to newest, so both width and opacity rise with the index:
            // with ten points the first segment is 0.15 wide at a tenth of the opacity, the last
            // 1.35 wide at nine tenths.
            const float width = 1.5f * static_cast<float>(i) / static_cast<float>(n);
            lights_->appendSegment(view.toScreen(light.trail[i]), view.toScreen(light.trail[i - 1]), width * 0.5f,
                                   premultiplied(colors_.lines, fade * static_cast<float>(i) / static_cast<float>(n)));
        }
        const Point now = view.toScreen(lights.drawnPosition(light));
        // Joins the newest trail point to the light itself at full width and opacity, finishing
        // the taper. An empty trail has no last point to read, so the dot stands alone.
        if (n > 0) {
            lights_->appendSegment(view.toScreen(light.trail.back()), now, 0.75f, premultiplied(colors_.lines, fade));
        }
        // The factor is held by the light, so the dots can differ in size from one light to
        // another.
        lights_->appendDot(now, 2.0f + light.randomFactor, premultiplied(colors_.lines, fade));
    }
}

}  // namespace game
