// tutorial_shots: runs every topic (each a case over a display fixture),
// then writes the contact sheet of the pictures to TESSARY_TUTORIAL_SHEET
// when that is set. Fails when any picture could not be made. The coarse tick
// count is held still, so nothing seeded from it changes between runs.
//
// `tutorial_shots --words-only` shoots nothing: it letters every picture
// again from the bare cuts a full run kept in TESSARY_TUTORIAL_BARE, for a
// change to the slide texts alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ShotSupport.h"
#include "engine/platform/PerformanceCounter.h"

int main(int argc, char** argv) {
    int status = 0;
    if (argc == 2 && std::strcmp(argv[1], "--words-only") == 0) {
        const char* bare = std::getenv("TESSARY_TUTORIAL_BARE");
        if (bare == nullptr || bare[0] == '\0') {
            std::fprintf(stderr, "tutorial_shots: --words-only needs TESSARY_TUTORIAL_BARE\n");
            return 2;
        }
        status = tutorialshots::reletter(bare) == 0 ? 0 : 1;
    } else {
        ::testing::InitGoogleTest(&argc, argv);
        // The layers that seed their noise from the seconds since start-up
        // (the menu scene's clouds, the battle's stars and glow) see the same
        // second on every run.
        engine::setTickCountSource([] { return 5000u; });
        status = RUN_ALL_TESTS();
    }
    const char* sheet = std::getenv("TESSARY_TUTORIAL_SHEET");
    if (sheet != nullptr && sheet[0] != '\0' && !guiart::writePng(tutorialshots::contactSheet(), sheet)) {
        status = 1;
    }
    return status;
}
