#pragma once
// The headless switch: with TESSARY_HEADLESS set (to anything but "0"), the
// program never blocks on a dialog; message boxes go to the log and stderr.

#include <string>

namespace engine {

bool isHeadless();
// Overrides the environment (tests).
void setHeadless(bool headless);

// Shows a modal message box, or logs it when headless or no display exists.
void showMessageBox(const std::string& text, const std::string& title);

}  // namespace engine
