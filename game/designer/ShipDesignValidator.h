#pragma once
// The designer's judge of the design that stands in the editor: ten rules
// about the hull, the parts and the whole ship, each broken rule giving one
// line for the player ("- too sharp corner", ...) and markers at the places
// where it is broken. The window shows the verdict as a red "invalid design"
// caption with the lines under it (ValidatorLabels) and draws the markers of
// errors with a place of their own as pulsing rings; errors about the whole
// ship stand at the hull's centre and are only counted. A saved design
// carries the last verdict as its valid flag.
//
// A quick run (after edits, class and slot switches) checks the outline,
// the part positions, the power and the part limit; a full run (on saving,
// and when the window asks for one) also wants engines, two armour groups,
// a small artillery turret and, on a mothership, a heavy turret. With the
// setting "validity_check" off every design is valid and nothing is shown.
//
// Plain class: it reads the model, changes nothing in it, and keeps the
// result until the next run or clear(). Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class DesignModel;
class PlayerProfile;

enum DesignErrorKind : int32_t {
    SharpCorner = 0,
    IntersectingLines = 1,
    InvalidPartPosition = 2,
    NotEnoughPower = 3,
    NoEngines = 4,
    TooFewArmorGroups = 5,
    PointsTooClose = 6,
    PartLimitExceeded = 7,
    NoHeavyTurret = 8,
    NoSmallArtillery = 10,
};

struct DesignErrorMarker {
    // Grid coordinates; the hull's centroid for whole-ship errors.
    engine::Point position;
    DesignErrorKind kind = SharpCorner;
    // 50 for outline errors, 200 for part and whole-ship errors (grid units).
    float radius = 50.0f;
    // About the whole ship (drawn nowhere, only counted).
    bool global = false;
};

// What a run depends on besides the design: the setting "validity_check" and
// the profile's part limit of the shown class.
struct ValidationRules {
    bool enabled = true;
    int32_t partLimit = 0;

    // The rules of the game's settings and the profile (no profile: no limit).
    static ValidationRules current(const PlayerProfile* profile, int32_t shipClass);
};

class ShipDesignValidator {
public:
    // The lines shown for the kinds, in the order they are listed.
    static const std::vector<DesignErrorKind>& kindOrder();
    static const char* lineFor(DesignErrorKind kind);

    // Checks the design the model shows (quick or full), replacing the last
    // result; `gameClock` stamps the run.
    void validate(const DesignModel& model, bool fullCheck, const ValidationRules& rules, float gameClock);
    // Hides the caption and the lines and drops the markers; the verdict
    // stays.
    void clear();

    bool valid() const { return valid_; }
    const std::vector<DesignErrorMarker>& markers() const { return markers_; }
    // Markers of one kind in the last run.
    int32_t count(DesignErrorKind kind) const;
    // The lines to show, one per broken rule in kindOrder; empty after clear.
    const std::vector<std::string>& errorLines() const { return lines_; }
    // The "invalid design" caption is up.
    bool captionShown() const { return captionShown_; }
    float lastRunTime() const { return lastRunTime_; }
    // Grows with every run and clear, so a display knows when to refresh.
    uint32_t revision() const { return revision_; }

private:
    void addMarker(engine::Point position, DesignErrorKind kind);

    bool valid_ = true;
    bool captionShown_ = false;
    float lastRunTime_ = 0.0f;
    uint32_t revision_ = 0;
    std::vector<DesignErrorMarker> markers_;
    std::map<int32_t, int32_t> counts_;
    std::vector<std::string> lines_;
};

}  // namespace game
