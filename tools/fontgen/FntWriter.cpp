/*
 * Turns a baked font whose glyphs already have their atlas positions into the text of a .fnt file,
 * held in one string. It only reads its arguments, so the glow and the packing must be done first,
 * and the caller writes the string to disk.
 */
#include "tools/fontgen/FntWriter.h"

#include <sstream>

namespace fontgen {

std::string formatFnt(const BakedFont& font, const AtlasSize& page, const std::string& pageFile) {
    std::ostringstream out;
    const int p = font.padding;
    // The one padding value is written four times, once per side, because the glow grows a glyph
    // equally all round; a font without glow gets 0,0,0,0.
    out << "info face=\"" << font.face << "\" size=" << font.size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" << p << ',' << p << ','
        << p << ',' << p << " spacing=1,1 outline=0\n";
    // Every channel of the page is white except alpha, which holds the glyphs.
    out << "common lineHeight=" << font.lineHeight << " base=" << font.base << " scaleW=" << page.width
        << " scaleH=" << page.height << " pages=1 packed=0 alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << font.glyphs.size() << '\n';
    for (const BakedGlyph& glyph : font.glyphs) {
        out << "char id=" << glyph.id << " x=" << glyph.x << " y=" << glyph.y << " width=" << glyph.width
            << " height=" << glyph.height << " xoffset=" << glyph.xOffset << " yoffset=" << glyph.yOffset
            << " xadvance=" << glyph.xAdvance << " page=0 chnl=15\n";
    }
    out << "kernings count=" << font.kernings.size() << '\n';
    for (const KerningPair& pair : font.kernings) {
        out << "kerning first=" << pair.first << " second=" << pair.second << " amount=" << pair.amount << '\n';
    }
    return out.str();
}

}  // namespace fontgen
