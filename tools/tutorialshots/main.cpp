// tutorial_shots: runs every topic (each a case over a display fixture),
// then writes the contact sheet of the pictures to TESSARY_TUTORIAL_SHEET
// when that is set. Fails when any picture could not be made.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShotSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    const char* sheet = std::getenv("TESSARY_TUTORIAL_SHEET");
    if (sheet != nullptr && sheet[0] != '\0' && !guiart::writePng(tutorialshots::contactSheet(), sheet)) {
        status = 1;
    }
    return status;
}
