/*
 * Parses the text form of a bitmap font description into glyphs, kerning pairs, padding, a line
 * height and the path of the atlas image. Text from a file or from the caller goes through the
 * same line-by-line parser, which picks a reader by how the line begins and stops at the first
 * malformed line. A failed parse discards the whole object, so callers get a complete
 * configuration or null. Fonts asked for through configurationForFile are kept in a shared cache
 * until purgeCache.
 */
#include "engine/render/BMFontConfiguration.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"

namespace engine {

namespace {

Dictionary* configurationCache = nullptr;

// A line shorter than the prefix compares unequal, so it needs no length check.
bool startsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// The text from the key up to the next blank or the line's end; empty when
// the key is absent.
std::string fieldText(const std::string& line, const char* key) {
    // The key is looked for as plain text and the first match counts. In "char id=65 x=12 y=8" the
    // key "x=" gives "x=12".
    const std::size_t at = line.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t end = line.find(' ', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Reads the number after the key and checks it against both limits, which are allowed values
// themselves. A missing key, a missing number or a value out of range gives false; in the last
// case value has already been overwritten.
bool readInteger(const std::string& line, const char* key, long long minimum, long long maximum, long long& value) {
    const std::string text = fieldText(line, key);
    if (text.empty() || std::sscanf(text.c_str() + std::strlen(key), "%lld", &value) != 1) {
        return false;
    }
    return value >= minimum && value <= maximum;
}

bool readFloat(const std::string& line, const char* key, float& value) {
    const std::string text = fieldText(line, key);
    return !text.empty() && std::sscanf(text.c_str() + std::strlen(key), "%f", &value) == 1;
}

bool readShort(const std::string& line, const char* key, int16_t& value) {
    long long read = 0;
    // Checked against the 16-bit range before the cast: 40000 is refused rather than wrapped to
    // -25536.
    if (!readInteger(line, key, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), read)) {
        return false;
    }
    value = static_cast<int16_t>(read);
    return true;
}

}  // namespace

// The key is the name as passed, so two spellings of one path are parsed and stored separately. A
// failed load is not stored, and the next request reads the file again.
BMFontConfiguration* BMFontConfiguration::configurationForFile(const std::string& file) {
    if (configurationCache == nullptr) {
        configurationCache = new Dictionary();
    }
    // The unchecked cast holds because only configurations are put into this cache.
    if (auto* cached = static_cast<BMFontConfiguration*>(configurationCache->objectForKey(file))) {
        return cached;
    }
    BMFontConfiguration* configuration = createFromFile(file);
    if (configuration != nullptr) {
        configurationCache->setObjectForKey(configuration, file);
    }
    return configuration;
}

void BMFontConfiguration::purgeCache() {
    if (Dictionary* cache = configurationCache) {
        // Cleared first, so a request made while the entries are being released starts a new
        // cache.
        configurationCache = nullptr;
        cache->removeAllObjects();
        cache->release();
    }
}

BMFontConfiguration* BMFontConfiguration::createFromFile(const std::string& file) {
    auto* configuration = new BMFontConfiguration();
    if (!configuration->parseFile(file)) {
        delete configuration;
        return nullptr;
    }
    // The caller does not own the result and must retain it to keep it; in configurationForFile
    // the cache entry does that.
    return autoreleased(configuration);
}

// Here file is not opened; it serves to find the atlas image beside it and to name the font in log
// messages.
BMFontConfiguration* BMFontConfiguration::createFromText(const std::string& text, const std::string& file) {
    auto* configuration = new BMFontConfiguration();
    if (!configuration->parseText(text, file)) {
        delete configuration;
        return nullptr;
    }
    return autoreleased(configuration);
}

// The pointer leads into glyphs_, so it must not be used after the configuration is gone.
const BMFontGlyph* BMFontConfiguration::glyph(uint32_t charId) const {
    auto found = glyphs_.find(charId);
    return found != glyphs_.end() ? &found->second : nullptr;
}

// The order of the pair matters to the caller: first is the left-hand argument of the key, as in
// parseKerningLine. A pair without an entry has 0.
int32_t BMFontConfiguration::kerningAmount(uint32_t first, uint32_t second) const {
    auto found = kerning_.find(kerningKey(first, second));
    return found != kerning_.end() ? found->second : 0;
}

bool BMFontConfiguration::parseFile(const std::string& file) {
    FileUtils* files = FileUtils::instance();
    FileData data = files->getFileData(files->fullPathForFilename(file), "rb");
    if (!data) {
        logMessage("BMFONT FILE COULD NOT BE READ: %s", file.c_str());
        return false;
    }
    // The size is passed along because the file's bytes need not end in a zero.
    return parseText(std::string(reinterpret_cast<const char*>(data.data()), data.size), file);
}

bool BMFontConfiguration::parseText(const std::string& fileText, const std::string& file) {
    // The text ends at the first zero byte.
    const std::string text(fileText.c_str(), strnlen(fileText.c_str(), fileText.size()));

    bool sawCommon = false;
    bool sawPage = false;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        // Moved on before the line is examined, so the continue below cannot loop on the same
        // line. After a last line without a newline, start lies past the end and the loop stops.
        start = end + 1;
        ++lineNumber;

        bool good = true;
        const char* what = "";
        if (startsWith(line, "info face")) {
            good = parseInfoLine(line);
            what = "info line without a readable padding";
        } else if (startsWith(line, "common lineHeight")) {
            good = parseCommonLine(line);
            sawCommon = true;
            what = "common line without a positive line height";
        } else if (startsWith(line, "page id")) {
            good = parsePageLine(line, file);
            sawPage = true;
            what = "page line without a file name beside the font";
        } else if (startsWith(line, "chars c")) {
            // Tested before "char", because the line "chars count=95" begins with that too and
            // would fail as a glyph without an id.
            continue;
        } else if (startsWith(line, "char")) {
            BMFontGlyph glyph;
            good = parseCharLine(line, glyph);
            what = "char line with a missing value or an id beyond 65535";
            if (good) {
                // Stored only after the whole line was read; a repeated id replaces the earlier
                // glyph. characterSet_ takes the same ids.
                glyphs_[glyph.charId] = glyph;
                characterSet_.insert(glyph.charId);
            }
        } else if (startsWith(line, "kerning first")) {
            good = parseKerningLine(line);
            what = "kerning line with a missing value or an id beyond 65535";
        }
        if (!good) {
            logMessage("BMFONT FILE MALFORMED: %s LINE %d: %s", file.c_str(), lineNumber, what);
            return false;
        }
    }
    // Kerning and info lines are optional, but text without a common line, a page line or a single
    // glyph cannot be used as a font.
    if (!sawCommon || !sawPage || characterSet_.empty()) {
        logMessage("BMFONT FILE MALFORMED: %s: %s", file.c_str(),
                   !sawCommon ? "no common line"
                   : !sawPage ? "no page line"
                              : "no glyphs");
        return false;
    }
    return true;
}

bool BMFontConfiguration::parseInfoLine(const std::string& line) {
    const std::string text = fieldText(line, "padding=");
    if (text.empty()) {
        // A line without padding is accepted and leaves padding_ as it was.
        return true;
    }
    BMFontPadding padding;
    // The four numbers run clockwise from the top: "padding=1,2,3,4" gives top 1, right 2, bottom
    // 3 and left 4. They are read into a local, so a line with fewer numbers leaves padding_
    // unchanged.
    if (std::sscanf(text.c_str(), "padding=%d,%d,%d,%d", &padding.top, &padding.right, &padding.bottom,
                    &padding.left) != 4) {
        return false;
    }
    padding_ = padding;
    return true;
}

bool BMFontConfiguration::parseCommonLine(const std::string& line) {
    long long height = 0;
    // The minimum of 1 refuses a zero or negative line height.
    if (!readInteger(line, "lineHeight=", 1, std::numeric_limits<int32_t>::max(), height)) {
        return false;
    }
    lineHeight_ = static_cast<int32_t>(height);
    return true;
}

bool BMFontConfiguration::parsePageLine(const std::string& line, const std::string& file) {
    const std::size_t open = line.find('"');
    // Without an opening quote there is no closing one either, so the single test below covers
    // both.
    const std::size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) {
        return false;
    }
    const std::string name = line.substr(open + 1, close - open - 1);
    if (!isNameInsideFolder(name)) {
        return false;
    }
    // Resolved against the font file's own path. When there are several page lines, the last one
    // sets the atlas.
    atlasFile_ = FileUtils::instance()->fullPathFromRelativeFile(name, file);
    return true;
}

bool BMFontConfiguration::parseCharLine(const std::string& line, BMFontGlyph& glyph) {
    long long id = 0;
    if (!readInteger(line, "id=", 0, maxCharId, id)) {
        return false;
    }
    glyph.charId = static_cast<uint32_t>(id);
    if (!readFloat(line, "x=", glyph.x) || !readFloat(line, "y=", glyph.y) || !readFloat(line, "width=", glyph.width) ||
        !readFloat(line, "height=", glyph.height)) {
        return false;
    }
    // Written as a negated comparison so that NaN, which "%f" can read, is refused along with
    // negative values.
    if (!(glyph.x >= 0.0f) || !(glyph.y >= 0.0f) || !(glyph.width >= 0.0f) || !(glyph.height >= 0.0f)) {
        return false;
    }
    // Offsets and advance may be negative, unlike the position and size in the atlas.
    return readShort(line, "xoffset=", glyph.xOffset) && readShort(line, "yoffset=", glyph.yOffset) &&
           readShort(line, "xadvance=", glyph.xAdvance);
}

bool BMFontConfiguration::parseKerningLine(const std::string& line) {
    long long first = 0;
    long long second = 0;
    long long amount = 0;
    if (!readInteger(line, "first=", 0, maxCharId, first) || !readInteger(line, "second=", 0, maxCharId, second) ||
        !readInteger(line, "amount=", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                     amount)) {
        return false;
    }
    // Uses the same key function as kerningAmount, so lookups find the pair; a repeated pair keeps
    // the last amount.
    kerning_[kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] = static_cast<int32_t>(amount);
    return true;
}

}  // namespace engine
