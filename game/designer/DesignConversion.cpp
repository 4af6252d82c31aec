/*
 * Converts between the designer's live DesignModel and a stored ShipDesign. makeShipDesign mirrors
 * the half outline into a full hull, shifts it so its lowest x and y become 0, and keeps that
 * shift as the design's offset. showShipDesign uses the offset to put the left half and the power
 * lines back, then lets the model rebuild the hull, routes and armour groups. Outline points are
 * stored without designPartMargin while part positions and power lines include it, so the two need
 * different conversions.
 */
#include "game/designer/DesignConversion.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/base/Log.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/DesignSlotTable.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/DesignModel.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// Saved points lie within this of the axis when they were drawn on it.
constexpr float axisTolerance = 0.5f;

// With offset (100, 200), the designer point (164, 264) becomes (64, 64) plus the margin on both
// axes.
Point toDesignSpace(Point designer, Point offset) {
    return designer - offset + Point(designPartMargin, designPartMargin);
}

// Exact inverse of toDesignSpace; a change to one must be mirrored in the other or power lines
// shift on loading.
Point toDesignerSpace(Point design, Point offset) {
    return design + offset - Point(designPartMargin, designPartMargin);
}

std::unique_ptr<ShipDesignPart> copyPart(const ShipDesignPart& part, Point offset, const ArmourGroupSet& groups) {
    auto copy = std::make_unique<ShipDesignPart>();
    copy->unitType = part.unitType;
    copy->partId = part.partId;
    copy->position = toDesignSpace(part.position, offset);
    copy->rotation = part.rotation;
    copy->fieldOfView = part.fieldOfView;
    copy->range = part.range;
    copy->sizeCode = part.sizeCode;
    copy->moduleSizeCode = part.moduleSizeCode;
    copy->playerControlled = part.playerControlled;
    copy->title = part.title;
    // Squares stay as grid columns and rows, unshifted; showShipDesign computes the part's
    // position from them.
    copy->squares = part.squares;
    copy->powerLine.reserve(part.powerLine.size());
    for (const Point& p : part.powerLine) {
        copy->powerLine.push_back(toDesignSpace(p, offset));
    }
    if (part.unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        copy->absorberGroupId = part.absorberGroupId;
        // When no group has the part's id, the three health fields keep their defaults.
        if (const AbsorberGroup* group = groups.group(part.absorberGroupId)) {
            copy->groupHealthStored = group->strength;
            copy->groupHealthLive = 0.0f;
            copy->groupHealthMax = group->strength;
        }
    }
    return copy;
}

}  // namespace

// A type other than the two handled yields the fixed error text instead of failing, so a caller
// cannot rely on the name being unique.
std::string designFileName(int32_t unitType, int32_t slot) {
    if (unitType == UNIT_MOTHER_SHIP) {
        return "mother_ship_" + std::to_string(slot);
    }
    if (unitType == UNIT_FRIGATE_SHIP) {
        return "frigate_ship_" + std::to_string(slot);
    }
    return "ERROR STRINGI";
}

std::unique_ptr<ShipDesign> makeShipDesign(const DesignModel& model, engine::RgbColor hullColour, bool valid) {
    const std::vector<Point>& half = model.outline().leftShape;
    // Fewer than two points make no hull; the caller must be ready for null.
    if (half.size() < 2) {
        return nullptr;
    }
    auto design = std::make_unique<ShipDesign>();
    engine::logMessage("SHAPE SIZE: %d", static_cast<int>(half.size()));
    // A point on the mirror axis is its own mirror image, so mirroring can produce it twice; the
    // duplicates are removed before the bounds are taken.
    std::vector<Point> hull = removeDuplicatePoints(mirrorAndFlip(half, model.view().gridAnchor.x));
    engine::logMessage("SHAPE SIZE AFTER REMOVE DUPLICATES: %d", static_cast<int>(hull.size()));
    Point low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    for (const Point& p : hull) {
        // The two minima may come from different points: (10, 40) and (30, 5) give low = (10, 5),
        // and the points become (0, 35) and (20, 0).
        low.x = std::min(low.x, p.x);
        low.y = std::min(low.y, p.y);
    }
    for (Point& p : hull) {
        p = p - low;
    }
    design->offset = low;
    design->outline = std::move(hull);
    design->color = hullColour;
    for (const ShipDesignPart* part : model.parts()) {
        design->parts.push_back(copyPart(*part, low, model.armourGroups()));
    }
    const DesignFigures& figures = model.figures();
    design->unitType = DesignSlotTable::unitTypeOfClass(model.shipClass());
    design->slot = model.slot();
    // These casts drop the fraction: a price of 1499.9 is stored as 1499.
    design->shipPrice = static_cast<int32_t>(figures.price);
    design->topSpeed = static_cast<int32_t>(figures.mobility);
    design->shipMass = static_cast<int32_t>(figures.mass);
    design->shipHealth = static_cast<int32_t>(figures.health);
    design->hullDensity = 1;
    design->orientation = model.orientation();
    design->buildAreaSizeX = model.areaColumns();
    design->buildAreaSizeY = model.areaRows();
    design->valid = valid;
    // Built from the design's own unitType and slot, so it must come after both are set.
    design->name = designFileName(design->unitType, design->slot);
    return design;
}

// Counts the leading points up to the axis and stops at the first one beyond it. With axis 500 and
// offset 100, x values 300, 400.3 and 450 become 400, 500.3 and 550, so the count is 2. If fewer
// than two qualify, it falls back to half the outline, such as 3 of 6 points.
std::size_t savedHalfOutlineCount(const std::vector<Point>& hull, Point offset, float axis) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const float x = hull[i].x + offset.x;
        if (x > axis + axisTolerance) {
            break;
        }
        count = i + 1;
    }
    return count >= 2 ? count : hull.size() / 2;
}

void showShipDesign(DesignModel& model, ShipDesign& design) {
    model.resetGridMarks();
    model.setBuildOrientation(design.orientation);
    engine::logMessage("SET FOR SHIP type: %d slot: %d offset: %f %f", design.unitType, design.slot,
                       static_cast<double>(design.offset.x), static_cast<double>(design.offset.y));
    model.clearDesign();
    const std::size_t halfCount = savedHalfOutlineCount(design.outline, design.offset, model.view().gridAnchor.x);
    for (std::size_t i = 0; i < halfCount; ++i) {
        model.appendOutlinePoint(design.outline[i] + design.offset);
    }
    model.rebuildHull();
    // The inside-hull flags must be current before armour is grouped below, since the grid answers
    // AbsorberGroup::squareIsValid from them.
    model.markHullSquares();

    // A part none of whose squares the grid has (a design from a larger
    // area) cannot be shown anywhere: it leaves the design.
    std::vector<int32_t> homeless;
    for (const std::unique_ptr<ShipDesignPart>& part : design.parts) {
        const bool placed = std::any_of(part->squares.begin(), part->squares.end(), [&model](Point square) {
            return model.grid().squareAt(static_cast<int32_t>(square.x), static_cast<int32_t>(square.y)) != nullptr;
        });
        if (!placed) {
            // Serials are collected first, because taking parts out here would change design.parts
            // under the loop.
            homeless.push_back(part->serial);
        }
    }
    for (const int32_t serial : homeless) {
        engine::logMessage("SHIP PART %d HAS NO SQUARE IN THIS BUILD AREA: DROPPED", serial);
        design.takePart(serial);
    }

    model.setShownDesign(&design);
    for (const std::unique_ptr<ShipDesignPart>& record : design.parts) {
        ShipDesignPart* part = model.adoptPart(record.get());
        if (part == nullptr || part->squares.empty()) {
            continue;
        }
        Point sum;
        for (const Point& square : part->squares) {
            sum = sum + square * 64.0f;
        }
        const Point mean = sum * (1.0f / static_cast<float>(part->squares.size()));
        // Replaces the position with one derived from the squares. Squares (2, 3) and (3, 3) sum
        // to (320, 384), with mean (160, 192); adding (32, 32) gives (192, 224), the centre of the
        // pair. An engine gets (192, 192), on the squares' lower edge.
        part->position = mean + (part->unitType == UNIT_SHIP_PART_ENGINE ? Point(32.0f, 0.0f) : Point(32.0f, 32.0f));
        for (Point& p : part->powerLine) {
            p = toDesignerSpace(p, design.offset);
        }
    }
    model.routeAllPowerLines();

    // Collecting by saved id before any grouping means parts that shared a group are placed one
    // after another, in ascending id order, which favours their ending up together again.
    std::map<int32_t, std::vector<ShipDesignPart*>> armourById;
    for (ShipDesignPart* part : model.parts()) {
        if (part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            armourById[part->absorberGroupId].push_back(part);
        }
    }
    for (auto& [id, members] : armourById) {
        for (ShipDesignPart* part : members) {
            model.findAbsorberGroupForPart(*part);
        }
    }
    model.rebuildHull();
    model.updateMassAndCounters();
    model.updateDesignStats();
    model.clearHullLights();
    model.updateHullLights();
}

}  // namespace game
