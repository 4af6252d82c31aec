#include "game/designer/ShipDesignValidator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/DesignModel.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// How far the hull's edges are pulled in at each end before they are tested
// for crossings (screen units), so edges meeting at a corner do not count.
constexpr float edgeShortening = 10.0f;
// Corners narrower than this are too sharp (degrees). The small allowance
// keeps a corner drawn at exactly the limit from failing on float rounding.
constexpr double sharpCornerDegrees = 20.0;
constexpr double cornerAllowance = 1e-3;
// Half-outline points closer than this are too close (grid units).
constexpr float pointClearance = 50.0f;
constexpr float outlineMarkerRadius = 50.0f;
constexpr float partMarkerRadius = 200.0f;

struct Segment {
    Point from;
    Point to;
};

// The edge from `end` back to `start`, pulled in at both ends.
Segment shortenedEdge(Point start, Point end) {
    const Point d = start - end;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const Point unit = length > 0.0f ? d * (1.0f / length) : Point();
    return {end + unit * edgeShortening, start - unit * edgeShortening};
}

// The corner at `at` between the edges to `next` and to `previous`: the
// difference of the two edges' directions, each measured from +y, as it
// comes (0 to 360 degrees). Edges leaving on both sides of straight back
// (-y), as those of a spike pointing forward do, differ by nearly 360.
double cornerDegrees(Point previous, Point at, Point next) {
    const double a1 = std::atan2(static_cast<double>(next.x) - at.x, static_cast<double>(next.y) - at.y);
    const double a2 = std::atan2(static_cast<double>(previous.x) - at.x, static_cast<double>(previous.y) - at.y);
    return std::fabs(a1 - a2) * 180.0 / std::numbers::pi;
}

bool isTurret(int32_t unitType) {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_TURRET_LASER;
}

}  // namespace

ValidationRules ValidationRules::current(const PlayerProfile* profile, int32_t shipClass) {
    ValidationRules rules;
    rules.enabled = GameSettings::instance().validityCheck;
    rules.partLimit = INT32_MAX;
    if (profile != nullptr) {
        rules.partLimit = shipClass == 2 ? profile->partCountLimitFrigate : profile->partCountLimitMother;
    }
    return rules;
}

const std::vector<DesignErrorKind>& ShipDesignValidator::kindOrder() {
    static const std::vector<DesignErrorKind> order{SharpCorner,       IntersectingLines, InvalidPartPosition,
                                                    NotEnoughPower,    NoEngines,         TooFewArmorGroups,
                                                    PointsTooClose,    PartLimitExceeded, NoHeavyTurret,
                                                    NoSmallArtillery};
    return order;
}

const char* ShipDesignValidator::lineFor(DesignErrorKind kind) {
    switch (kind) {
    case SharpCorner:
        return "- too sharp corner";
    case IntersectingLines:
        return "- intersecting lines";
    case InvalidPartPosition:
        return "- invalid part position";
    case NotEnoughPower:
        return "- not enough power";
    case NoEngines:
        return "- ship design has no engines";
    case TooFewArmorGroups:
        return "- ship needs at least two armor groups";
    case PointsTooClose:
        return "- points too close to each other";
    case PartLimitExceeded:
        return "- current ship part limit exceeded";
    case NoHeavyTurret:
        return "- mothership has no heavy turret";
    case NoSmallArtillery:
        return "- ship has no small artillery turrets (CIWS)";
    }
    return "";
}

int32_t ShipDesignValidator::count(DesignErrorKind kind) const {
    const auto found = counts_.find(kind);
    return found != counts_.end() ? found->second : 0;
}

void ShipDesignValidator::clear() {
    captionShown_ = false;
    lines_.clear();
    markers_.clear();
    ++revision_;
}

void ShipDesignValidator::addMarker(Point position, DesignErrorKind kind) {
    DesignErrorMarker marker;
    marker.position = position;
    marker.kind = kind;
    const bool outline = kind == SharpCorner || kind == IntersectingLines || kind == PointsTooClose;
    marker.radius = outline ? outlineMarkerRadius : partMarkerRadius;
    marker.global = !(outline || kind == InvalidPartPosition);
    markers_.push_back(marker);
    ++counts_[kind];
}

void ShipDesignValidator::validate(const DesignModel& model, bool fullCheck, const ValidationRules& rules,
                                   float gameClock) {
    clear();
    counts_.clear();
    if (!rules.enabled) {
        valid_ = true;
        lastRunTime_ = gameClock;
        return;
    }
    const DesignerView& view = model.view();
    const HullOutline& outline = model.outline();
    std::vector<Point> hull;
    hull.reserve(outline.hull.size());
    for (const Point& p : outline.hull) {
        hull.push_back(view.toScreen(p));
    }
    const std::size_t n = hull.size();
    const Point centre = outline.centroid;

    if (outline.leftShape.size() >= 2) {
        // Edge i runs from point i - 1 to point i; the closing edge from the
        // last point back to the first is tested against every other edge once.
        if (n >= 2) {
            std::vector<Segment> edges(n);
            for (std::size_t i = 1; i < n; ++i) {
                edges[i] = shortenedEdge(hull[i - 1], hull[i]);
            }
            const Segment closing = shortenedEdge(hull[n - 1], hull[0]);
            for (std::size_t i = 1; i < n; ++i) {
                for (std::size_t j = 1; j < n; ++j) {
                    Point hit;
                    if (j != i && segmentCrossesEdge(edges[i].from, edges[i].to, edges[j].from, edges[j].to, hit)) {
                        addMarker(view.toGrid(hit), IntersectingLines);
                    }
                    if (j == n - 1 && j != i &&
                        segmentCrossesEdge(edges[i].from, edges[i].to, closing.from, closing.to, hit)) {
                        addMarker(view.toGrid(hit), IntersectingLines);
                    }
                }
            }
        }
        // Every corner but those at the hull's first and last point (the
        // first point of the half outline and the mirror image of its second).
        for (std::size_t j = 2; j < n; ++j) {
            const double degrees = cornerDegrees(hull[j - 2], hull[j - 1], hull[j]);
            if (degrees < sharpCornerDegrees - cornerAllowance) {
                addMarker(view.toGrid(hull[j - 1]), SharpCorner);
            }
        }
        const std::vector<Point>& left = outline.leftShape;
        for (std::size_t a = 0; a < left.size(); ++a) {
            for (std::size_t b = 0; b < left.size(); ++b) {
                if (a != b && left[a].distanceTo(left[b]) < pointClearance) {
                    addMarker(left[a], PointsTooClose);
                }
            }
        }
    }

    const std::vector<ShipDesignPart*>& parts = model.parts();
    for (const ShipDesignPart* part : parts) {
        const PartEditState* state = model.editState(*part);
        if (state == nullptr) {
            continue;
        }
        bool invalid = false;
        for (const BuildSquare* square : state->squares) {
            const Point probe = view.toScreen(square->position + Point(16.0f, 16.0f));
            if (!isPointInPolygon(hull.data(), static_cast<int>(n), probe.x, probe.y)) {
                invalid = true;
                break;
            }
        }
        if (!invalid && part->unitType == UNIT_SHIP_PART_ENGINE && !state->squares.empty()) {
            // An engine must not have hull behind its rearmost row.
            int32_t rear = INT32_MAX;
            for (const BuildSquare* square : state->squares) {
                rear = std::min(rear, square->row);
            }
            for (const BuildSquare* square : state->squares) {
                const BuildSquare* behind = square->row == rear ? model.grid().squareAt(square->column, rear - 1)
                                                                : nullptr;
                if (behind != nullptr && behind->insideHull) {
                    invalid = true;
                }
            }
        }
        if (invalid) {
            addMarker(part->position, InvalidPartPosition);
        }
    }

    if (model.figures().powerBalance < 0.0f) {
        addMarker(centre, NotEnoughPower);
    }
    if (fullCheck) {
        const auto any = [&parts](auto predicate) { return std::any_of(parts.begin(), parts.end(), predicate); };
        if (!any([](const ShipDesignPart* p) { return p->unitType == UNIT_SHIP_PART_ENGINE; })) {
            addMarker(centre, NoEngines);
        }
        if (model.armourGroups().groups().size() < 2) {
            addMarker(centre, TooFewArmorGroups);
        }
        if (!any([](const ShipDesignPart* p) {
                return p->unitType == UNIT_SHIP_PART_TURRET_BASIC && p->sizeCode == PART_SIZE_ONE_SQUARE;
            })) {
            addMarker(centre, NoSmallArtillery);
        }
        if (model.shipClass() == 0 && !any([](const ShipDesignPart* p) {
                return isTurret(p->unitType) && p->sizeCode == PART_SIZE_SIX_BY_SIX;
            })) {
            addMarker(centre, NoHeavyTurret);
        }
    }
    if (!parts.empty() && static_cast<int64_t>(parts.size()) > rules.partLimit) {
        addMarker(centre, PartLimitExceeded);
    }

    if (!markers_.empty()) {
        valid_ = false;
        engine::logMessage("CURRENT SHIP DESIGN NOT VALID! ERRORS: %d", static_cast<int>(markers_.size()));
        captionShown_ = true;
    } else {
        valid_ = true;
        engine::logMessage("CURRENT SHIP IS VALID!");
    }
    for (const DesignErrorKind kind : kindOrder()) {
        if (count(kind) > 0) {
            lines_.emplace_back(lineFor(kind));
        }
    }
    lastRunTime_ = gameClock;
}

}  // namespace game
