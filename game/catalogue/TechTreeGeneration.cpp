// TechTree: the staged generation of a new catalogue.

#include <json/value.h>

#include <chrono>
#include <filesystem>

#include "engine/base/Log.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartBuilders.h"
#include "game/catalogue/PartGenerators.h"
#include "game/catalogue/PartRanges.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

namespace {

// The first stage of the finishing call, and the progress of a complete catalogue.
constexpr int32_t finishingStage = 85;
// Has to equal completeTechTreeProgress in TechTree.cpp, which decides by the same value whether
// the constructor loads or resumes.
constexpr int32_t completeProgress = 100;
// The stage after the reserved parts.
constexpr int32_t firstBandStage = 10;
// The document member that records the stage the stored parts reached.
const char* const progressMember = "tech_tree_progress";

using Generator = GeneratedPart (*)(int sizePixels, float targetScore);

// One band of stages: one part of a kind and size.
struct StageBand {
    // A band covers the stages from first up to but not including next, and next becomes the
    // progress once the band is done.
    int32_t first;
    int32_t next;
    Generator generate;
    int32_t unitType;
    int sizePixels;
    // Where the builder takes them: player controlled, for mother.
    bool playerControlled;
    bool forMother;
    engine::RgbColor projectileColor;
    float projectileSpeed;
    // "CREATING ... - TARGET_SCORE" line of the band, or null.
    const char* scoreLog;
    // Builds a part (false: the band's part is made and left out).
    bool builds;
};

constexpr engine::RgbColor white{255, 255, 255};
constexpr engine::RgbColor laserColour{255, 50, 255};
constexpr engine::RgbColor reservedGunColour{255, 0, 255};

// The rows have to stay in rising order without gaps and end at finishingStage, because bandOf
// takes the first row that fits. The 14 rows that build and the 5 reserved parts make the 19 parts
// of a new catalogue.
constexpr StageBand stageBands[] = {
    {10, 15, generateReactor, UNIT_SHIP_PART_REACTOR, 256, false, false, white, 0.0f, nullptr, true},
    {15, 20, generateReactor, UNIT_SHIP_PART_REACTOR, 512, false, false, white, 0.0f, nullptr, true},
    {20, 25, generateEngine, UNIT_SHIP_PART_ENGINE, 128, false, false, white, 0.0f,
     "CREATING MEDIUM ENGINE - TARGET_SCORE: %f REAL_SCORE: %f", true},
    {25, 30, generateEngine, UNIT_SHIP_PART_ENGINE, 192, false, false, white, 0.0f,
     "CREATING LARGE ENGINE - TARGET_SCORE: %f REAL_SCORE: %f", true},
    {30, 35, generateArtilleryTurret, UNIT_SHIP_PART_TURRET_BASIC, 64, false, false, white, 3000.0f,
     "CREATING CIW TURRET - TARGET_SCORE: %f REAL_SCORE: %f", true},
    {35, 40, generateArtilleryTurret, UNIT_SHIP_PART_TURRET_BASIC, 128, false, false, white, 4000.0f,
     "CREATING MEDIUM TURRET - TARGET_SCORE: %f REAL_SCORE: %f", true},
    {40, 45, generateArtilleryTurret, UNIT_SHIP_PART_TURRET_BASIC, 384, true, true, white, 4000.0f,
     "CREATING LARGE TURRET - TARGET_SCORE: %f REAL_SCORE: %f", true},
    {45, 50, generateLaserTurret, UNIT_SHIP_PART_TURRET_LASER, 128, false, false, laserColour, 0.0f, nullptr, true},
    {50, 55, generateLaserTurret, UNIT_SHIP_PART_TURRET_LASER, 384, true, true, laserColour, 0.0f, nullptr, true},
    {55, 60, generateMissileTurret, UNIT_SHIP_PART_TURRET_MISSILE, 128, false, false, white, 0.0f, nullptr, true},
    {60, 65, generateMissileTurret, UNIT_SHIP_PART_TURRET_MISSILE, 384, true, true, white, 0.0f, nullptr, true},
    {65, 70, generateShieldGenerator, UNIT_SHIP_PART_SHIELD_GENERATOR, 256, false, false, white, 0.0f, nullptr, true},
    {70, 75, generateShieldGenerator, UNIT_SHIP_PART_SHIELD_GENERATOR, 128, false, false, white, 0.0f, nullptr, true},
    {75, 80, generateDamageAbsorber, UNIT_SHIP_PART_DAMAGE_ABSORBER, 128, false, false, white, 0.0f, nullptr, true},
    // The small armour's statistics are drawn (keeping the sequence of
    // draws) and left out: the catalogue starts with 19 parts.
    {80, 85, generateDamageAbsorber, UNIT_SHIP_PART_DAMAGE_ABSORBER, 64, false, false, white, 0.0f, nullptr, false},
};

// Compares with the upper end only: stage 12 finds the row 10 to 15, and stage 15 the row after
// it, since 15 is not below 15. A stage under 10 would also match the first row, so the caller has
// to deal with those before.
const StageBand* bandOf(int32_t stage) {
    for (const StageBand& band : stageBands) {
        if (stage < band.next) {
            return &band;
        }
    }
    return nullptr;
}

// The steady clock is not moved by changes to the system time, so a duration cannot come out
// negative.
long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// A reserved part: a fresh record with only the given statistics.
GeneratedPart reservedPart(float size) {
    GeneratedPart part;
    part.size = size;
    return part;
}

// A reserved gun: mass and power 1, one barrel, all round fire.
GeneratedPart reservedGun(float size, float fireRate, float range, float damage) {
    GeneratedPart gun = reservedPart(size);
    gun.mass = 1.0f;
    gun.power = 1.0f;
    gun.barrelCount = 1;
    gun.fireRate = fireRate;
    gun.range = range;
    gun.fov = 360.0f;
    gun.damage = damage;
    return gun;
}

// Raises reservedPartPaint for its lifetime.
class LighterGreys {
public:
    // The destructor lowers the flag on every way out of the scope. It sets false and does not
    // restore an earlier value, so two of these must not be nested.
    LighterGreys() { reservedPartPaint = true; }
    ~LighterGreys() { reservedPartPaint = false; }
    LighterGreys(const LighterGreys&) = delete;
    LighterGreys& operator=(const LighterGreys&) = delete;
};

}  // namespace

// Only memory is emptied; the file stays until the next save. The damage flags are kept on purpose
// of that rule in save(): an empty catalogue still cannot replace a damaged file.
void TechTree::restartCatalogue() {
    clear();
    *document_ = Json::Value(Json::objectValue);
    partIdCount_ = 0;
}

// The stage in the catalogue file outranks the one in the profile, because the file is what really
// holds the parts. With the file at 45 and the profile at 40, work goes on at 45 and the part of
// band 40 is not made twice.
void TechTree::resumeGeneration() {
    const std::string path = filePath();
    std::error_code error;
    // This overload reports a file system error through its argument instead of throwing, and the
    // file then counts as not there.
    const bool stored = !path.empty() && std::filesystem::exists(path, error);
    // load() runs only when the file exists. A failed load or a document without the member gives
    // -1, which leads to a fresh start.
    const int32_t reached = stored && load() ? jsonInt(*document_, progressMember, -1) : -1;
    // Reached when the finished catalogue was written but the profile was not, as finishGeneration
    // saves them in that order. The profile is brought up to date without building anything.
    if (reached >= completeProgress) {
        logMessage("THE STORED CATALOGUE IS COMPLETE: %d PARTS", static_cast<int>(parts_.size()));
        profile_.techTreeProgress = completeProgress;
        profile_.partIdWhenTechTreeCreated = partIdCount_;
    } else if (reached >= firstBandStage) {
        logMessage("PART GENERATION RESUMES AT STAGE %d", reached);
        profile_.techTreeProgress = reached;
    } else {
        if (profile_.techTreeProgress > 0) {
            logMessage("NO STORED CATALOGUE FOR STAGE %d: PART GENERATION STARTS AGAIN", profile_.techTreeProgress);
        }
        restartCatalogue();
        profile_.techTreeProgress = 0;
    }
}

bool TechTree::makeReservedParts(PlayerProfile& profile) {
    // Starting from an empty catalogue gives the parts below the numbers 0 to 4 in the order they
    // are built, so that order must not change.
    restartCatalogue();
    bool built = true;
    {
        // The inner scope ends after the two guns, so the laser, reactor and engine are painted
        // without the lighter greys.
        const LighterGreys lighter;
        // The heavy enemy ships' gun, then the queens'.
        GeneratedPart gun = reservedGun(128.0f, 120.0f, 2500.0f, 50.0f);
        // The builders return the new part number, negative on failure. Each later step tests
        // built first, so nothing more is made after a failure.
        built = buildArtilleryPart(gun, false, false, PartReserved, reservedGunColour, *this, profile, 3000.0f) >= 0;
        GeneratedPart queenGun = reservedGun(200.0f, 12.0f, 6009.0f, 100.0f);
        built = built &&
                buildArtilleryPart(queenGun, false, false, PartReserved, reservedGunColour, *this, profile, 3000.0f) >= 0;
    }
    GeneratedPart laser = reservedPart(128.0f);
    laser.barrelCount = 1;
    laser.beamDuration = 1.0f;
    laser.damage = 200.0f;
    laser.fov = 360.0f;
    laser.fireRate = 60.0f;
    laser.range = 6000.0f;
    built = built && buildLaserPart(laser, false, false, PartReserved, laserColour, *this, profile) >= 0;

    const int32_t reactorNumber = built ? buildReactorPart(reservedPart(700.0f), false, PartReserved, *this, profile) : -1;
    built = built && reactorNumber >= 0;
    if (built) {
        logMessage("QUEEN REACTOR ID: %d", reactorNumber);
    }

    GeneratedPart engine = reservedPart(128.0f);
    engine.mass = 50.0f;
    engine.power = 50.0f;
    engine.thrust = 400.0f;
    engine.partPrice = 50.0f;
    built = built && buildEnginePart(engine, false, PartReserved, *this, profile) >= 0;
    if (!built) {
        // The opponents' parts must keep the numbers 0 to 4: the stage is made whole again later.
        logMessage("RESERVED PARTS NOT CREATED: THE STAGE WILL BE RUN AGAIN");
        restartCatalogue();
        return false;
    }
    logMessage("LAST RESERVED PART CREATED: %d", partIdCount_);
    return true;
}

bool TechTree::finishGeneration(PlayerProfile& profile) {
    (*document_)[progressMember] = completeProgress;
    // The document already says complete, so that the saved file does too. When saving fails it
    // goes back to the finishing stage, and the next call tries again.
    if (!save()) {
        (*document_)[progressMember] = finishingStage;
        logMessage("PART GENERATION NOT FINISHED: THE CATALOGUE COULD NOT BE SAVED");
        return false;
    }
    // The profile changes only after the catalogue is on disk, so it cannot claim a complete
    // catalogue that was never written.
    profile.techTreeProgress = completeProgress;
    profile.partIdWhenTechTreeCreated = partIdCount_;
    profile.save();
    // Replaces all records by ones read from the file, so pointers to parts taken during the
    // generation are no longer valid.
    load();
    return true;
}

bool TechTree::generatePartStage(PlayerProfile& profile, int32_t stage, float clockNow) {
    const auto stageStart = std::chrono::steady_clock::now();
    const bool done = runPartStage(profile, stage, clockNow);
    logMessage("PART GENERATION STAGE %d DURATION: %ld MS", stage, millisecondsSince(stageStart));
    return done;
}

bool TechTree::runPartStage(PlayerProfile& profile, int32_t stage, float clockNow) {
    if (stage >= finishingStage) {
        return finishGeneration(profile);
    }
    int32_t next = firstBandStage;
    if (stage < firstBandStage) {
        if (!makeReservedParts(profile)) {
            return false;
        }
    } else {
        // The stage is between 10 and 84 here, and the table covers that span without gaps, so
        // bandOf cannot return null.
        const StageBand& band = *bandOf(stage);
        PartScoreRange* scores = partScoreRange(partBalance(), band.unitType, band.sizePixels);
        // A kind and size without a score range is generated for a target of 0.
        const float target = scores != nullptr ? scores->lowest : 0.0f;
        const auto start = std::chrono::steady_clock::now();
        GeneratedPart part = band.generate(band.sizePixels, target);
        if (band.builds) {
            PartBuildRequest request;
            request.playerControlled = band.playerControlled;
            request.forMother = band.forMother;
            request.unlockState = PartUnlocked;
            request.projectileColor = band.projectileColor;
            request.projectileSpeed = band.projectileSpeed;
            const auto building = std::chrono::steady_clock::now();
            // Returning here leaves the progress as it was, so the same band is tried again on the
            // next call.
            if (buildCataloguePart(band.unitType, part, request, *this, profile) < 0) {
                logMessage("PART GENERATION STAGE %d NOT DONE: ITS PART WAS NOT BUILT", stage);
                return false;
            }
            if (band.unitType == UNIT_SHIP_PART_REACTOR && band.sizePixels == 512) {
                logMessage("LARGE REACTOR CREATION DURATION TOTAL: %ld", millisecondsSince(start));
                logMessage("LARGE REACTOR TEXTURE DURATION: %ld", millisecondsSince(building));
            }
        }
        if (band.scoreLog != nullptr) {
            logMessage(band.scoreLog, static_cast<double>(target), static_cast<double>(part.score));
        }
        if (band.unitType == UNIT_SHIP_PART_TURRET_BASIC && band.sizePixels == 384) {
            logMessage("LARGE TURRET CREATION DURATION TOTAL: %ld", millisecondsSince(start));
        }
        // One call finishes a whole band: progress goes 0, 10, 15, 20 and so on to 85, then 100.
        // Without failures that is 17 calls: one for the reserved parts, 15 bands and the finish.
        next = band.next;
    }
    // Profile and document receive the same stage before the save, so the file names the stage
    // that its parts have reached.
    profile.techTreeProgress = next;
    (*document_)[progressMember] = next;
    // A failed save does not fail the stage. The part is in the document in memory, and running
    // the band again would add a second one.
    if (!save()) {
        logMessage("THE CATALOGUE OF STAGE %d WAS NOT SAVED: IT IS SAVED AGAIN WITH THE NEXT STAGE", next);
    }
    profile.techTreeStageTime = clockNow;
    return true;
}

}  // namespace game
