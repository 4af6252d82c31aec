/*
 * Tests the noise generator on its own and then as battles receive it. A seed fixes a lookup
 * table, and the table together with three coordinates fixes the value, so the tests go from the
 * table to the properties of the noise and to exact sample values. The last test compares the
 * generator made through the battle services with a direct one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "game/battle/BattleServices.h"
#include "game/graphics/PerlinBattleNoise.h"
#include "game/graphics/PerlinNoise.h"

using game::PerlinNoise;

TEST(PerlinNoiseTest, TableIsAPermutationRepeatedOnce) {
    for (uint32_t seed : {0u, 1u, 2u, 42u, 4294967295u}) {
        SCOPED_TRACE(seed);
        const PerlinNoise noise(seed);
        const auto& table = noise.permutation();
        const std::set<int> values(table.begin(), table.begin() + 256);
        // 256 distinct values from 0 to 255 mean that each occurs exactly once. The second half
        // repeats the first.
        EXPECT_EQ(values.size(), 256u);
        EXPECT_EQ(*values.begin(), 0);
        EXPECT_EQ(*values.rbegin(), 255);
        for (std::size_t i = 0; i < 256; ++i) {
            EXPECT_EQ(table[i + 256], table[i]);
        }
    }
    // Seeds 0 and 1 share one table, so they cannot be used to get two different noises.
    EXPECT_EQ(PerlinNoise(0).permutation(), PerlinNoise(1).permutation());
    EXPECT_NE(PerlinNoise(1).permutation(), PerlinNoise(2).permutation());
}

TEST(PerlinNoiseTest, ZeroOnLatticePointsAndPeriodic) {
    const PerlinNoise noise(7);
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            EXPECT_EQ(noise.noise(x, y, x * 11 - y), 0.0);
        }
    }
    const double points[][3] = {{0.5, 0.25, 0.75}, {12.3, -4.7, 100.01}, {-0.01, 255.99, 3.5}};
    double largest = 0.0;
    for (const auto& p : points) {
        const double value = noise.noise(p[0], p[1], p[2]);
        // The largest value is kept because noise that is zero everywhere would pass the period
        // and range checks.
        largest = std::fmax(largest, std::fabs(value));
        EXPECT_NEAR(noise.noise(p[0] + 256.0, p[1], p[2]), value, 1e-9);
        EXPECT_NEAR(noise.noise(p[0], p[1] - 256.0, p[2]), value, 1e-9);
        // The pattern repeats every 256 units, so 512 is two full periods.
        EXPECT_NEAR(noise.noise(p[0], p[1], p[2] + 512.0), value, 1e-9);
        EXPECT_LE(std::fabs(value), 1.1);
    }
    EXPECT_GT(largest, 0.01);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Coordinates that are not finite give zero.
    EXPECT_EQ(noise.noise(nan, 0.5, 0.5), 0.0);
    EXPECT_EQ(noise.noise(0.5, std::numeric_limits<double>::infinity(), 0.5), 0.0);
}

TEST(PerlinNoiseTest, SameSeedSameValuesEverywhere) {
    // Fixed values: the table comes from the standard's Mersenne Twister and
    // our own draw, so every build and every run must give exactly these.
    const PerlinNoise noise(12345);
    const auto& table = noise.permutation();
    const int firstEntries[8] = {table[0], table[1], table[2], table[3], table[4], table[5], table[6], table[7]};
    const int expectedEntries[8] = {92, 65, 117, 42, 124, 223, 102, 197};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(firstEntries[i], expectedEntries[i]) << i;
    }
    EXPECT_NEAR(noise.noise(0.5, 0.25, 0.75), 0.12194490432739258, 1e-12);
    EXPECT_NEAR(noise.noise(-3.3, 17.9, 0.01), -0.36101813342436245, 1e-12);
    EXPECT_EQ(PerlinNoise(12345).permutation(), table);
}

TEST(PerlinNoiseTest, BattlesDrawTheirFlickerFromSeededNoise) {
    // The services are shared, so the previous factory is kept and put back at the end.
    const auto saved = game::battleServices().createNoise;
    game::registerBattleNoise();
    ASSERT_TRUE(game::battleServices().createNoise);
    const std::unique_ptr<game::BattleNoise> battle = game::battleServices().createNoise(12345);
    // Exact equality is expected, since both sides do the same calculation from the same seed.
    EXPECT_EQ(battle->noise(0.5, 0.25, 0.75), PerlinNoise(12345).noise(0.5, 0.25, 0.75));
    game::battleServices().createNoise = saved;
}
