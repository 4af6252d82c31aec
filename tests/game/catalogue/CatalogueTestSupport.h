#pragma once
// Common ground of the part catalogue tests: the process-wide part balance
// and the thread's game generator are kept and restored around each test,
// and balances are loaded through the real loader, from the shipped file or
// from a document made in the test.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "engine/base/Random.h"
#include "game/catalogue/PartBalance.h"
#include "game/shell/JsonIo.h"
#include "support/TempDir.h"

namespace catalogue_test {

// The shipped part balance, read from the source tree.
inline std::string shippedPartBalancePath() {
    return std::string(TESSARY_SOURCE_ASSETS) + "/BALANCE/SHIP_PART_SPECS.json";
}

// Loads a balance document through the loader (by way of a temporary file).
inline game::BalanceLoadReport loadBalance(const Json::Value& root) {
    testing_support::TempDir dir;
    return game::loadPartBalanceFrom(dir.write("SHIP_PART_SPECS.json", game::writeJsonString(root)));
}

// A balance of plain ranges: every MIN key 10, every MAX key 20, everything
// else 5.
inline Json::Value plainRanges() {
    Json::Value root(Json::objectValue);
    for (const std::string& key : game::partBalanceKeyNames()) {
        const bool min = key.find("_MIN") != std::string::npos || key.rfind("MIN_", 0) == 0;
        const bool max = key.find("_MAX") != std::string::npos || key.rfind("MAX_", 0) == 0;
        root[key] = min ? 10 : (max ? 20 : 5);
    }
    return root;
}

class PartBalanceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedBalance_ = game::partBalance();
        savedRandom_ = engine::threadRandom().state();
    }
    void TearDown() override {
        game::partBalance() = savedBalance_;
        engine::threadRandom().seed(savedRandom_);
    }

    // Loads the shipped file; fails the test when it does not load cleanly.
    static void loadShippedBalance() {
        const game::BalanceLoadReport report = game::loadPartBalanceFrom(shippedPartBalancePath());
        ASSERT_TRUE(report.parsed);
        ASSERT_TRUE(report.missingKeys.empty());
    }

private:
    game::PartBalance savedBalance_;
    uint32_t savedRandom_ = 1;
};

}  // namespace catalogue_test
