// The placement half of DesignModel: the preview of where the part under
// placement would stand (engine and armour rules, mirror images), lifting a
// placed part to move it, putting it down and the slide that follows.

#include "game/designer/DesignModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/PartFootprints.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// The list must not be empty, or the division fails to give a position. Two squares with centres
// at x 32 and 96 give 64.
Point meanCentre(const std::vector<BuildSquare*>& squares) {
    Point sum;
    for (const BuildSquare* square : squares) {
        sum = sum + square->centre();
    }
    return sum * (1.0f / static_cast<float>(squares.size()));
}

bool shareASquare(const std::vector<BuildSquare*>& a, const std::vector<BuildSquare*>& b) {
    return std::any_of(a.begin(), a.end(), [&](const BuildSquare* square) {
        return std::find(b.begin(), b.end(), square) != b.end();
    });
}

void blockAll(const std::vector<BuildSquare*>& squares) {
    for (BuildSquare* square : squares) {
        square->blocked = true;
    }
}

// A neighbour beyond the grid's edge is null and counts as no hull. Occupied and blocked are not
// looked at here.
bool usable(const BuildSquare* square) { return square != nullptr && square->insideHull; }

}  // namespace

// Works in two passes over the hull squares. The first blocks each square with hull behind it and
// collects the others as the rear edge; the second frees the squares ahead of that edge which a
// longer engine also covers. It expects the blocked flags to have been reset, as
// updatePlacementPreview does.
void DesignModel::blockEngineSquares(int32_t sizeCode) {
    // An engine may only stand where no hull lies behind it.
    std::vector<BuildSquare*> rear;
    for (BuildSquare* square : grid_->hullSquares()) {
        if (usable(grid_->neighbourAt(*square, 0, -1))) {
            square->blocked = true;
        } else {
            rear.push_back(square);
        }
    }
    for (BuildSquare* square : rear) {
        if (sizeCode == PART_SIZE_TWO_BY_FOUR) {
            BuildSquare* up1 = grid_->neighbourAt(*square, 0, 1);
            BuildSquare* up2 = grid_->neighbourAt(*square, 0, 2);
            // In a column with hull in rows 3 to 8, row 3 is the rear edge and rows 4 and 5 are
            // freed again. With hull in rows 3 and 4 only, row 3 is blocked as well and the column
            // offers nothing.
            if (usable(up1) && usable(up2)) {
                up1->blocked = false;
                up2->blocked = false;
            } else {
                square->blocked = true;
            }
        } else if (sizeCode == PART_SIZE_THREE_BY_SIX) {
            const BuildSquare* left = grid_->neighbourAt(*square, -1, 0);
            const BuildSquare* right = grid_->neighbourAt(*square, 1, 0);
            // Reads the flags as they stand now, including changes made for rear squares earlier
            // in this loop, so the order of the loop matters.
            const bool sideFree = (left != nullptr && !left->blocked) || (right != nullptr && !right->blocked);
            std::vector<BuildSquare*> column{square};
            for (int32_t step = 1; step <= 4; ++step) {
                column.push_back(grid_->neighbourAt(*square, 0, step));
            }
            // The column is the rear square and the four ahead of it. It may contain null where
            // the grid ends, so that is tested first.
            const bool columnFree = std::all_of(column.begin(), column.end(), [](const BuildSquare* s) {
                return s != nullptr && s->insideHull && !s->occupied;
            });
            if (sideFree && columnFree) {
                for (std::size_t k = 1; k < column.size(); ++k) {
                    column[k]->blocked = false;
                }
            } else {
                square->blocked = true;
            }
        }
    }
}

// Full groups take no more armour, so the squares they cover are closed to the part being placed.
// Covered squares outside the grid are skipped.
void DesignModel::blockFullArmourGroups() {
    for (const Point& covered : armour_->squaresOfFullGroups()) {
        if (BuildSquare* square = grid_->squareAt(static_cast<int32_t>(covered.x), static_cast<int32_t>(covered.y))) {
            square->blocked = true;
        }
    }
}

// Returns just the squares that can be used, so a list shorter than the footprint means the part
// does not fit there; the caller compares the counts. The squares found are marked even when the
// fit is incomplete.
std::pair<std::vector<BuildSquare*>, std::vector<BuildSquare*>>
DesignModel::findFreeSquaresForPart(int32_t sizeCode, bool mirror, Point mouseScreen) {
    std::vector<BuildSquare*> squares;
    std::vector<BuildSquare*> mirrorSquares;
    const std::vector<Point>& footprint = partFootprint(sizeCode);
    auto collect = [&](Point screen, bool needsBuildArea, std::vector<BuildSquare*>& into) {
        const Point grid = view_.toGrid(screen);
        // Tests the position under the mouse, not each square. Outside the build area nothing is
        // collected; the mirrored position is not tested.
        const bool inArea = !needsBuildArea || isInsideBuildArea(screen);
        for (const Point& offset : footprint) {
            BuildSquare* square = grid_->squareContaining(grid + offset);
            if (square != nullptr && square->insideHull && !square->occupied && !square->blocked && inArea) {
                square->marked = true;
                into.push_back(square);
            }
        }
    };
    collect(mouseScreen, true, squares);
    if (mirror) {
        collect(view_.mirrorScreen(mouseScreen), false, mirrorSquares);
    }
    return {std::move(squares), std::move(mirrorSquares)};
}

// Finds out where the held or lifted part would stand and leaves the answer in preview_ for
// placeHeldPart and dropHeldPart. A held palette part takes precedence over a lifted one. The
// order matters: reset the flags, block squares by the rules for the kind, then collect, because
// collecting skips blocked squares.
void DesignModel::updatePlacementPreview(const PalettePart* held, Point mouseScreen) {
    // Returns before the reset, so the previous preview stays as it was during an outline drag.
    if (outline_.isMovingPoint()) {
        return;
    }
    ShipDesignPart* moved = held == nullptr ? preview_.movedPart : nullptr;
    if (held == nullptr && moved == nullptr) {
        return;
    }
    const int32_t sizeCode = held != nullptr ? held->sizeCode : moved->sizeCode;
    const int32_t unitType = held != nullptr ? held->unitType : moved->unitType;
    // The flags live in the grid and would otherwise carry over from the last mouse position.
    for (const auto& square : grid_->squares()) {
        square->marked = false;
        square->blocked = false;
    }
    preview_.canPlace = false;
    preview_.mirrored = false;
    preview_.partSquares.clear();
    preview_.mirrorSquares.clear();
    if (unitType == UNIT_SHIP_PART_ENGINE) {
        blockEngineSquares(sizeCode);
    } else if (unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        blockFullArmourGroups();
    }
    // A moved part without a mirror partner moves alone.
    const bool mirror = preview_.mirrorMode && (moved == nullptr || preview_.movedPartMirror != nullptr);
    auto [squares, mirrorSquares] = findFreeSquaresForPart(sizeCode, mirror, mouseScreen);
    // A footprint of 4 squares needs 4, or 8 with its mirror image. Neither list can exceed the
    // footprint, so a matching total means both are complete and meanCentre never gets an empty
    // one.
    const std::size_t expected = partFootprint(sizeCode).size() * (mirror ? 2u : 1u);
    const std::size_t found = squares.size() + mirrorSquares.size();
    // Near the mirror axis both halves can claim the same square. The count would still match, so
    // this has to be tested separately.
    const bool overlap = shareASquare(squares, mirrorSquares);
    // A size without footprint never fits (and has no place to stand).
    if (expected > 0 && found == expected && !overlap) {
        preview_.canPlace = true;
        preview_.placePos = meanCentre(squares);
        engine::logMessage("CURRENT PART POS X:%f Y:%f", static_cast<double>(preview_.placePos.x),
                           static_cast<double>(preview_.placePos.y));
        if (mirror) {
            preview_.mirrorPlacePos = meanCentre(mirrorSquares);
            preview_.mirrored = true;
            engine::logMessage("PART MIRRORING VALID_SQUARES: %d  VALID_SQUARES_MIRRORED: %d  EXPECTED_SIZE: %d   "
                               "ACTUAL_SIZE: %d",
                               static_cast<int>(squares.size()), static_cast<int>(mirrorSquares.size()),
                               static_cast<int>(expected), static_cast<int>(found));
        }
        preview_.partSquares = squares;
        preview_.mirrorSquares = mirrorSquares;
    } else if (found > 0) {
        blockAll(squares);
        if (mirror && moved != nullptr) {
            blockAll(mirrorSquares);
        }
    }
    // The squares and the mirrored flag stay filled in here, so whoever uses the preview must
    // check canPlace first.
    if (moved != nullptr && preview_.canPlace && movedBoxOverlaps()) {
        preview_.canPlace = false;
        blockAll(squares);
    }
}

// Compares boxes around the part positions, as a second test after the squares. Needs a lifted
// part and a placePos just computed.
bool DesignModel::movedBoxOverlaps() const {
    const ShipDesignPart* moved = preview_.movedPart;
    auto halfSize = [](const ShipDesignPart& part) {
        // One percent is taken off so that parts side by side do not count as overlapping. Two
        // parts 64 wide and 64 apart: 31.68 + 31.68 = 63.36, less than 64, so no overlap; at 63
        // apart there is one.
        const engine::Size size = partSizeToPixels(part.sizeCode);
        return Point(size.width * 0.5f * 0.99f, size.height * 0.5f * 0.99f);
    };
    Point centre = preview_.placePos;
    if (moved->unitType == UNIT_SHIP_PART_ENGINE) {
        centre.y -= 32.0f;
    }
    const Point half = halfSize(*moved);
    for (const ShipDesignPart* other : parts_) {
        // The lifted part and its partner are both leaving their places, so their old boxes do not
        // count.
        if (other == moved || other == preview_.movedPartMirror) {
            continue;
        }
        const Point otherHalf = halfSize(*other);
        if (std::fabs(centre.x - other->position.x) < half.x + otherHalf.x &&
            std::fabs(centre.y - other->position.y) < half.y + otherHalf.y) {
            return true;
        }
    }
    return false;
}

// Frees the squares for the search but keeps the list in the edit state, from which restorePart
// can occupy them again. Without it a part could not be moved by less than its own size.
void DesignModel::liftPart(ShipDesignPart& part) {
    if (PartEditState* state = stateOf(part)) {
        for (BuildSquare* square : state->squares) {
            square->occupied = false;
        }
    }
}

void DesignModel::restorePart(ShipDesignPart& part) {
    if (PartEditState* state = stateOf(part)) {
        for (BuildSquare* square : state->squares) {
            square->occupied = true;
        }
    }
}

// Returns false for a null or unregistered part, while another part is lifted, or while this one
// still slides, when its position is only a point on the way.
bool DesignModel::beginMovePart(ShipDesignPart* part) {
    PartEditState* state = part != nullptr ? stateOf(*part) : nullptr;
    if (state == nullptr || preview_.movedPart != nullptr) {
        return false;
    }
    if (state->sliding()) {
        message("wait for the part to move", 3.0f);
        return false;
    }
    preview_.moveStartTime = gameClock();
    preview_.movedPartOldPos = part->position;
    preview_.movedPart = part;
    preview_.movedPartMirror = nullptr;
    // A drop before the first preview therefore puts the part back.
    preview_.canPlace = false;
    liftPart(*part);
    if (preview_.mirrorMode) {
        ShipDesignPart* partner = partAtScreenPoint(view_.mirrorScreen(view_.toScreen(part->position)));
        // A part standing on the mirror axis finds itself at its mirrored position; it must not
        // become its own partner.
        if (partner != nullptr && partner->serial != part->serial) {
            preview_.movedPartMirror = partner;
            liftPart(*partner);
        }
        engine::logMessage("HAS MIRRORED PART %d", preview_.movedPartMirror != nullptr ? 1 : 0);
    }
    return true;
}

// Takes the new squares at once but leaves the position alone; advancePartSlides moves it there
// over the next half second. The old squares must have been freed by liftPart, since clearing the
// lists does not reset their occupied flags.
void DesignModel::putPartDown(ShipDesignPart& part, const std::vector<BuildSquare*>& squares, Point placePos) {
    PartEditState& state = *stateOf(part);
    state.squares.clear();
    part.squares.clear();
    occupy(part, state, squares);
    Point resting = placePos;
    if (part.unitType == UNIT_SHIP_PART_ENGINE) {
        resting.y -= 32.0f;
    }
    state.placementTime = windowClock();
    state.slideFrom = part.position;
    state.slideTo = resting;
    state.slideStartTime = windowClock();
}

// Ends the move in any case, and returns true only if the part was put down in the new place.
bool DesignModel::dropHeldPart() {
    ShipDesignPart* moved = preview_.movedPart;
    ShipDesignPart* partner = preview_.movedPartMirror;
    if (moved == nullptr) {
        return false;
    }
    preview_.movedPart = nullptr;
    preview_.movedPartMirror = nullptr;
    if (!preview_.canPlace) {
        // Where it does not fit it goes back where it stood.
        restorePart(*moved);
        if (partner != nullptr) {
            restorePart(*partner);
        }
        return false;
    }
    preview_.canPlace = false;
    putPartDown(*moved, preview_.partSquares, preview_.placePos);
    if (partner != nullptr) {
        // If the last preview was made without the mirror image, for instance because mirror mode
        // was switched off after lifting, the partner goes back to its old squares.
        if (preview_.mirrored) {
            putPartDown(*partner, preview_.mirrorSquares, preview_.mirrorPlacePos);
        } else {
            restorePart(*partner);
        }
    }
    if (moved->unitType == UNIT_SHIP_PART_REACTOR) {
        // Every line is routed again once the reactor has arrived.
        for (ShipDesignPart* part : parts_) {
            part->powerLine.clear();
        }
    } else if (moved->unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
        shieldLinksChanged();
    } else if (moved->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        engine::logMessage("UPDATING ABSORBER GROUP FOR PART");
        regroupAbsorbers();
    }
    updateMassAndCounters();
    unsavedChanges_ = true;
    return true;
}

// To be called repeatedly while the window runs. Each call sets the positions from the elapsed
// time, so the length of a slide does not depend on the frame rate.
void DesignModel::advancePartSlides() {
    const float now = windowClock();
    bool reactorArrived = false;
    bool shieldArrived = false;
    const std::vector<ShipDesignPart*> placed = parts_;
    for (ShipDesignPart* part : placed) {
        PartEditState* state = stateOf(*part);
        if (state == nullptr || !state->sliding()) {
            continue;
        }
        // Runs from 0 to 1 in half a second and stops there. After 0.25 seconds t is 0.5, the sine
        // is about 0.71, and some 29 percent of the way is left: a quick start that slows towards
        // the end.
        const float t = std::min(now - state->slideStartTime, 0.5f) * 2.0f;
        const Point span = state->slideTo - state->slideFrom;
        part->position = state->slideTo - span * (1.0f - std::sin(t * std::numbers::pi_v<float> * 0.5f));
        if (t < 1.0f) {
            continue;
        }
        // Sets the exact target, so no rounding from the sine remains in the resting position.
        part->position = state->slideTo;
        state->slideStartTime = -1.0f;
        routePowerLine(*part);
        reactorArrived = reactorArrived || part->unitType == UNIT_SHIP_PART_REACTOR;
        shieldArrived = shieldArrived || part->unitType == UNIT_SHIP_PART_SHIELD_GENERATOR;
    }
    // Done after the loop, when all positions are up to date, and once even if several reactors
    // arrive together. It also restores the lines that dropHeldPart cleared.
    if (reactorArrived) {
        routeAllPowerLines();
    }
    if (shieldArrived) {
        shieldLinksChanged();
    }
}

}  // namespace game
