#pragma once
// The ship designer's editing model: everything the designer knows about the
// design under construction, without drawing anything. The designer window
// (ShipBuilder) owns one, draws it and feeds it the player's input; this
// class holds
//   - the build grid of the largest build area (BuildGrid) and the current
//     build area (size per class from the profile, orientation, upgrade);
//   - the hull: its left half, edited point by point (HullOutline);
//   - the placed parts (ShipDesignPart records, in placement order) with the
//     editor's state of each (PartEditState, by serial), the placement
//     preview of a part from the palette or of a placed part being moved,
//     the parts' slides, power lines and armour groups;
//   - the design's figures (price, power balance, mobility, mass, shield,
//     health) and the hull lights;
//   - the class (0 mothership, 2 destroyer), the design slot (1 to 6), the
//     saved designs of both classes (DesignSlotTable) and the
//     unsaved-changes mark.
//
// Coordinates: "grid" points are grid units (see DesignerView), "screen"
// points go through view(). Operations named after what the player does
// (append a point, drop a part) keep every derived thing current: the hull,
// the grid's inside flags, the power lines, the groups and the figures.
//
// Part ownership: a part shown in the editor belongs either to the design the
// editor shows (shownDesign(), a slot design or an import) or, when the
// player placed it since, to the model. Removing a part takes it out of
// whichever owns it before it is deleted; clearing the editor deletes only
// the model's own parts. A slot design is only replaced or dropped through
// the model, which first clears the editor when it shows that design.
//
// Limits: at most ShipDesign::maxParts parts (a mirrored pair is placed whole
// or not at all), so saving never refuses an edit; at most 8 parts of size
// code 8; at most HullOutline::maxHullPoints hull points. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/designer/DesignFigures.h"
#include "game/designer/DesignModelHost.h"
#include "game/designer/DesignerView.h"
#include "game/designer/HullOutline.h"
#include "game/designer/HullLights.h"
#include "game/designer/PartPlacement.h"

namespace game {

class ArmourGroupSet;
class BuildGrid;
class DesignSlotTable;
class PowerLineRouter;
class ShipDesign;
class ShipDesignPart;
struct BuildSquare;

// A build-area upgrade waiting to be shown: the game clock it began (-1 when
// none), the new size, and whether the window has applied it.
struct BuildAreaUpgrade {
    float startTime = -1.0f;
    int32_t columns = 0;
    int32_t rows = 0;
    bool applied = false;
};

class DesignModel {
public:
    // The largest build area, in squares: the last level of the mothership's
    // build-area upgrade in the difficulty balance (columns, rows); logs
    // "BUILD AREA MAX SIZE SET TO %d %d".
    static std::pair<int32_t, int32_t> largestBuildArea();

    // Makes the grid for a largest area of maxColumns x maxRows squares
    // (gridAnchor at its centre), fills the footprint table and shows an
    // empty mothership design in slot 1 with the profile's area.
    DesignModel(int32_t maxColumns, int32_t maxRows, DesignModelServices services, DesignModelHost host = {});
    ~DesignModel();
    DesignModel(const DesignModel&) = delete;
    DesignModel& operator=(const DesignModel&) = delete;

    DesignerView& view() { return view_; }
    const DesignerView& view() const { return view_; }
    DesignModelHost& host() { return host_; }
    const BuildGrid& grid() const { return *grid_; }
    const HullOutline& outline() const { return outline_; }
    const ArmourGroupSet& armourGroups() const { return *armour_; }
    const DesignFigures& figures() const { return figures_; }
    const PlacementPreview& placement() const { return preview_; }
    const HullLights& hullLights() const { return lights_; }
    const DesignSlotTable& slotDesigns() const { return *slots_; }
    const TechTree* catalogue() const;

    // --- Class, slot and build area -------------------------------------

    int32_t shipClass() const { return shipClass_; }
    int32_t slot() const { return slot_; }
    int32_t areaColumns() const { return areaColumns_; }
    int32_t areaRows() const { return areaRows_; }
    int32_t orientation() const { return orientation_; }
    // Game clock of the last class or slot switch (-1 once the window has
    // validated after it).
    float classSwitchTime() const { return classSwitchTime_; }
    void setClassSwitchTime(float time) { classSwitchTime_ = time; }
    bool unsavedChanges() const { return unsavedChanges_; }
    void markChanged() { unsavedChanges_ = true; }
    void clearUnsavedChanges() { unsavedChanges_ = false; }

    // Shows class 0 or 2: the groups go, the area comes from the profile,
    // the slot's saved design is shown (host().showDesign) or the editor
    // cleared, the grid and figures follow. Nothing when the class is shown
    // already and force is false; refused (logged) for any other class.
    // Returns whether it switched.
    bool setShipClass(int32_t shipClass, bool force);
    // Shows slot 1 to 6 of the class likewise ("MOTHERSHIP ONLY HAS ONE
    // SLOT!!" above 6 for the mothership). Without any saved design the slot
    // changes and the editor keeps what it shows.
    bool setSlot(int32_t slot, bool force);
    // The build area of a class as the profile gives it (columns, rows),
    // swapped when the orientation is turned; the current area without a profile.
    std::pair<int32_t, int32_t> profileBuildArea(int32_t shipClass) const;
    // The profile the areas and (without a catalogue of its own) the part
    // values come from from now on: a designer opened for another profile
    // must not keep reading the one it was made with, which the galaxy's
    // loading may already have replaced.
    void setProfile(PlayerProfile* profile) { services_.profile = profile; }
    // 0 upright, 1 turned by 90 degrees (rows and columns swapped).
    void setBuildOrientation(int32_t orientation);
    // The corners of the current build area in grid coordinates: lower-left,
    // upper-left, upper-right, lower-right about gridAnchor.
    std::array<engine::Point, 4> buildAreaCorners() const;
    // The screen point lies strictly inside the current build area.
    bool isInsideBuildArea(engine::Point screen) const;
    // A rank-up grew the build area of a class: resets zoom and pan, asks the
    // host to save the design in progress, shows the class and slot 1 and
    // records the upgrade for the window's animation (which then calls
    // applyBuildAreaUpgrade).
    void setBuildAreaSize(int32_t shipClass, int32_t columns, int32_t rows);
    const BuildAreaUpgrade& buildAreaUpgrade() const { return upgrade_; }
    // The window's animation has shown the new size: the class is shown
    // again (with force), taking the new area from the profile.
    void applyBuildAreaUpgrade();

    // --- Saved designs ---------------------------------------------------

    // The saved design of the class and slot shown, or null.
    ShipDesign* currentSlotDesign() const;
    // Stores a design in the slot table; the design it replaces is
    // destroyed, after the editor was cleared if it showed that design.
    // A refused row or slot destroys the given design (logged).
    void storeSlotDesign(int32_t unitType, int32_t slot, std::unique_ptr<ShipDesign> design);
    // Destroys every saved design (clearing the editor first if it shows one).
    void releaseSlotDesigns();
    // The design whose part records the editor shows (null: none).
    ShipDesign* shownDesign() const { return shownDesign_; }

    // --- Hull outline (grid coordinates unless named) --------------------

    void setSnapToGrid(bool snap) { outline_.snapToGrid = snap; }
    void setHoverPointShown(bool shown) { outline_.hoverPointShown = shown; }
    // Rebuilds the hull from the half outline (every edit does it too).
    void rebuildHull();
    // Appends a point at the end of the half outline; refused with "MAX
    // VERTEX COUNT REACHED" (3 s) once the hull has 255 points.
    bool appendOutlinePoint(engine::Point grid);
    // The same from a screen point; also keeps the hull as the last valid
    // hull when it has 3 points or more and does not cross itself.
    bool appendOutlinePointAtScreen(engine::Point screen);
    // Inserts a point at the nearest spot of the nearest edge of the half
    // outline (see nearestOutlineInsertion), snapped when snapping is on.
    bool insertOutlinePoint(engine::Point grid);
    // Deletes the half-outline point nearest to the point, however far; a
    // point being dragged ends its drag.
    bool removeNearestOutlinePoint(engine::Point grid);
    // The point under the mouse (or under its mirror image) for a drag: the
    // nearest half-outline point becomes the hover point; within 50 grid
    // units of the mouse (it or its mirror image) its drag starts. Returns
    // whether a drag started. The caller leaves its point-adding state.
    bool pickOutlinePoint(engine::Point mouseScreen);
    // Starts dragging the half-outline point within 5 grid units of the
    // screen point (the nearest); false when there is none.
    bool beginMoveOutlinePoint(engine::Point screen);
    // One frame of a drag: moves the point by the mouse movement (mirrored
    // right of the hull's centre), snapping to grid corners or keeping it
    // inside the build area ("can't move point there", 1 s, silent); every
    // 16th frame the grid follows.
    void updateMovingOutlinePoint(engine::Point mouseScreen, engine::Point previousMouseScreen);
    // Ends the drag: the grid, the figures, the last valid hull and the hull
    // lights follow; the design is marked changed.
    void endMoveOutlinePoint();
    // The screen point of the nearest grid corner.
    engine::Point snapToGridCorner(engine::Point screen) const;
    // Empties the editor: the half outline (ending a drag), the hull, the
    // parts (the model's own are deleted), every grid mark and armour group;
    // the validator's display is cleared.
    void clearDesign();

    // --- Grid -------------------------------------------------------------

    // Re-derives the squares inside the hull and the mass figures.
    void markHullSquares();
    // Every square free and inside the hull, the armour groups and shield
    // links gone.
    void resetGridMarks();
    // The square holding a grid point (see BuildGrid::squareContaining).
    BuildSquare* squareAt(engine::Point grid) const;

    // --- Parts --------------------------------------------------------------

    // The placed parts in placement order.
    const std::vector<ShipDesignPart*>& parts() const { return parts_; }
    // The editor's state of a placed part; null for a part it does not show.
    const PartEditState* editState(const ShipDesignPart& part) const;
    // Places a part on the given squares at a grid position (an engine 32
    // lower): its record takes the catalogue entry's values, the squares are
    // occupied, its power line routed (every line after a reactor), the
    // figures and armour groups follow. Refused (null): no catalogue entry,
    // ShipDesign::maxParts parts placed, or a ninth part of size code 8
    // ("max number of large turrets is 8!", 4 s).
    ShipDesignPart* createPart(const PalettePart& part, const std::vector<BuildSquare*>& squares,
                               engine::Point position);
    // Drops a palette part where the preview says it fits, with its mirror
    // image in mirror mode ("design shape before placing parts", 3 s, with
    // fewer than 2 half-outline points; a pair that would pass the part limit
    // is refused whole). Marks the design changed when a part was placed.
    bool placeHeldPart(const PalettePart& part);
    // Shows an existing record (of shownDesign(), or one the caller gives
    // the model to own) on the squares its record lists that the grid has;
    // the caller sets its position and routes it. Null when the part limit
    // is reached.
    ShipDesignPart* adoptPart(ShipDesignPart* record);
    ShipDesignPart* adoptOwnedPart(std::unique_ptr<ShipDesignPart> record);
    // Marks the design whose records the editor shows (see adoptPart).
    void setShownDesign(ShipDesign* design) { shownDesign_ = design; }
    // Removes the part whose position is nearest to the grid point (however
    // far): its squares are freed, armour regrouped, power lines rerouted
    // after a reactor, and the record is taken from its owner and deleted.
    void removePartAt(engine::Point grid);
    // The placed part under a screen point: the first whose pick rectangle
    // holds it, else the nearest within 10 screen units of one; null.
    ShipDesignPart* partAtScreenPoint(engine::Point screen) const;
    // The corners of a part's pick rectangle in grid coordinates.
    std::array<engine::Point, 4> partPickRectangle(const ShipDesignPart& part) const;

    // --- Placement ----------------------------------------------------------

    void setMirrorMode(bool mirror) { preview_.mirrorMode = mirror; }
    // Recomputes the preview for the held palette part (null: none) or else
    // the part being moved, at the mouse; nothing while an outline point is
    // dragged or with neither part.
    void updatePlacementPreview(const PalettePart* held, engine::Point mouseScreen);
    // The free squares under a part of the size code at the mouse (and,
    // mirrored, under its mirror image), marked.
    std::pair<std::vector<BuildSquare*>, std::vector<BuildSquare*>> findFreeSquaresForPart(int32_t sizeCode,
                                                                                          bool mirror,
                                                                                          engine::Point mouseScreen);
    // Lifts a placed part (and in mirror mode the part under its mirrored
    // place) off its squares to move it; refused while it still slides
    // ("wait for the part to move", 3 s).
    bool beginMovePart(ShipDesignPart* part);
    // Puts the moved part (and partner) down where the preview says, sliding
    // there from where it stood; where it does not fit, it goes back on its
    // old squares. Returns whether it moved.
    bool dropHeldPart();
    // Advances the slides (window clock); a finished slide routes the part's
    // power line (every line after a reactor).
    void advancePartSlides();

    // --- Power lines ------------------------------------------------------

    // Joins a part to its nearest reactor (the first placed on equal
    // distance) over the squares inside the hull. Nothing in the game
    // clock's first 5 s, nor for reactors and armour; no reactor empties the
    // line; a part or reactor without squares gets a one-point line (logged
    // "ERROR IN POWRLINE PATH CALCULATION!").
    void routePowerLine(ShipDesignPart& part);
    // Routes every part's line, as a reactor placed or removed does; a save
    // asks for it even in the game clock's first 5 s (evenEarly).
    void routeAllPowerLines(bool evenEarly = false);

    // --- Armour groups ----------------------------------------------------

    void findAbsorberGroupForPart(ShipDesignPart& part);
    void removePartFromAbsorberGroup(ShipDesignPart& part);
    void regroupAbsorbers();
    void eraseAllAbsorberGroups();

    // --- Figures ------------------------------------------------------------

    // Price, power balance and mobility.
    void updateDesignStats();
    void updateMobility();
    // Mass, shield, mobility and health (the counters' figures).
    void updateMassAndCounters();
    // The hull density factor 1 + 0.2 x level; the figures are recomputed.
    void setHullDensityLevel(float level);

    // --- Hull lights ------------------------------------------------------

    void updateHullLights();
    void clearHullLights();
    // Advances the lights' clock by dt and moves them.
    void moveHullLights(float dt);

private:
    float windowClock() const;
    float gameClock() const;
    engine::RandomGenerator& random() const;
    void message(const char* text, float seconds, int soundCode = -1) const;
    void figuresChanged() const;
    void shieldLinksChanged() const;
    void showSlotDesign();
    void setAreaFromProfile();

    PartEditState* stateOf(const ShipDesignPart& part);
    ShipDesignPart* registerPart(ShipDesignPart* record, std::unique_ptr<ShipDesignPart> owned);
    void occupy(ShipDesignPart& part, PartEditState& state, const std::vector<BuildSquare*>& squares);
    void forgetPart(ShipDesignPart& part);
    void deletePart(ShipDesignPart* part);
    void liftPart(ShipDesignPart& part);
    void putPartDown(ShipDesignPart& part, const std::vector<BuildSquare*>& squares, engine::Point placePos);
    void restorePart(ShipDesignPart& part);
    bool detachFrom(ShipDesign* design, int32_t serial);
    void blockEngineSquares(int32_t sizeCode);
    void blockFullArmourGroups();
    bool movedBoxOverlaps() const;
    const ShipDesignPart* nearestReactor(const ShipDesignPart& part) const;
    void routeWithoutMarking(ShipDesignPart& part);
    float armourStrength(const ShipDesignPart& part) const;

    DesignModelServices services_;
    DesignModelHost host_;
    DesignerView view_;
    std::unique_ptr<BuildGrid> grid_;
    HullOutline outline_;
    std::vector<ShipDesignPart*> parts_;
    std::unordered_map<int32_t, PartEditState> partStates_;
    std::vector<std::unique_ptr<ShipDesignPart>> ownedParts_;
    ShipDesign* shownDesign_ = nullptr;
    PlacementPreview preview_;
    std::unique_ptr<ArmourGroupSet> armour_;
    std::unique_ptr<PowerLineRouter> router_;
    DesignFigures figures_;
    HullLights lights_;
    std::unique_ptr<DesignSlotTable> slots_;
    int32_t shipClass_ = 0;
    int32_t slot_ = 1;
    int32_t areaColumns_ = 22;
    int32_t areaRows_ = 30;
    int32_t orientation_ = 0;
    float classSwitchTime_ = -1.0f;
    bool unsavedChanges_ = false;
    BuildAreaUpgrade upgrade_;
};

}  // namespace game
