/*
 * Reads a whole file into memory and passes it through a byte filter that limits its length and
 * drops unwanted control bytes.
 */
#include "game/screens/CreditsText.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SafeFile.h"

namespace game {

std::string cleanCreditsText(std::string_view raw) {
    if (raw.size() > maxCreditsBytes) {
        engine::logMessage("CREDITS TEXT CUT AT %zu OF %zu BYTES", maxCreditsBytes, raw.size());
        // The limit applies to the raw bytes, before filtering, so dropped bytes count towards it.
        raw = raw.substr(0, maxCreditsBytes);
    }
    std::string text;
    text.reserve(raw.size());
    for (const char c : raw) {
        // Where char is signed, bytes from 0x80 up would compare as negative and be dropped,
        // taking accented UTF-8 letters with them.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\t' || byte >= 0x20) {
            text.push_back(c);
        }
    }
    return text;
}

std::string loadCreditsText(const std::string& path) {
    const std::string found = engine::FileUtils::instance()->fullPathForFilename(path);
    std::string raw;
    if (!engine::readWholeFile(found, raw)) {
        engine::logMessage("NO CREDITS FILE: %s", path.c_str());
        return {};
    }
    return cleanCreditsText(raw);
}

}  // namespace game
