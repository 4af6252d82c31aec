/*
 * Answers questions about research tags from one constant table, built on first use and then
 * shared. Some lookups search it by tag, others by part kind and size, and the cap is read through
 * a member pointer stored in the row. The palette and circuit path functions do not use the table:
 * they are switches on the part kind. Input that a lookup does not know gives null, 0, -1 or
 * untouched outputs, so callers must be ready for these.
 */
#include "game/catalogue/ResearchTags.h"

#include "game/catalogue/PartSize.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

using D = DifficultyBalance;

// Each kind has one picture for all its sizes; iconScale tells them apart, as with 0.5, 0.75 and
// 1.0 for the three artillery turrets.
constexpr const char* artillerySymbol = "research_artillery_symbol.png";
constexpr const char* laserSymbol = "research_laser_symbol.png";
constexpr const char* missileSymbol = "research_missile_symbol.png";
constexpr const char* reactorSymbol = "nuke_symbol_64.png";
constexpr const char* engineSymbol = "research_engine_symbol.png";
constexpr const char* shieldSymbol = "shieldsymbol_64.png";
constexpr const char* armorSymbol = "ship_health_symbol_ms.png";

// Rows are filled by position, so the columns must follow the field order of ResearchTagInfo; the
// four leading integers could be swapped without a compile error. The pixel size is 64 times the
// first number of the size code: six by six gives 384, three by six gives 192. Button centres lie
// 80 apart within a group and 165 apart between rows. Row 206 has no button, so its position is a
// filler and its cap is null.
std::vector<ResearchTagInfo> buildTable() {
    // Guns and lasers share this list; missile turrets have their own, without the field of fire.
    const std::vector<PartStat> turret = {PartStatDamage, PartStatRange, PartStatFieldOfFire};
    const std::vector<PartStat> missile = {PartStatDamage, PartStatRange};
    const std::vector<PartStat> engine = {PartStatThrust};
    const std::vector<PartStat> reactor = {PartStatPower};
    const std::vector<PartStat> shield = {PartStatShieldStrength, PartStatRange, PartStatShieldArc};
    const std::vector<PartStat> armor = {PartStatArmorStrength};
    const int32_t gun = UNIT_SHIP_PART_TURRET_BASIC;
    const int32_t laser = UNIT_SHIP_PART_TURRET_LASER;
    const int32_t launcher = UNIT_SHIP_PART_TURRET_MISSILE;
    const int32_t drive = UNIT_SHIP_PART_ENGINE;
    const int32_t core = UNIT_SHIP_PART_REACTOR;
    const int32_t generator = UNIT_SHIP_PART_SHIELD_GENERATOR;
    const int32_t absorber = UNIT_SHIP_PART_DAMAGE_ABSORBER;
    // clang-format off
    return {
        {193, gun, PART_SIZE_ONE_SQUARE, 64, "small artillery turret", true, "research CIW turrets", artillerySymbol,
         0.5f, {70, 470}, &D::PART_COUNT_MAX_CIW_TURRET, turret},
        {194, gun, PART_SIZE_TWO_BY_TWO, 128, "medium artillery turret", true, "research medium artillery",
         artillerySymbol, 0.75f, {150, 470}, &D::PART_COUNT_MAX_MEDIUM_ARTILLERY_TURRET, turret},
        {195, gun, PART_SIZE_SIX_BY_SIX, 384, "large artillery turret", true, "research large artillery",
         artillerySymbol, 1.0f, {230, 470}, &D::PART_COUNT_MAX_LARGE_ARTILLERY_TURRET, turret},
        {196, laser, PART_SIZE_TWO_BY_TWO, 128, "medium laser turret", true, "research medium laser", laserSymbol,
         0.75f, {70, 305}, &D::PART_COUNT_MAX_MEDIUM_LASER_TURRET, turret},
        {197, laser, PART_SIZE_SIX_BY_SIX, 384, "large laser turret", true, "research large laser", laserSymbol, 1.0f,
         {150, 305}, &D::PART_COUNT_MAX_LARGE_LASER_TURRET, turret},
        {198, launcher, PART_SIZE_TWO_BY_TWO, 128, "medium missile turret", true, "research medium missile",
         missileSymbol, 0.75f, {70, 140}, &D::PART_COUNT_MAX_MEDIUM_MISSILE_TURRET, missile},
        {199, launcher, PART_SIZE_SIX_BY_SIX, 384, "large missile turret", true, "research large missile",
         missileSymbol, 1.0f, {150, 140}, &D::PART_COUNT_MAX_LARGE_MISSILE_TURRET, missile},
        {204, generator, PART_SIZE_FOUR_BY_FOUR, 256, "large shield", true, "research large shields", shieldSymbol,
         1.0f, {660, 305}, &D::PART_COUNT_MAX_MEDIUM_SHIELD_GENERATOR, shield},
        {205, generator, PART_SIZE_TWO_BY_TWO, 128, "medium shield", true, "research medium shields", shieldSymbol,
         0.75f, {740, 305}, &D::PART_COUNT_MAX_SMALL_SHIELD_GENERATOR, shield},
        {200, drive, PART_SIZE_TWO_BY_FOUR, 128, "medium engine", true, "research medium engines", engineSymbol, 0.75f,
         {660, 470}, &D::PART_COUNT_MAX_MEDIUM_ENGINE, engine},
        {201, drive, PART_SIZE_THREE_BY_SIX, 192, "large engine", true, "research large engines", engineSymbol, 1.0f,
         {740, 470}, &D::PART_COUNT_MAX_LARGE_ENGINE, engine},
        {202, core, PART_SIZE_FOUR_BY_FOUR, 256, "medium reactor", true, "research medium reactors", reactorSymbol,
         1.5f, {400, 470}, &D::PART_COUNT_MAX_MEDIUM_REACTOR, reactor},
        {203, core, PART_SIZE_EIGHT_BY_EIGHT, 512, "large reactor", true, "research large reactors", reactorSymbol,
         2.0f, {480, 470}, &D::PART_COUNT_MAX_LARGE_REACTOR, reactor},
        {207, absorber, PART_SIZE_TWO_BY_TWO, 128, "medium armor", true, "research small armor", armorSymbol, 0.75f,
         {740, 140}, &D::PART_COUNT_MAX_MEDIUM_ARMOR, armor},
        {206, absorber, PART_SIZE_ONE_SQUARE, 64, "small armor", false, "", "", 1.0f, {0, 0}, nullptr, armor},
    };
    // clang-format on
}

// Rows without a button are passed over, so the small armour of tag 206 is not found here although
// findResearchTag returns it.
const ResearchTagInfo* findButton(int32_t unitType, int32_t partSize) {
    for (const ResearchTagInfo& info : researchTags()) {
        if (info.hasButton && info.unitType == unitType && info.partSize == partSize) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<ResearchTagInfo>& researchTags() {
    // The table is const and lives until the program ends, so pointers to its entries stay valid
    // and may be kept.
    static const std::vector<ResearchTagInfo> table = buildTable();
    return table;
}

// The rows stand in button order, with 204 and 205 ahead of 200, so a tag cannot be turned into an
// index by subtracting 193; the table is searched instead.
const ResearchTagInfo* findResearchTag(int tag) {
    for (const ResearchTagInfo& info : researchTags()) {
        if (info.tag == tag) {
            return &info;
        }
    }
    return nullptr;
}

// Callers should give both outputs a value first, since 206 and unknown numbers leave them alone.
void researchTagToKindAndSize(int tag, int32_t& unitType, int32_t& partSize) {
    const ResearchTagInfo* info = findResearchTag(tag);
    if (info == nullptr || !info->hasButton) {
        return;
    }
    unitType = info->unitType;
    partSize = info->partSize;
}

int researchCap(int32_t unitType, int32_t partSize) {
    const ResearchTagInfo* info = findButton(unitType, partSize);
    if (info == nullptr || info->cap == nullptr) {
        return 0;
    }
    // The table stores which member to read, not its value, so the cap comes from the balance as
    // it is at the time of the call.
    return difficultyBalance().*(info->cap);
}

// Works on a copy, so the shared table keeps its rows. An engine's thrust becomes thrust and
// power, while a reactor, which lists power already, does not get it twice.
std::vector<PartStat> researchSpecRows(const ResearchTagInfo& info) {
    std::vector<PartStat> rows = info.upgradeRows;
    if (info.unitType != UNIT_SHIP_PART_REACTOR && info.unitType != UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        rows.push_back(PartStatPower);
    }
    return rows;
}

// The three turret kinds share one path here, whereas paletteCommandId gives each its own page.
int researchPathKey(int32_t unitType) {
    switch (unitType) {
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_LASER:
        case UNIT_SHIP_PART_TURRET_MISSILE:
            return 0;
        case UNIT_SHIP_PART_ENGINE:
            return 1;
        case UNIT_SHIP_PART_REACTOR:
            return 2;
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            return 3;
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            return 4;
        default:
            return -1;
    }
}

// The ids do not follow the order of the path keys, and 176 belongs to none of these kinds, so one
// number cannot be worked out from the other.
int paletteCommandId(int32_t unitType) {
    switch (unitType) {
        case UNIT_SHIP_PART_REACTOR:
            return 174;
        case UNIT_SHIP_PART_ENGINE:
            return 175;
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            return 177;
        case UNIT_SHIP_PART_TURRET_BASIC:
            return 178;
        case UNIT_SHIP_PART_TURRET_MISSILE:
            return 179;
        case UNIT_SHIP_PART_TURRET_LASER:
            return 180;
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            return 181;
        default:
            return -1;
    }
}

// Small, medium and large are relative to the kind: two by two is medium (183) for a turret but
// small (182) for a reactor. The size is therefore compared with the three sizes of its own kind.
int paletteSizeFilter(int32_t unitType, int32_t partSize) {
    constexpr int small = 182;
    constexpr int medium = 183;
    constexpr int large = 184;
    constexpr int none = -1;
    // The size code that each filter stands for within one kind; -1 marks a filter the kind does
    // not use.
    struct Sizes {
        int32_t small;
        int32_t medium;
        int32_t large;
    };
    Sizes sizes{none, none, none};
    switch (unitType) {
        case UNIT_SHIP_PART_ENGINE:
            sizes = {PART_SIZE_ONE_BY_TWO, PART_SIZE_TWO_BY_FOUR, PART_SIZE_THREE_BY_SIX};
            break;
        case UNIT_SHIP_PART_REACTOR:
            sizes = {PART_SIZE_TWO_BY_TWO, PART_SIZE_FOUR_BY_FOUR, PART_SIZE_EIGHT_BY_EIGHT};
            break;
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_MISSILE:
        case UNIT_SHIP_PART_TURRET_LASER:
            sizes = {PART_SIZE_ONE_SQUARE, PART_SIZE_TWO_BY_TWO, PART_SIZE_SIX_BY_SIX};
            break;
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            // Only four by four has a filter, so a two by two shield matches nothing below and
            // gets -1, every size.
            sizes = {none, PART_SIZE_FOUR_BY_FOUR, none};
            break;
        default:
            // Armour ends here as well, so its palette page is shown without a size filter.
            return none;
    }
    // Unused slots hold -1, so these comparisons rely on no real size code being -1.
    if (partSize == sizes.small) {
        return small;
    }
    if (partSize == sizes.medium) {
        return medium;
    }
    if (partSize == sizes.large) {
        return large;
    }
    return none;
}

}  // namespace game
