// tools/include-floors.sh, which the test command runs with --check over the
// game's own folders: it reads the floors from docs/ARCHITECTURE.md and fails
// on every include that runs up and on every folder that is on no floor,
// naming each.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

// The numbers in the list are the floors, 1 being the lowest. The fourth entry looks like the
// others but stands under another heading, so game/ignored must count as a folder without a floor.
const char* const floorsDoc =
    "# Architecture\n\n## Floors\n\nText before the list.\n\n"
    "1. `game/base`: the lowest.\n"
    "2. `game/middle`: above it.\n"
    "3. `game/top`: the highest.\n\n"
    "## Other\n\n4. `game/ignored`: not a floor, another section.\n";

// Runs the script once on the temporary tree. The single quotes keep paths with spaces whole in
// the shell.
testing_support::ProgramRun check(const testing_support::TempDir& tree) {
    return testing_support::runProgramOnce("bash '" + TESSARY_INCLUDE_FLOORS + "' --check --root '" + tree.path() + "'");
}

}  // namespace

TEST(IncludeFloorsTest, EveryIncludeAgainstTheOrderAndEveryUnplacedFolderFailsTheCheckByName) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        int exitCode;
        std::vector<std::string> said;
    };
    const std::string includesBase = "#include \"game/base/Base.h\"\n";
    const Case cases[] = {
        {"includes run down only",
         {{"game/base/Base.h", "#pragma once\n"},
          {"game/middle/Middle.cpp", includesBase + "#include \"game/middle/Middle.h\"\n"},
          {"game/top/Top.cpp", includesBase + "#include \"game/middle/Middle.h\"\n"},
          {"game/main.cpp", "#include \"game/top/Top.h\"\n"}},
         0,
         {"3 includes between folders, 0 pairs of folders including each other, 0 includes running up"}},
        {"one include runs up",
         {{"game/base/Base.cpp", "#include <vector>\n\n  #  include \"game/top/Top.h\"\n"},
          {"game/top/Top.cpp", includesBase}},
         1,
         {"runs up: game/base/Base.cpp:3: base (floor 1) includes top (floor 3)",
          "2 includes between folders, 1 pairs of folders including each other, 1 includes running up"}},
        {"a folder on no floor",
         {{"game/base/Base.h", "#pragma once\n"}, {"game/ignored/Stray.cpp", includesBase}},
         1,
         {"folder game/ignored is on no floor",
          "1 includes between folders, 0 pairs of folders including each other, 0 includes running up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir tree;
        // Every case gets a new tree with the same list of floors, so only its own files decide
        // the result.
        tree.write("docs/ARCHITECTURE.md", floorsDoc);
        for (const auto& [path, content] : c.files) {
            tree.write(path, content);
        }
        const testing_support::ProgramRun run = check(tree);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        for (const std::string& line : c.said) {
            // The added line feed makes the expected text reach the end of its line, so a longer
            // line that merely begins with it doesn't match.
            EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << line << "\n" << run.output;
        }
    }
}

TEST(IncludeFloorsTest, WithoutAWrittenOrderTheCheckRefusesToJudge) {
    testing_support::TempDir tree;
    tree.write("game/base/Base.cpp", "#include \"game/top/Top.h\"\n");
    // The tree has no document at all here; below it has one whose Floors section lists nothing.
    // Both give 2, apart from the 1 of a broken order, although the include would run up.
    EXPECT_EQ(check(tree).exitCode, 2);
    tree.write("docs/ARCHITECTURE.md", "# Architecture\n\n## Floors\n\nNo list yet.\n");
    const testing_support::ProgramRun run = check(tree);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("no floors listed"), std::string::npos) << run.output;
}
