/*
 * Resolves a mouse position to a part, a place on the hull outline, or nothing. The outline is
 * measured first because its distance then limits which parts qualify. A part, once found, takes
 * precedence, so isPart and isPoint are not set together.
 */
#include "game/designer/CursorTarget.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/DesignModel.h"
#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::Point;

float cursorPickRadius(float zoom) { return 50.0f * zoom; }

// A drawn size of 64 x 64 at zoom 1 has a diagonal of about 90.5, giving a radius of about 31.7.
float partPickRadius(int32_t sizeCode, float zoom) {
    const engine::Size size = partSizeToPixels(sizeCode);
    return 0.35f * std::sqrt(size.width * size.width + size.height * size.height) * zoom;
}

CursorTarget findCursorTarget(const DesignModel& model, Point mouse,
                              const std::function<bool(const ShipDesignPart&)>& pickable) {
    const DesignerView& view = model.view();
    const float pick = cursorPickRadius(view.zoom);
    std::vector<Point> hull;
    for (const Point& p : model.outline().hull) {
        hull.push_back(view.toScreen(p));
    }

    CursorTarget target;
    target.outlineDistance = FLT_MAX;
    if (hull.size() == 1) {
        target.point = hull.front();
        target.outlineDistance = mouse.distanceTo(hull.front());
    } else if (hull.size() >= 2) {
        target.outlineDistance =
            nearestPointOnPolyline(hull.data(), static_cast<int>(hull.size()), false, mouse, target.point);
    }
    const float d = target.outlineDistance;

    bool nearCorner = false;
    if (d < pick * 0.5f) {
        for (const Point& corner : hull) {
            // Compares corners with the nearest outline point, not the mouse: at zoom 1 both
            // limits are 25. A hit skips the part search.
            if (corner.distanceTo(target.point) <= pick * 0.5f) {
                nearCorner = true;
                break;
            }
        }
    }
    if (!nearCorner) {
        float best = FLT_MAX;
        for (ShipDesignPart* part : model.parts()) {
            if (pickable && !pickable(*part)) {
                continue;
            }
            const float radius = partPickRadius(part->sizeCode, view.zoom);
            // Distance to the part's pick circle, negative inside it: 20 from the centre with
            // radius 31.7 gives -11.7, which beats an outline 10 away.
            const float e = mouse.distanceTo(view.toScreen(part->position)) - radius;
            if (e < pick && e < d && e < best) {
                best = e;
                target.part = part;
                target.partRadius = radius;
            }
        }
    }
    if (target.part != nullptr) {
        target.isPart = true;
    } else if (d < pick) {
        target.isPoint = true;
    }
    return target;
}

}  // namespace game
