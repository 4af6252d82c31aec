// Replays every stored input of every fuzz target through its entry, so that
// an input that once broke a loader keeps being tried without a fuzzer.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "engine/platform/SafeFile.h"

namespace fuzz {
// Test names and failure lines show the target by its name.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

class FuzzCorpusTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzCorpusTest, EveryStoredInputLoadsWithoutAFault) {
    const fs::path folder = fs::path(TESSARY_FUZZ_CORPUS_DIR) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << "every target keeps a few seeds";
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::string bytes;
        ASSERT_TRUE(engine::readWholeFile(input.string(), bytes));
        bytes.reserve(1);  // a valid pointer even for an empty input
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzCorpusTest, ::testing::ValuesIn(fuzz::targets()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& target) { return std::string(target.param.name); });

}  // namespace
