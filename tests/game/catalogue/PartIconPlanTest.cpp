/*
 * Checks the plan from which a part's icon is drawn: given a unit type, a size and five picture
 * names, which slots are drawn, in what order and with which colour index. The tests reduce a plan
 * to slot and colour pairs, so one comparison covers order, tints and omissions together.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/catalogue/PartIconPlan.h"
#include "game/shell/UnitType.h"

using namespace game;

namespace {

using Names = std::array<std::string, partSpriteLayerCount>;

// (slot, colour) of every drawn layer, base first.
std::vector<std::pair<int, int>> drawn(const PartIconPlan& plan) {
    std::vector<std::pair<int, int>> layers;
    for (const IconLayer& layer : plan.layers) {
        layers.emplace_back(layer.slot, layer.colorIndex);
    }
    return layers;
}

// Every slot has a picture, so a slot absent from a plan was left out because of the kind or size.
const Names allFive = {"PLAYERS//A//PART_SPRITES//a.png", "PLAYERS//A//PART_SPRITES//b.png",
                       "PLAYERS//A//PART_SPRITES//c.png", "PLAYERS//A//PART_SPRITES//d.png",
                       "PLAYERS//A//PART_SPRITES//e.png"};

}  // namespace

TEST(PartIconPlanTest, OrderAndTintsOfEachKind) {
    using Layers = std::vector<std::pair<int, int>>;
    // Pairs stand in drawing order, not slot order: the basic turret draws slot 3 straight after
    // the base, beneath slots 1 and 2, which share a tint. Its tints also change with size, 27 to
    // 30 at 64 and 21 to 24 at 128.
    const struct {
        int32_t unitType;
        int32_t size;
        Layers expected;
    } table[] = {
        {UNIT_SHIP_PART_TURRET_BASIC, 64, Layers{{0, 27}, {3, 29}, {1, 28}, {2, 28}, {4, 30}}},
        {UNIT_SHIP_PART_TURRET_BASIC, 128, Layers{{0, 21}, {3, 23}, {1, 22}, {2, 22}, {4, 24}}},
        {UNIT_SHIP_PART_TURRET_LASER, 384, Layers{{0, 13}, {3, 15}, {1, 14}, {2, 14}, {4, 16}}},
        {UNIT_SHIP_PART_TURRET_MISSILE, 128, Layers{{0, 17}, {2, 19}, {1, 18}, {3, 20}}},
        {UNIT_SHIP_PART_ENGINE, 192, Layers{{0, 31}, {1, 32}, {2, 33}}},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, 256, Layers{{0, 34}, {2, 36}, {3, 37}, {1, 35}}},
        {UNIT_SHIP_PART_REACTOR, 512, Layers{{0, 38}, {3, 41}, {4, 42}, {1, 39}, {2, 40}}},
        // The 256-pixel core shows one band.
        {UNIT_SHIP_PART_REACTOR, 256, Layers{{0, 38}, {3, 41}, {4, 42}, {1, 39}}},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, 128, Layers{{0, 25}, {1, 25}}},
    };
    for (const auto& row : table) {
        const PartIconPlan plan = partIconPlan(row.unitType, row.size, allFive);
        EXPECT_TRUE(plan.drawable);
        EXPECT_EQ(drawn(plan), row.expected) << row.unitType << "/" << row.size;
    }
    const PartIconPlan gun = partIconPlan(UNIT_SHIP_PART_TURRET_BASIC, 128, allFive);
    // The index is the place in drawing order. With slots drawn as 0, 3, 1, 2, 4, entry 3 is slot
    // 2 and entry 2 is slot 1.
    EXPECT_TRUE(gun.layers[3].underTurret);
    EXPECT_FALSE(gun.layers[2].underTurret);
}

TEST(PartIconPlanTest, LayersWithoutPicturesAreLeftOutAndWithoutABaseThereIsNoIcon) {
    Names names = allFive;
    // Both "-" and an empty name mean no picture. Dropping slots 3 and 4 from 0, 3, 1, 2, 4 leaves
    // 0, 1, 2 with their tints unchanged.
    names[3] = "-";
    names[4] = "";
    EXPECT_EQ(drawn(partIconPlan(UNIT_SHIP_PART_TURRET_BASIC, 128, names)),
              (std::vector<std::pair<int, int>>{{0, 21}, {1, 22}, {2, 22}}));
    // A missile turret has four layers at most.
    EXPECT_EQ(partIconPlan(UNIT_SHIP_PART_TURRET_MISSILE, 384, allFive).layers.size(), 4u);
    // Slots 1 and 2 still have pictures, yet without the base the plan is emptied.
    names[0] = "-";
    const PartIconPlan none = partIconPlan(UNIT_SHIP_PART_TURRET_BASIC, 128, names);
    EXPECT_FALSE(none.drawable);
    EXPECT_TRUE(none.layers.empty());
    EXPECT_FALSE(isLayerPicture("abc"));
    EXPECT_TRUE(isLayerPicture("a.png"));
}
