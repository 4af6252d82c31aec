/*
 * Loads one face through FreeType and turns a range of character codes into glyph bitmaps, metrics
 * and kerning pairs. A face must be opened before rasterize can give a font. It sets the size,
 * renders the characters one by one, copies each result out of the face's glyph slot before the
 * next load overwrites it, and then checks the kept glyphs against each other for kerning.
 * Advances, line metrics and kerning arrive in 1/64 pixel and are rounded to whole pixels.
 */
#include "tools/fontgen/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "tools/fontgen/AppleKernTable.h"

namespace fontgen {

// Owns the library and the face. The face is released first, because releasing the library also
// destroys the faces opened from it, and a later FT_Done_Face would touch freed memory.
struct GlyphRasterizer::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Handles() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

namespace {

constexpr FT_Int32 loadFlags = FT_LOAD_TARGET_LIGHT;

// 26.6 fixed point to whole pixels, halves rounded up.
int roundToPixels(FT_Pos value) {
    // 32 is half a pixel in 1/64 units: 32 becomes 1, -32 becomes 0 and -33 becomes -1.
    return static_cast<int>((value + 32) >> 6);
}

void copyBitmap(const FT_Bitmap& bitmap, BakedGlyph& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.alpha.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height), 0);
    // FreeType may pad its rows, so the pitch can exceed the width, while alpha is packed tightly;
    // that is why rows are copied one at a time.
    const int pitch = std::abs(bitmap.pitch);
    for (int row = 0; row < glyph.height; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch;
        std::memcpy(glyph.alpha.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width), source,
                    static_cast<std::size_t>(glyph.width));
    }
}

std::vector<std::uint8_t> loadKernTable(FT_Face face) {
    FT_ULong length = 0;
    // With no buffer and a length of zero, this call only fills in the table's size.
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) != 0 || length == 0) {
        return {};
    }
    std::vector<std::uint8_t> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, table.data(), &length) != 0) {
        return {};
    }
    return table;
}

// Kerning of two glyphs in 26.6 pixels at the face's current size, without
// grid fitting; zero when the font does not kern them.
class PairKerning {
public:
    // FreeType reads the common 'kern' table itself; only fonts it finds no
    // kerning in get their table read in the Apple form.
    explicit PairKerning(FT_Face face)
        : face_(face), appleTable_(FT_HAS_KERNING(face) ? std::vector<std::uint8_t>{} : loadKernTable(face)) {}

    bool isEmpty() const { return !FT_HAS_KERNING(face_) && appleTable_.isEmpty(); }

    FT_Pos amount(FT_UInt left, FT_UInt right) const {
        if (FT_HAS_KERNING(face_)) {
            FT_Vector delta{};
            return FT_Get_Kerning(face_, left, right, FT_KERNING_UNFITTED, &delta) == 0 ? delta.x : 0;
        }
        // The Apple table is asked with 16-bit glyph numbers; without this test the casts would
        // wrap and 65537 would pass for glyph 1.
        if (left > 0xFFFF || right > 0xFFFF) {
            return 0;
        }
        const int units = appleTable_.value(static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(right));
        // x_scale turns font units into 1/64 pixels for the size last set, so the size must be set
        // before this runs. With 1000 units per em at 20 pixels, -50 units come to -64, one pixel
        // tighter.
        return FT_MulFix(units, face_->size->metrics.x_scale);
    }

private:
    FT_Face face_;
    AppleKernTable appleTable_;
};

// Every ordered pair of the font's glyphs whose kerning rounds to a whole pixel.
void addKerningPairs(FT_Face face, const std::vector<FT_UInt>& glyphIndices, BakedFont& font) {
    const PairKerning kerning(face);
    if (kerning.isEmpty()) {
        return;
    }
    for (std::size_t left = 0; left < font.glyphs.size(); ++left) {
        for (std::size_t right = 0; right < font.glyphs.size(); ++right) {
            const int amount = roundToPixels(kerning.amount(glyphIndices[left], glyphIndices[right]));
            if (amount != 0) {
                font.kernings.push_back({font.glyphs[left].id, font.glyphs[right].id, amount});
            }
        }
    }
}

}  // namespace

GlyphRasterizer::GlyphRasterizer() : handles_(std::make_unique<Handles>()) {}

// Defined here, where Handles is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
GlyphRasterizer::~GlyphRasterizer() = default;

bool GlyphRasterizer::open(const std::string& fontFile) {
    // Fresh handles release a font opened earlier and start again from null pointers.
    handles_ = std::make_unique<Handles>();
    FT_Error error = FT_Init_FreeType(&handles_->library);
    if (error != 0) {
        engine::logMessage("FONTGEN: FREETYPE INIT FAILED: %d", error);
        return false;
    }
    error = FT_New_Face(handles_->library, fontFile.c_str(), 0, &handles_->face);
    if (error != 0) {
        handles_->face = nullptr;
        engine::logMessage("FONTGEN: CANNOT OPEN FONT FILE: %s (FREETYPE ERROR %d)", fontFile.c_str(), error);
        return false;
    }
    if (!FT_IS_SCALABLE(handles_->face)) {
        engine::logMessage("FONTGEN: NOT A SCALABLE FONT: %s", fontFile.c_str());
        return false;
    }
    return true;
}

std::optional<BakedFont> GlyphRasterizer::rasterize(int pixelSize, std::uint32_t first, std::uint32_t last) {
    FT_Face face = handles_->face;
    if (face == nullptr || pixelSize <= 0) {
        return std::nullopt;
    }
    if (FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)); error != 0) {
        engine::logMessage("FONTGEN: CANNOT SET PIXEL SIZE %d (FREETYPE ERROR %d)", pixelSize, error);
        return std::nullopt;
    }

    BakedFont font;
    font.face = face->family_name != nullptr ? face->family_name : "";
    font.size = pixelSize;
    font.lineHeight = roundToPixels(face->size->metrics.height);
    font.base = roundToPixels(face->size->metrics.ascender);

    // Grows in step with font.glyphs, so one position gives both the character code and the
    // FreeType index; a skipped character is in neither list.
    std::vector<FT_UInt> glyphIndices;
    for (std::uint32_t code = first; code <= last; ++code) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) {
            engine::logMessage("FONTGEN: FONT HAS NO GLYPH FOR CHARACTER %u, SKIPPED", code);
            continue;
        }
        FT_Error error = FT_Load_Glyph(face, index, loadFlags);
        if (error == 0) {
            error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT);
        }
        if (error != 0) {
            engine::logMessage("FONTGEN: CANNOT RENDER CHARACTER %u (FREETYPE ERROR %d)", code, error);
            return std::nullopt;
        }
        const FT_GlyphSlot slot = face->glyph;
        BakedGlyph glyph;
        glyph.id = code;
        glyph.xAdvance = roundToPixels(slot->advance.x);
        copyBitmap(slot->bitmap, glyph);
        if (!glyph.isEmpty()) {
            glyph.xOffset = slot->bitmap_left;
            // bitmap_top counts upwards from the baseline, yOffset downwards from the line top:
            // base 15 and bitmap_top 11 give 4.
            glyph.yOffset = font.base - slot->bitmap_top;
        } else {
            // A character without pixels, such as the space, stays in the list for its advance,
            // with both sides set to zero even if only one was.
            glyph.width = 0;
            glyph.height = 0;
            glyph.alpha.clear();
        }
        font.glyphs.push_back(std::move(glyph));
        glyphIndices.push_back(index);
    }

    addKerningPairs(face, glyphIndices, font);
    return font;
}

}  // namespace fontgen
