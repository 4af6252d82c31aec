// The parts half of DesignModel: creating, adopting, finding and removing the
// placed parts, and who owns each record.

#include "game/designer/DesignModel.h"

#include <algorithm>
#include <cfloat>

#include "engine/base/Log.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/PartFootprints.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// At most this many parts of size code 8 stand on one design.
constexpr int largeTurretLimit = 8;

// How near a screen point must be to a part's pick rectangle to pick it.
constexpr float pickTolerance = 10.0f;

}  // namespace

// Null for a part that was never registered or has been forgotten. The key is the serial, so two
// placed parts must not share one.
PartEditState* DesignModel::stateOf(const ShipDesignPart& part) {
    const auto found = partStates_.find(part.serial);
    return found != partStates_.end() ? &found->second : nullptr;
}

const PartEditState* DesignModel::editState(const ShipDesignPart& part) const {
    const auto found = partStates_.find(part.serial);
    return found != partStates_.end() ? &found->second : nullptr;
}

// parts_ holds plain pointers for all placed parts; ownedParts_ additionally holds the records
// that belong to no design. Pass null as owner when a design keeps the record, otherwise it would
// be deleted twice. The state is reset in case an entry with the same serial is still there.
ShipDesignPart* DesignModel::registerPart(ShipDesignPart* record, std::unique_ptr<ShipDesignPart> owned) {
    parts_.push_back(record);
    PartEditState& state = partStates_[record->serial];
    state = PartEditState{};
    state.placementTime = windowClock();
    if (owned != nullptr) {
        ownedParts_.push_back(std::move(owned));
    }
    return record;
}

// Records the squares in three places that must agree: column and row in the part, the occupied
// flag in the grid, and pointers in the edit state, which later free the squares again. It
// appends, so callers with an existing part clear the old lists first.
void DesignModel::occupy(ShipDesignPart& part, PartEditState& state, const std::vector<BuildSquare*>& squares) {
    for (BuildSquare* square : squares) {
        part.squares.emplace_back(static_cast<float>(square->column), static_cast<float>(square->row));
        square->occupied = true;
        state.squares.push_back(square);
    }
}

// Returns null if the part is refused, before anything has changed. It does not test whether the
// squares are free; that is settled by the preview that supplied them.
ShipDesignPart* DesignModel::createPart(const PalettePart& palette, const std::vector<BuildSquare*>& squares,
                                        Point position) {
    const TechTree* parts = catalogue();
    const PartSpec* entry = parts != nullptr ? parts->findPartSpec(palette.partId) : nullptr;
    if (entry == nullptr) {
        engine::logMessage("PART %d IS NOT IN THE CATALOGUE: NOT PLACED", palette.partId);
        return nullptr;
    }
    if (parts_.size() >= static_cast<std::size_t>(ShipDesign::maxParts)) {
        message(("a ship has at most " + std::to_string(ShipDesign::maxParts) + " parts!").c_str(), 4.0f);
        return nullptr;
    }
    if (palette.sizeCode == PART_SIZE_SIX_BY_SIX) {
        const auto large = std::count_if(parts_.begin(), parts_.end(), [](const ShipDesignPart* placed) {
            return placed->sizeCode == PART_SIZE_SIX_BY_SIX;
        });
        // Tested before the new part is added: with eight standing, 8 >= 8 refuses the ninth.
        if (large >= largeTurretLimit) {
            message("max number of large turrets is 8!", 4.0f);
            return nullptr;
        }
    }
    engine::logMessage("CREATING PART OF TYPE: %d", palette.partId);
    auto record = std::make_unique<ShipDesignPart>();
    record->position = position;
    if (palette.unitType == UNIT_SHIP_PART_ENGINE) {
        // An engine's position lies 32 units lower in y than the mean centre of its squares.
        // putPartDown and movedBoxOverlaps apply the same shift, so the three must change
        // together.
        record->position.y -= 32.0f;
    }
    record->unitType = palette.unitType;
    record->partId = palette.partId;
    record->rotation = 0.0f;
    // The size comes from the catalogue; the palette's own code is kept separately in the edit
    // state.
    record->sizeCode = entry->part_size;
    record->moduleSizeCode = entry->part_size;
    engine::logMessage("PART_SIZE_SET_TO: %d", entry->part_size);
    record->fieldOfView = entry->fov;
    engine::logMessage("CREATE SHIP PART WITH FOV: %f", static_cast<double>(entry->fov));
    record->range = entry->range;
    // Taken before the move, which leaves record empty. Registration must precede stateOf below,
    // which would return null for an unknown part.
    ShipDesignPart* part = record.get();
    registerPart(part, std::move(record));
    PartEditState& state = *stateOf(*part);
    state.powerDraw = palette.powerDraw;
    state.powerProduction = palette.powerProduction;
    state.paletteSizeCode = palette.sizeCode;
    occupy(*part, state, squares);
    // A new reactor can change the route of any part, while any other part needs just its own
    // line.
    if (part->unitType == UNIT_SHIP_PART_REACTOR) {
        routeAllPowerLines();
    } else {
        routePowerLine(*part);
    }
    if (part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        findAbsorberGroupForPart(*part);
        regroupAbsorbers();
    } else if (part->unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
        shieldLinksChanged();
    }
    updateMassAndCounters();
    updateDesignStats();
    // Told last, when the part has its squares, its power line and its group, so the host sees a
    // finished part.
    if (host_.partCreated) {
        host_.partCreated(*part);
    }
    return part;
}

// Places what the last updatePlacementPreview found, plus the mirror image if that preview had
// one. True if at least one of the two was placed.
bool DesignModel::placeHeldPart(const PalettePart& palette) {
    if (outline_.leftShape.size() < 2) {
        message("design shape before placing parts", 3.0f);
        return false;
    }
    if (!preview_.canPlace) {
        return false;
    }
    const bool pair = preview_.mirrored;
    // A pair is counted as a whole: with one place left, a mirrored part is refused rather than
    // placed on one side only.
    if (parts_.size() + (pair ? 2u : 1u) > static_cast<std::size_t>(ShipDesign::maxParts)) {
        message(("a ship has at most " + std::to_string(ShipDesign::maxParts) + " parts!").c_str(), 4.0f);
        return false;
    }
    // Copies, because createPart calls the host and a preview update during that call would empty
    // the originals.
    const std::vector<BuildSquare*> squares = preview_.partSquares;
    const std::vector<BuildSquare*> mirrorSquares = preview_.mirrorSquares;
    const Point position = preview_.placePos;
    const Point mirrorPosition = preview_.mirrorPlacePos;
    // Each placement uses up the preview; the next one needs a new updatePlacementPreview.
    preview_.canPlace = false;
    const bool placed = createPart(palette, squares, position) != nullptr;
    // The limits in createPart apply to each half separately. With seven large turrets standing,
    // the first becomes the eighth and its mirror image is refused, yet the result is still true.
    const bool mirrorPlaced = pair && createPart(palette, mirrorSquares, mirrorPosition) != nullptr;
    if (placed || mirrorPlaced) {
        unsavedChanges_ = true;
    }
    return placed || mirrorPlaced;
}

// Shows a record that somebody else owns. Returns null for a null record or at the part limit, and
// then leaves the record untouched.
ShipDesignPart* DesignModel::adoptPart(ShipDesignPart* record) {
    if (record == nullptr) {
        return nullptr;
    }
    if (parts_.size() >= static_cast<std::size_t>(ShipDesign::maxParts)) {
        engine::logMessage("PART LIMIT OF %d REACHED: PART %d NOT SHOWN", ShipDesign::maxParts, record->serial);
        return nullptr;
    }
    std::vector<BuildSquare*> squares;
    for (const Point& square : record->squares) {
        BuildSquare* found = grid_->squareAt(static_cast<int32_t>(square.x), static_cast<int32_t>(square.y));
        if (found != nullptr) {
            squares.push_back(found);
        } else {
            engine::logMessage("SQUARE %d %d OF PART %d IS OUTSIDE THE GRID: SKIPPED", static_cast<int>(square.x),
                               static_cast<int>(square.y), record->serial);
        }
    }
    registerPart(record, nullptr);
    // occupy writes the list anew, so without this each square would stand in it twice. Squares
    // outside the grid are thereby dropped from the record too.
    record->squares.clear();
    occupy(*record, *stateOf(*record), squares);
    return record;
}

// Ownership is taken only after the part was accepted. A refused record is destroyed on return, so
// the caller must not use an earlier pointer to it.
ShipDesignPart* DesignModel::adoptOwnedPart(std::unique_ptr<ShipDesignPart> record) {
    ShipDesignPart* part = adoptPart(record.get());
    if (part != nullptr) {
        ownedParts_.push_back(std::move(record));
    }
    return part;
}

bool DesignModel::detachFrom(ShipDesign* design, int32_t serial) {
    return design != nullptr && design->takePart(serial) != nullptr;
}

// Looks for the owner in order: the shown design, the current slot's design, then the editor's own
// records. Call forgetPart first, as the pointer must not be used afterwards.
void DesignModel::deletePart(ShipDesignPart* part) {
    const int32_t serial = part->serial;
    if (detachFrom(shownDesign_, serial)) {
        return;
    }
    ShipDesign* slotDesign = currentSlotDesign();
    // When both are the same design it has already been asked.
    if (slotDesign != shownDesign_ && detachFrom(slotDesign, serial)) {
        return;
    }
    const auto owned = std::find_if(ownedParts_.begin(), ownedParts_.end(),
                                    [part](const std::unique_ptr<ShipDesignPart>& p) { return p.get() == part; });
    if (owned != ownedParts_.end()) {
        ownedParts_.erase(owned);
        return;
    }
    engine::logMessage("PART %d BELONGS TO NO DESIGN: ONLY TAKEN FROM THE EDITOR", serial);
}

// Drops the editor's pointers to the part but neither deletes it nor frees its squares or its
// absorber group; removePartAt does that around this call. The part must still be alive, since the
// host receives it and its serial is read last.
void DesignModel::forgetPart(ShipDesignPart& part) {
    if (preview_.movedPart == &part) {
        preview_.movedPart = nullptr;
        preview_.canPlace = false;
    }
    if (preview_.movedPartMirror == &part) {
        preview_.movedPartMirror = nullptr;
    }
    if (host_.partRemoving) {
        host_.partRemoving(part);
    }
    std::erase(parts_, &part);
    partStates_.erase(part.serial);
}

// Removes the part whose position is nearest, at any distance; on a tie the earlier one in parts_
// goes. With no parts it only refreshes the figures.
void DesignModel::removePartAt(Point grid) {
    std::size_t index = parts_.size();
    float best = FLT_MAX;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const float distance = parts_[i]->position.distanceTo(grid);
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    if (index == parts_.size()) {
        updateMassAndCounters();
        updateDesignStats();
        return;
    }
    ShipDesignPart* part = parts_[index];
    // The groups point to part records, so the part must leave its group before it is deleted.
    if (part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        removePartFromAbsorberGroup(*part);
        regroupAbsorbers();
    }
    if (PartEditState* state = stateOf(*part)) {
        // Cleared before markHullSquares, so that the marking no longer meets the removed part on
        // these squares.
        for (BuildSquare* square : state->squares) {
            square->occupied = false;
            square->highlighted = false;
            square->marked = false;
            square->insideHull = false;
        }
    }
    markHullSquares();
    engine::logMessage("REMOVE SHIP PART FROM INDEX: %d PART_TYPE:%d", static_cast<int>(index), part->unitType);
    // Copied because the part may be gone by the time the reactor test below needs it.
    const int32_t unitType = part->unitType;
    if (unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
        shieldLinksChanged();
    }
    forgetPart(*part);
    deletePart(part);
    // Routed after the removal, when parts_ no longer contains the old reactor.
    if (unitType == UNIT_SHIP_PART_REACTOR) {
        routeAllPowerLines();
    }
    updateMassAndCounters();
    updateDesignStats();
}

// The largest footprint offset plus one square of 64 is the full extent. A largest x offset of 64
// gives a half width of (64 + 64) * 0.5 = 64, so 128 in all. A size without footprint still gets a
// box of 64 by 64. The corners run round the box in order, as the polygon test needs.
std::array<Point, 4> DesignModel::partPickRectangle(const ShipDesignPart& part) const {
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (const Point& offset : partFootprint(part.sizeCode)) {
        maxX = std::max(maxX, offset.x);
        maxY = std::max(maxY, offset.y);
    }
    const float halfWidth = (maxX + 64.0f) * 0.5f;
    const float halfHeight = (maxY + 64.0f) * 0.5f;
    const Point p = part.position;
    return {Point(p.x - halfWidth, p.y - halfHeight), Point(p.x - halfWidth, p.y + halfHeight),
            Point(p.x + halfWidth, p.y + halfHeight), Point(p.x + halfWidth, p.y - halfHeight)};
}

ShipDesignPart* DesignModel::partAtScreenPoint(Point screen) const {
    auto screenRectangle = [this](const ShipDesignPart& part) {
        std::array<Point, 4> corners = partPickRectangle(part);
        for (Point& corner : corners) {
            corner = view_.toScreen(corner);
        }
        return corners;
    };
    // A part under the point wins over one whose edge is merely near; if several contain it, the
    // first in parts_ is taken.
    for (ShipDesignPart* part : parts_) {
        const std::array<Point, 4> corners = screenRectangle(*part);
        if (isPointInPolygon(corners.data(), 4, screen.x, screen.y)) {
            return part;
        }
    }
    ShipDesignPart* nearest = nullptr;
    float best = pickTolerance;
    for (ShipDesignPart* part : parts_) {
        const std::array<Point, 4> corners = screenRectangle(*part);
        Point onOutline;
        const float distance = nearestPointOnPolyline(corners.data(), 4, false, screen, onOutline);
        // The first candidate may lie at exactly the tolerance of 10; a later one must be strictly
        // nearer, so ties keep the earlier part.
        if (distance <= best && (nearest == nullptr || distance < best)) {
            best = distance;
            nearest = part;
        }
    }
    return nearest;
}

}  // namespace game
