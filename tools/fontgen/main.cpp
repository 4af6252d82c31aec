// fontgen: renders one bitmap font (a text .fnt file and its PNG atlas page)
// from a scalable font file, white glyphs on transparent, printable ASCII.
//
//   fontgen --font FILE --size PIXELS --name NAME --out FOLDER [--glow RADIUS]
//
// Writes FOLDER/NAME.fnt and FOLDER/NAME.png. The same arguments always give
// the same bytes.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"
#include "tools/fontgen/AtlasPacker.h"
#include "tools/fontgen/FntWriter.h"
#include "tools/fontgen/GlowFilter.h"
#include "tools/fontgen/GlyphRasterizer.h"
#include "tools/fontgen/PngWriter.h"

namespace {

constexpr std::uint32_t firstCharacter = 32;
constexpr std::uint32_t lastCharacter = 126;
// The .fnt text states this gap as a fixed spacing=1,1, so the two have to change together.
constexpr int glyphSpacing = 1;
constexpr int maxAtlasSide = 2048;

// Size 0 marks a missing --size, since accepted sizes start at 4; glow radius 0 is a valid choice
// and means no glow.
struct Options {
    std::string fontFile;
    std::string name;
    std::string outFolder;
    int size = 0;
    int glowRadius = 0;
};

// The whole text must be a number: "12px" stops at the p and fails the next == end test. A number
// out of range may already be stored in value, so callers must give up on false.
bool parseInt(std::string_view text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end && value >= low && value <= high;
}

// The name becomes both file names and the page reference inside the .fnt,
// so it may not carry folders or quotes.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\\"") == std::string::npos;
}

bool parseOptions(int argc, char** argv, Options& options) {
    // Arguments are read as key and value pairs in any order; a repeated option keeps its last
    // value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--font") {
            options.fontFile = value;
        } else if (key == "--name") {
            options.name = value;
        } else if (key == "--out") {
            options.outFolder = value;
        } else if (key == "--size") {
            if (!parseInt(value, 4, 256, options.size)) {
                return false;
            }
        } else if (key == "--glow") {
            if (!parseInt(value, 0, 8, options.glowRadius)) {
                return false;
            }
        } else {
            return false;
        }
    }
    // argc counts the program name, so complete pairs make it odd. A last option without a value
    // is passed over by the loop but leaves argc even, and is refused here.
    return argc % 2 == 1 && !options.fontFile.empty() && isPlainName(options.name) && !options.outFolder.empty() &&
           options.size > 0;
}

// Returns the exit code. The order matters: the glow changes bitmap sizes, so it comes before
// packing, and both the image and the .fnt text need the packed positions. Nothing is written
// until the PNG has been encoded.
int generate(const Options& options) {
    fontgen::GlyphRasterizer rasterizer;
    if (!rasterizer.open(options.fontFile)) {
        return 1;
    }
    std::optional<fontgen::BakedFont> font = rasterizer.rasterize(options.size, firstCharacter, lastCharacter);
    if (!font) {
        return 1;
    }
    // Only the radius is given, so gain and minimum halo keep their defaults from GlowSettings.
    fontgen::applyGlow(*font, {options.glowRadius});

    std::optional<fontgen::AtlasSize> page = fontgen::packGlyphs(font->glyphs, glyphSpacing, maxAtlasSide);
    if (!page) {
        engine::logMessage("FONTGEN: GLYPHS OF %s DO NOT FIT A %dx%d ATLAS", options.name.c_str(), maxAtlasSide,
                           maxAtlasSide);
        return 1;
    }
    std::optional<std::string> png =
        fontgen::encodeRgbaPng(page->width, page->height, fontgen::renderAtlasPixels(font->glyphs, *page));
    if (!png) {
        return 1;
    }

    // This overload reports a failure without throwing. The result is not examined, so the writes
    // below decide whether the run succeeds.
    std::error_code ignored;
    std::filesystem::create_directories(options.outFolder, ignored);
    const std::string pngName = options.name + ".png";
    const std::string fntPath = options.outFolder + "/" + options.name + ".fnt";
    const std::string pngPath = options.outFolder + "/" + pngName;
    // The image goes first, so when it cannot be written, no new .fnt naming it appears.
    if (!engine::writeFileAtomically(pngPath, *png)) {
        engine::logMessage("FONTGEN: CANNOT WRITE %s", pngPath.c_str());
        return 1;
    }
    if (!engine::writeFileAtomically(fntPath, fontgen::formatFnt(*font, *page, pngName))) {
        engine::logMessage("FONTGEN: CANNOT WRITE %s", fntPath.c_str());
        return 1;
    }
    engine::logMessage("FONTGEN: WROTE %s (%zu GLYPHS, %zu KERNING PAIRS, ATLAS %dx%d)", fntPath.c_str(),
                       font->glyphs.size(), font->kernings.size(), page->width, page->height);
    return 0;
}

}  // namespace

// Exits with 2 for unusable arguments, 1 when a step fails and 0 when both files are written.
int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: fontgen --font FILE --size PIXELS(4-256) --name NAME --out FOLDER [--glow RADIUS(0-8)]\n");
        return 2;
    }
    return generate(options);
}
