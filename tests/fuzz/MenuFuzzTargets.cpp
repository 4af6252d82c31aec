// The menus' file: the additional credits text of the credits window.

#include <cstdlib>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "game/menus/CreditsText.h"

namespace fuzz {

int creditsFile(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("credits_file");
    const std::string path = writeScratchFile("credits_strings.txt", data, size);
    const std::string text = game::loadCreditsText(path);
    // What reaches the label is bounded and free of control characters but
    // line feeds and tabs.
    if (text.size() > game::maxCreditsBytes) {
        std::abort();
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
            std::abort();
        }
    }
    return 0;
}

}  // namespace fuzz
