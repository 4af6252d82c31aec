/*
 * Computes the geometry and the grouping behind the shield overlays. The three functions are
 * independent and keep no state: one samples an arc, one grows the hull's outline through the
 * polygon offset, and one joins generators into groups until no linked pair is left in different
 * groups. The results hold pointers to the caller's parts, not copies.
 */
#include "game/designer/ShieldCoverage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/gui/PolygonClipping.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

constexpr float arcStepDegrees = 5.0f;
constexpr float shieldOutlineMargin = 80.0f;

}  // namespace

std::vector<Point> shieldArcPoints(Point position, float rotation, float fov, float range) {
    std::vector<Point> points;
    const float direction = 360.0f - rotation + 90.0f;
    // A part at rotation 0 with a field of 90 has direction 450, so the steps run from 405 to 495
    // degrees, the same as 45 to 135: 19 points. A field that is no multiple of 5 ends short of
    // its far edge.
    for (int step = 0; static_cast<float>(step) * arcStepDegrees <= fov && points.size() < maxShieldArcPoints;
         ++step) {
        const float degrees = direction - fov * 0.5f + static_cast<float>(step) * arcStepDegrees;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        points.emplace_back(position.x + range * std::cos(radians), position.y + range * std::sin(radians));
    }
    return points;
}

std::vector<Point> shieldOutline(const std::vector<Point>& hullScreen, float zoom) {
    if (hullScreen.size() < 3) {
        return {};
    }
    std::vector<PointList> grown =
        offsetClosedPolygon(hullScreen.data(), static_cast<int>(hullScreen.size()),
                            static_cast<double>(shieldOutlineMargin * zoom), OffsetJoin::Round, 1.0,
                            "SHIELD OUTLINE");
    // The size of the list stands for "none chosen yet". Largest means the most points, not the
    // greatest area, and the first wins a tie.
    std::size_t largest = grown.size();
    for (std::size_t i = 0; i < grown.size(); ++i) {
        if (largest == grown.size() || grown[i].size() > grown[largest].size()) {
            largest = i;
        }
    }
    return largest < grown.size() ? grown[largest] : std::vector<Point>{};
}

std::vector<std::vector<const ShipDesignPart*>> linkShieldGenerators(const std::vector<ShipDesignPart*>& parts,
                                                                    const TechTree* catalogue) {
    struct Generator {
        const ShipDesignPart* part;
        float range;
        std::size_t group;
    };
    std::vector<Generator> generators;
    for (const ShipDesignPart* part : parts) {
        const PartSpec* entry = catalogue != nullptr ? catalogue->findPartSpec(part->partId) : nullptr;
        if (part->unitType == UNIT_SHIP_PART_SHIELD_GENERATOR && entry != nullptr) {
            // Each generator starts in a group of its own, numbered by its place in the list.
            generators.push_back({part, entry->range, generators.size()});
        }
    }
    // Joins groups until nothing changes (a handful of generators at most).
    bool merged = true;
    while (merged) {
        merged = false;
        for (Generator& a : generators) {
            for (Generator& b : generators) {
                const bool linked = a.part->position.distanceTo(b.part->position) <= a.range + b.range;
                if (linked && a.group != b.group) {
                    // Keeping the lower number makes links carry over: if A meets B and B meets C,
                    // all three end in A's group even when A and C are apart. Every merge removes
                    // one group number, so the outer loop ends.
                    const std::size_t keep = std::min(a.group, b.group);
                    const std::size_t drop = std::max(a.group, b.group);
                    for (Generator& g : generators) {
                        if (g.group == drop) {
                            g.group = keep;
                        }
                    }
                    merged = true;
                }
            }
        }
    }
    std::vector<std::vector<const ShipDesignPart*>> groups;
    std::vector<std::size_t> groupIds;
    for (const Generator& g : generators) {
        std::size_t index = 0;
        while (index < groupIds.size() && groupIds[index] != g.group) {
            ++index;
        }
        if (index == groupIds.size()) {
            groupIds.push_back(g.group);
            groups.emplace_back();
        }
        groups[index].push_back(g.part);
    }
    return groups;
}

}  // namespace game
