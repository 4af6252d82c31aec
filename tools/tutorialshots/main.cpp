// tutorial_shots: runs every topic (each a case over a display fixture),
// then writes the contact sheet of the pictures to TESSARY_TUTORIAL_SHEET
// when that is set. Fails when any picture could not be made. The coarse tick
// count is held still, so nothing seeded from it changes between runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShotSupport.h"
#include "engine/platform/PerformanceCounter.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The layers that seed their noise from the seconds since start-up (the
    // menu scene's clouds, the battle's stars and glow) see the same second
    // on every run.
    engine::setTickCountSource([] { return 5000u; });
    int status = RUN_ALL_TESTS();
    const char* sheet = std::getenv("TESSARY_TUTORIAL_SHEET");
    if (sheet != nullptr && sheet[0] != '\0' && !guiart::writePng(tutorialshots::contactSheet(), sheet)) {
        status = 1;
    }
    return status;
}
