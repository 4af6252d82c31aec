/*
 * Keeps the ship designer's working state consistent: which class and slot are shown, how large
 * the build area is, and what the grid, power lines, armour groups and figures say about the
 * placed parts. A class or slot change first clears validator display, shield links and armour
 * groups, then loads the saved design through the host or empties the editor, and recomputes the
 * figures last. Power lines start from the parts' occupied squares and run over the grid's hull
 * marks, so those marks are refreshed before routing. The figures build on one another: mobility
 * needs the mass, and health needs the armour groups, so callers update those first.
 */
#include "game/designer/DesignModel.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/battle/DesignSlotTable.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/PartFootprints.h"
#include "game/designer/PowerLineRouter.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

// Takes the last entry of the table as the largest, so the levels must be in ascending order. An
// empty table gives 0 x 0, since back() may not be called on it.
std::pair<int32_t, int32_t> DesignModel::largestBuildArea() {
    const UpgradeTable levels = rankUpgradeTable(UpgradeMothershipSize);
    int32_t columns = 0;
    int32_t rows = 0;
    if (!levels.empty()) {
        columns = static_cast<int32_t>(levels.back().sizeX);
        rows = static_cast<int32_t>(levels.back().sizeY);
    }
    engine::logMessage("BUILD AREA MAX SIZE SET TO %d %d", columns, rows);
    return {columns, rows};
}

// The initialisers depend on member order: random() reads services_, which therefore has to be
// declared before grid_. The armour callback captures this and looks the strength up on each call,
// so it follows a later change of profile and must not outlive the model.
DesignModel::DesignModel(int32_t maxColumns, int32_t maxRows, DesignModelServices services, DesignModelHost host)
    : services_(std::move(services)),
      host_(std::move(host)),
      grid_(std::make_unique<BuildGrid>(maxColumns, maxRows, random())),
      armour_(std::make_unique<ArmourGroupSet>([this](const ShipDesignPart& part) { return armourStrength(part); })),
      router_(std::make_unique<PowerLineRouter>()),
      slots_(std::make_unique<DesignSlotTable>()) {
    buildPartFootprints();
    // A square is 64 grid units wide, so 32 units per square is half the extent: 30 columns put
    // the anchor at x = 960.
    view_.gridAnchor = Point(static_cast<float>(maxColumns) * 32.0f, static_cast<float>(maxRows) * 32.0f);
    setAreaFromProfile();
    clearDesign();
}

DesignModel::~DesignModel() {
    // Groups point to part records; they go first.
    armour_->eraseAll();
    // parts_ holds plain pointers, some of them into ownedParts_, so it is emptied before the
    // owning list deletes the records. Records of a shown design are not deleted here.
    parts_.clear();
    partStates_.clear();
    ownedParts_.clear();
}

// The catalogue given in the services wins over the profile's. Nothing is cached, so setProfile
// takes effect on the next lookup; the result is null when neither source exists, and callers must
// allow for that.
const TechTree* DesignModel::catalogue() const {
    if (services_.catalogue != nullptr) {
        return services_.catalogue;
    }
    return services_.profile != nullptr ? services_.profile->techTree : nullptr;
}

float DesignModel::windowClock() const { return services_.windowClock ? services_.windowClock() : 0.0f; }

// Without a clock the time stays at 0, below the 5 second limit in routePowerLine, which then
// routes nothing.
float DesignModel::gameClock() const { return services_.gameClock ? services_.gameClock() : 0.0f; }

engine::RandomGenerator& DesignModel::random() const {
    return services_.random != nullptr ? *services_.random : engine::threadRandom();
}

void DesignModel::message(const char* text, float seconds, int soundCode) const {
    if (host_.showInfoMessage) {
        host_.showInfoMessage(text, seconds, soundCode);
    } else {
        engine::logMessage("DESIGNER MESSAGE: %s", text);
    }
}

void DesignModel::figuresChanged() const {
    if (host_.figuresChanged) {
        host_.figuresChanged();
    }
}

void DesignModel::shieldLinksChanged() const {
    if (host_.shieldLinksChanged) {
        host_.shieldLinksChanged();
    }
}

// --- Class, slot and build area ---------------------------------------------

std::pair<int32_t, int32_t> DesignModel::profileBuildArea(int32_t shipClass) const {
    const PlayerProfile* profile = services_.profile;
    if (profile == nullptr) {
        // Returned unswapped, because setAreaFromProfile stores the result back: swapping here
        // would flip the area again on each call.
        return {areaColumns_, areaRows_};
    }
    std::pair<int32_t, int32_t> area = shipClass == 0
                                           ? std::pair(profile->motherShipMaxWidth, profile->motherShipMaxHeight)
                                           : std::pair(profile->frigateMaxWidth, profile->frigateMaxHeight);
    // A 22 x 30 area becomes 30 x 22 when turned.
    if (orientation_ == 1) {
        std::swap(area.first, area.second);
    }
    return area;
}

void DesignModel::setAreaFromProfile() {
    const auto [columns, rows] = profileBuildArea(shipClass_);
    areaColumns_ = columns;
    areaRows_ = rows;
}

// Expects shipClass_, slot_ and the area to be set already, since the lookup uses the first two.
// If there is no saved design, or no host callback to show it, the editor is emptied so that the
// previous design does not linger under the new slot.
void DesignModel::showSlotDesign() {
    ShipDesign* design = currentSlotDesign();
    if (design != nullptr && host_.showDesign) {
        host_.showDesign(*design);
        return;
    }
    if (design == nullptr) {
        engine::logMessage("SHIP DATA FOR THIS SLOT AND UNIT IS NULL!!");
    } else {
        engine::logMessage("NOTHING SHOWS SAVED DESIGNS YET: THE EDITOR IS CLEARED");
    }
    clearDesign();
}

bool DesignModel::setShipClass(int32_t shipClass, bool force) {
    if (shipClass == shipClass_ && !force) {
        return false;
    }
    // Checked before anything changes, so a refused class leaves the editor as it was, even with
    // force.
    if (shipClass != 0 && shipClass != 2) {
        engine::logMessage("SHIP CLASS %d HAS NO DESIGN SLOTS: NOT SHOWN", shipClass);
        return false;
    }
    if (host_.validatorCleared) {
        host_.validatorCleared();
    }
    shieldLinksChanged();
    eraseAllAbsorberGroups();
    // Edits not saved by now are dropped; a caller that wants to keep them has to save first, as
    // setBuildAreaSize does.
    unsavedChanges_ = false;
    // Must come before the area and design steps below, which both read shipClass_.
    shipClass_ = shipClass;
    setAreaFromProfile();
    if (host_.shipClassChanged) {
        host_.shipClassChanged(shipClass);
    }
    engine::logMessage("BUILDER SET TO CLASS: %d", shipClass);
    showSlotDesign();
    // Follows the loading of the design because the marks come from the outline now shown. It also
    // refreshes the mass, which updateDesignStats needs for mobility.
    markHullSquares();
    updateDesignStats();
    classSwitchTime_ = gameClock();
    return true;
}

bool DesignModel::setSlot(int32_t slot, bool force) {
    if (slot == slot_ && !force) {
        return false;
    }
    // Only selects a more specific log text for the mothership; the range check below would refuse
    // the same slots.
    if (shipClass_ == 0 && slot > DesignSlotTable::slotCount) {
        engine::logMessage("MOTHERSHIP ONLY HAS ONE SLOT!!");
        return false;
    }
    if (slot < 1 || slot > DesignSlotTable::slotCount) {
        engine::logMessage("DESIGN SLOT %d IS NOT A SLOT: IGNORED", slot);
        return false;
    }
    unsavedChanges_ = false;
    if (host_.validatorCleared) {
        host_.validatorCleared();
    }
    slot_ = slot;
    if (slots_->empty()) {
        // The editor keeps what it shows, groups and all.
        engine::logMessage("PLAYER HAS NO SHIP DESIGNS");
        // Reported as a switch because slot_ has changed, although the figures and
        // classSwitchTime_ stay untouched.
        return true;
    }
    shieldLinksChanged();
    eraseAllAbsorberGroups();
    showSlotDesign();
    updateMassAndCounters();
    updateDesignStats();
    classSwitchTime_ = gameClock();
    return true;
}

// An unknown value is treated as upright instead of being refused. Only the area is recomputed;
// the outline and the parts are not turned with it.
void DesignModel::setBuildOrientation(int32_t orientation) {
    if (orientation != 0 && orientation != 1) {
        engine::logMessage("BUILD ORIENTATION %d IS NOT 0 OR 1: UPRIGHT", orientation);
        orientation = 0;
    }
    orientation_ = orientation;
    setAreaFromProfile();
}

// Measured from the anchor, so an area smaller than the grid stays centred in it. With the anchor
// at x = 960, 22 columns reach from 960 - 704 = 256 to 960 + 704 = 1664.
std::array<Point, 4> DesignModel::buildAreaCorners() const {
    const float halfWidth = static_cast<float>(areaColumns_) * 32.0f;
    const float halfHeight = static_cast<float>(areaRows_) * 32.0f;
    const Point a = view_.gridAnchor;
    return {Point(a.x - halfWidth, a.y - halfHeight), Point(a.x - halfWidth, a.y + halfHeight),
            Point(a.x + halfWidth, a.y + halfHeight), Point(a.x + halfWidth, a.y - halfHeight)};
}

bool DesignModel::isInsideBuildArea(Point screen) const {
    // Corners 0 and 2 are the lower-left and upper-right, enough for an upright rectangle as long
    // as toScreen keeps the direction of both axes.
    const std::array<Point, 4> corners = buildAreaCorners();
    const Point low = view_.toScreen(corners[0]);
    const Point high = view_.toScreen(corners[2]);
    return screen.x > low.x && screen.x < high.x && screen.y > low.y && screen.y < high.y;
}

// The given size is only recorded for the animation; the area itself is read from the profile.
void DesignModel::setBuildAreaSize(int32_t shipClass, int32_t columns, int32_t rows) {
    upgrade_ = BuildAreaUpgrade{gameClock(), columns, rows, false};
    view_.zoom = 0.25f;
    view_.panOffset = Point(view_.screenSize.width * 0.5f, view_.screenSize.height * 0.5f);
    // Has to precede the class and slot changes, which clear the unsaved mark and replace what the
    // editor shows.
    if (host_.saveCurrentDesign) {
        host_.saveCurrentDesign();
    }
    if (shipClass != 0 && shipClass != 2) {
        return;
    }
    if (shipClass != shipClass_) {
        setShipClass(shipClass, true);
    }
    shieldLinksChanged();
    eraseAllAbsorberGroups();
    // If slot 3 was shown, a class switch above has loaded slot 3 of the new class, and the steps
    // below replace it with slot 1.
    if (slot_ == 1) {
        return;
    }
    unsavedChanges_ = false;
    if (host_.validatorCleared) {
        host_.validatorCleared();
    }
    slot_ = 1;
    if (slots_->empty()) {
        engine::logMessage("PLAYER HAS NO SHIP DESIGNS");
        return;
    }
    showSlotDesign();
    updateMassAndCounters();
    updateDesignStats();
    shieldLinksChanged();
}

void DesignModel::applyBuildAreaUpgrade() {
    // Force is needed because the class is normally the one already shown, and setShipClass would
    // otherwise return before reading the new area.
    setShipClass(shipClass_, true);
    upgrade_.applied = true;
    upgrade_.startTime = -1.0f;
}

// --- Saved designs ------------------------------------------------------------

ShipDesign* DesignModel::currentSlotDesign() const {
    return slots_->design(DesignSlotTable::unitTypeOfClass(shipClass_), slot_);
}

void DesignModel::storeSlotDesign(int32_t unitType, int32_t slot, std::unique_ptr<ShipDesign> design) {
    // The local pointer keeps the displaced design alive until the function returns, so
    // clearDesign can still work on its part records.
    std::unique_ptr<ShipDesign> dropped = slots_->store(unitType, slot, std::move(design));
    if (dropped != nullptr && dropped.get() == shownDesign_) {
        clearDesign();
    }
    if (dropped != nullptr) {
        engine::logMessage("DELETING OLD SHIP DATA");
    }
}

void DesignModel::releaseSlotDesigns() {
    for (const int32_t unitType : {static_cast<int32_t>(UNIT_MOTHER_SHIP), static_cast<int32_t>(UNIT_FRIGATE_SHIP)}) {
        for (int32_t slot = 1; slot <= DesignSlotTable::slotCount; ++slot) {
            // Each design is destroyed at the end of its own pass, after the editor has let go of
            // it.
            std::unique_ptr<ShipDesign> dropped = slots_->take(unitType, slot);
            if (dropped != nullptr && dropped.get() == shownDesign_) {
                clearDesign();
            }
        }
    }
}

// --- Grid -----------------------------------------------------------------------

void DesignModel::markHullSquares() {
    // Uses the hull as it stands, so an edited outline must be rebuilt first. Routing calls this
    // too, and so also notifies the host of new figures.
    grid_->markHullSquares(outline_.hull, windowClock());
    updateMassAndCounters();
}

void DesignModel::resetGridMarks() {
    grid_->resetGridMarks();
    eraseAllAbsorberGroups();
    shieldLinksChanged();
}

BuildSquare* DesignModel::squareAt(Point grid) const { return grid_->squareContaining(grid); }

// --- Power lines ------------------------------------------------------------

const ShipDesignPart* DesignModel::nearestReactor(const ShipDesignPart& part) const {
    const ShipDesignPart* nearest = nullptr;
    float best = 0.0f;
    for (const ShipDesignPart* candidate : parts_) {
        if (candidate->unitType != UNIT_SHIP_PART_REACTOR) {
            continue;
        }
        const float distance = candidate->position.distanceTo(part.position);
        // The null test accepts the first reactor, as no distance is below the initial 0.
        // Distances of 100, 80 and 80 select the second reactor. The measure is a straight line,
        // not the length of the routed path.
        if (nearest == nullptr || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    return nearest;
}

void DesignModel::routePowerLine(ShipDesignPart& part) {
    if (gameClock() < 5.0f || part.unitType == UNIT_SHIP_PART_REACTOR ||
        part.unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        return;
    }
    markHullSquares();
    routeWithoutMarking(part);
}

void DesignModel::routeAllPowerLines(bool evenEarly) {
    if (gameClock() < 5.0f && !evenEarly) {
        return;
    }
    // Marked once for the whole pass; calling routePowerLine for each part would repeat the
    // marking every time.
    markHullSquares();
    for (ShipDesignPart* part : parts_) {
        if (part->unitType != UNIT_SHIP_PART_REACTOR && part->unitType != UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            routeWithoutMarking(*part);
        }
    }
}

void DesignModel::routeWithoutMarking(ShipDesignPart& part) {
    PartEditState* state = stateOf(part);
    const ShipDesignPart* reactor = nearestReactor(part);
    if (state == nullptr || reactor == nullptr) {
        // Removes a line left from an earlier reactor, so no part keeps pointing at one that is
        // gone.
        part.powerLine.clear();
        return;
    }
    const PartEditState* reactorState = stateOf(*reactor);
    const std::vector<BuildSquare*> from =
        PowerLineRouter::candidateSquares(*grid_, state->squares, part.position, part.sizeCode);
    const std::vector<BuildSquare*> to = PowerLineRouter::candidateSquares(
        *grid_, reactorState != nullptr ? reactorState->squares : std::vector<BuildSquare*>{}, reactor->position,
        reactor->sizeCode);
    std::optional<std::vector<Point>> line = router_->route(*grid_, from, to);
    if (line) {
        part.powerLine = std::move(*line);
    } else {
        engine::logMessage("ERROR IN POWRLINE PATH CALCULATION!");
        // One point at the part itself tells a failed route apart from the empty line that means
        // no reactor.
        part.powerLine = {part.position};
    }
    // Stamped after a failed route as well, but not when the line was emptied above.
    state->powerLineTime = windowClock();
}

// --- Armour groups ------------------------------------------------------------

float DesignModel::armourStrength(const ShipDesignPart& part) const {
    const TechTree* parts = catalogue();
    const PartSpec* entry = parts != nullptr ? parts->findPartSpec(part.partId) : nullptr;
    // An unknown part or a missing catalogue counts as strength 0, so grouping can go on without
    // it.
    return entry != nullptr ? entry->absorber_strenght : 0.0f;
}

void DesignModel::findAbsorberGroupForPart(ShipDesignPart& part) { armour_->findGroupForPart(part); }

void DesignModel::removePartFromAbsorberGroup(ShipDesignPart& part) { armour_->removePart(part); }

void DesignModel::regroupAbsorbers() { armour_->regroup(); }

void DesignModel::eraseAllAbsorberGroups() { armour_->eraseAll(); }

// --- Figures ------------------------------------------------------------------

void DesignModel::updateDesignStats() {
    computePriceAndPower(parts_, catalogue(), figures_);
    updateMobility();
    figuresChanged();
}

void DesignModel::updateMobility() { figures_.mobility = mobilityFor(totalThrust(parts_, catalogue()), figures_.mass); }

void DesignModel::updateMassAndCounters() {
    computeMassAndShield(parts_, catalogue(), figures_);
    updateMobility();
    // Health is the sum over the armour groups, so these must be up to date before this call.
    figures_.health = armour_->totalStrength();
    figuresChanged();
}

void DesignModel::setHullDensityLevel(float level) {
    // Level 0 gives 1.0 and level 3 gives 1.6. The mass is updated before the stats because
    // mobility depends on it.
    figures_.hullDensityFactor = 1.0f + 0.2f * level;
    updateMassAndCounters();
    updateDesignStats();
}

// --- Hull lights ------------------------------------------------------------

void DesignModel::updateHullLights() { lights_.update(outline_.hull, grid_->hullSquares(), view_.zoom, random()); }

void DesignModel::clearHullLights() { lights_.clear(); }

void DesignModel::moveHullLights(float dt) { lights_.move(dt, outline_.hull, outline_.centroid, random()); }

}  // namespace game
