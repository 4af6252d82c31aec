/*
 * Decides whether the process may show dialogs and routes messages accordingly. A value given to
 * setHeadless wins over the environment, which is otherwise read again on each call. Messages are
 * logged first in either mode, and stderr gets them when no dialog was shown.
 */
#include "engine/platform/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlMessageBox.h"

namespace engine {

namespace {
// Empty until setHeadless runs, which keeps "not overridden" apart from an explicit false.
std::optional<bool>& headlessOverride() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

bool isHeadless() {
    if (headlessOverride()) {
        return *headlessOverride();
    }
    const char* value = std::getenv("TESSARY_HEADLESS");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void setHeadless(bool headless) { headlessOverride() = headless; }

void showMessageBox(const std::string& text, const std::string& title) {
    logMessage("MESSAGE BOX [%s]: %s", title.c_str(), text.c_str());
    if (!isHeadless() && showModalMessageBox(text, title)) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace engine
