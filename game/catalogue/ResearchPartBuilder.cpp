/*
 * Turns a research tag and its generated part into a catalogue part in two steps.
 * researchBuildOrder copies the part into an order and picks the builder kind, flags and balance
 * values from the tag; buildResearchPart then chooses the builder by the order's kind and looks at
 * the tag only to refuse a negative one. The order between them is plain data, so a caller can
 * still change it before building.
 */
#include "game/catalogue/ResearchPartBuilder.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartBuilders.h"

namespace game {

namespace {

constexpr float smallTurretProjectileSpeed = 3000.0f;
constexpr float turretProjectileSpeed = 4000.0f;

}  // namespace

ResearchBuildOrder researchBuildOrder(int tag, const GeneratedPart& part) {
    const PartBalance& balance = partBalance();
    ResearchBuildOrder order;
    order.tag = tag;
    order.part = part;
    // Guns and lasers share these settings, with one size flag driving both playerControlled and
    // forMother. The barrel count is only raised, never lowered: 0 becomes 1, while 3 stays 3.
    const auto turret = [&order](PartBuilderKind kind, bool large, float speed) {
        order.builder = kind;
        order.playerControlled = large;
        order.forMother = large;
        order.projectileSpeed = speed;
        // Every gun fires from a barrel.
        order.part.barrelCount = std::max(order.part.barrelCount, 1);
    };
    switch (tag) {
        case 193:
            turret(PartBuilderKind::Artillery, false, smallTurretProjectileSpeed);
            break;
        case 194:
            turret(PartBuilderKind::Artillery, false, turretProjectileSpeed);
            break;
        case 195:
            turret(PartBuilderKind::Artillery, true, turretProjectileSpeed);
            break;
        case 196:
        case 197:
            // The speed is 0 because buildLaserPart takes none; the beam duration set next is the
            // laser's own extra.
            turret(PartBuilderKind::Laser, tag == 197, 0.0f);
            order.part.beamDuration =
                tag == 197 ? balance.LARGE_LASER_MIN_BEAM_DURATION : balance.MEDIUM_LASER_MIN_BEAM_DURATION;
            break;
        case 198:
        case 199:
            order.builder = PartBuilderKind::Missile;
            order.playerControlled = tag == 199;
            order.forMother = tag == 199;
            // This replaces the count the generated part came with, unlike the guns, which keep a
            // higher one.
            order.part.barrelCount = static_cast<int32_t>(tag == 199 ? balance.LARGE_MISSILE_MAX_MISSILE_COUNT
                                                                     : balance.MEDIUM_MISSILE_MAX_MISSILE_COUNT);
            break;
        case 200:
        case 201:
            order.builder = PartBuilderKind::Engine;
            order.forMother = tag == 201;
            break;
        case 202:
        case 203:
            order.builder = PartBuilderKind::Reactor;
            order.forMother = tag == 203;
            break;
        case 204:
        case 205:
            order.builder = PartBuilderKind::Shield;
            order.forMother = true;
            break;
        case 206:
        case 207:
            order.builder = PartBuilderKind::Armor;
            break;
        default:
            // The builder still holds its default, Artillery, so the tag of -1 is the only sign
            // that the order is not usable.
            order.tag = -1;
            break;
    }
    return order;
}

int32_t buildResearchPart(const ResearchBuildOrder& order, TechTree& tree, PlayerProfile& profile) {
    // This test must come before the switch, or an order without a tag would be built as
    // artillery.
    if (order.tag < 0) {
        engine::logMessage("NO PART BUILDER FOR RESEARCH TAG");
        return -1;
    }
    // The builder works on a copy, so the const order stays as it was.
    GeneratedPart part = order.part;
    switch (order.builder) {
        case PartBuilderKind::Artillery:
            return buildArtilleryPart(part, order.playerControlled, order.forMother, order.unlockState,
                                      order.projectileColor, tree, profile, order.projectileSpeed);
        case PartBuilderKind::Laser:
            return buildLaserPart(part, order.playerControlled, order.forMother, order.unlockState,
                                  order.projectileColor, tree, profile);
        case PartBuilderKind::Missile:
            return buildMissilePart(part, order.playerControlled, order.forMother, order.unlockState, tree, profile);
        case PartBuilderKind::Engine:
            return buildEnginePart(part, order.forMother, order.unlockState, tree, profile);
        case PartBuilderKind::Reactor:
            return buildReactorPart(part, order.forMother, order.unlockState, tree, profile);
        case PartBuilderKind::Shield:
            return buildShieldPart(part, order.unlockState, tree, profile);
        case PartBuilderKind::Armor:
            return buildArmorPart(part, order.forMother, order.unlockState, tree, profile);
    }
    // Each kind returns inside the switch, so only a value outside the enum gets here.
    return -1;
}

}  // namespace game
