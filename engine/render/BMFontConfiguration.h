#pragma once
// BMFontConfiguration is a parsed bitmap-font file (the text form of the
// AngelCode BMFont ".fnt" format): the glyph table, the kerning pairs, the
// line height, the padding and the full path of the one atlas image. Only one
// page is supported (a later "page" line replaces an earlier one), and a char
// id given twice keeps the later glyph. Configurations are immutable once
// parsed and are shared through a process-wide cache keyed by the file name
// exactly as the caller spelled it.
//
// A damaged file gives no configuration and a logged reason: unreadable, no
// "common" line with a line height, no "page" line with a quoted file name (or
// one that leaves the font's folder), a "char" or "kerning" line lacking one
// of its values, or a char id beyond the 16-bit units labels are made of.
// Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/base/Object.h"

namespace engine {

struct BMFontGlyph {
    uint32_t charId = 0;
    // Rectangle on the atlas image, in pixels.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xAdvance = 0;
};

struct BMFontPadding {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class BMFontConfiguration : public Object {
public:
    // The highest char id a label can show (labels hold 16-bit units).
    static constexpr uint32_t maxCharId = 0xFFFF;

    // The cached configuration of the file, parsed on the first request;
    // null (logged) when the file gives none, and nothing is cached then.
    static BMFontConfiguration* configurationForFile(const std::string& file);
    // Empties and releases the cache (the director's purge).
    static void purgeCache();

    // A new autoreleased configuration, or null (logged).
    static BMFontConfiguration* createFromFile(const std::string& file);
    // The same from the file's text; `file` places the atlas image.
    static BMFontConfiguration* createFromText(const std::string& text, const std::string& file);

    BMFontConfiguration() = default;

    // Null when the font has no glyph for the id.
    const BMFontGlyph* glyph(uint32_t charId) const;
    // 0 when the pair has no kerning.
    int32_t kerningAmount(uint32_t first, uint32_t second) const;
    bool hasCharacter(uint32_t charId) const { return characterSet_.count(charId) != 0; }
    bool hasKerning() const { return !kerning_.empty(); }

    int32_t getLineHeight() const { return lineHeight_; }
    const BMFontPadding& getPadding() const { return padding_; }
    const std::string& getAtlasFile() const { return atlasFile_; }
    const std::set<uint32_t>& getCharacterSet() const { return characterSet_; }
    const std::unordered_map<uint32_t, BMFontGlyph>& getGlyphs() const { return glyphs_; }

    static uint32_t kerningKey(uint32_t first, uint32_t second) { return (first << 16) | (second & 0xFFFF); }

private:
    bool parseFile(const std::string& file);
    bool parseText(const std::string& text, const std::string& file);
    bool parseInfoLine(const std::string& line);
    bool parseCommonLine(const std::string& line);
    bool parsePageLine(const std::string& line, const std::string& file);
    bool parseCharLine(const std::string& line, BMFontGlyph& glyph);
    bool parseKerningLine(const std::string& line);

    std::unordered_map<uint32_t, BMFontGlyph> glyphs_;
    int32_t lineHeight_ = 0;
    BMFontPadding padding_;
    std::string atlasFile_;
    std::unordered_map<uint32_t, int32_t> kerning_;
    std::set<uint32_t> characterSet_;
};

}  // namespace engine
