// Checks the five fonts the build renders into the assets folder, and runs the
// tool itself for its determinism and its handling of bad arguments.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FontFiles.h"
#include "support/TempDir.h"

// POSIX leaves the declaration of this variable to the program. It is handed to posix_spawn so
// that the tool runs with the test's own environment.
extern char** environ;

using fontgen_test::FntLine;
using fontgen_test::parseFnt;
using fontgen_test::readFile;
using fontgen_test::readPng;
using fontgen_test::RgbaImage;
using testing_support::TempDir;

namespace {

// Both ends count: from the space (32) to the tilde (126) there are 126 - 32 + 1 = 95 characters,
// and each font must have a glyph for every one.
constexpr int firstPrintable = 32;
constexpr int lastPrintable = 126;

// A glyph's box on the atlas page, in pixels from the top left. The right and bottom edges lie
// outside it: with x = 10 and width = 3 it holds columns 10, 11 and 12, but not 13.
struct Rect {
    long x, y, width, height;
    bool isEmpty() const { return width == 0 || height == 0; }
    bool contains(long px, long py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

bool isPowerOfTwo(long value) {
    // Clearing the lowest set bit leaves nothing only for a power of two: 64 & 63 is 0, while 96 &
    // 95 is 64. Zero would pass that test as well, so it is ruled out first.
    return value > 0 && (value & (value - 1)) == 0;
}

// Runs fontgen with the arguments, its output dropped; gives the exit status.
int runFontgen(std::vector<std::string> arguments) {
    // By convention the first argument is the program's own path. The list was taken by value, so
    // the caller's copy stays as it was.
    arguments.insert(arguments.begin(), FONTGEN_PATH);
    // These pointers lead into the strings of arguments, so that vector must not grow or change
    // from here until the child has been started.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // posix_spawn finds the end of the list by this null pointer, as no count is passed.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirection of outputs 1 and 2 happens in the child alone; the test program keeps its
    // own.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, arguments.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself. The -1 given back here can't be mistaken for an
    // exit status, which lies between 0 and 255.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << FONTGEN_PATH;
        return -1;
    }
    int status = 0;
    // Waits until the tool has ended, so the callers can look at its files straight away.
    waitpid(child, &status, 0);
    // A tool killed by a signal has no exit status and gives -1, so a crash doesn't pass for the
    // refusals with 1 or 2 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The parameter is a font's base name. Both tests of this fixture read the .fnt file of that name
// in the assets folder.
class GeneratedFontTest : public ::testing::TestWithParam<const char*> {
protected:
    std::string fntPath() const { return std::string(FONTGEN_ASSET_DIR) + "/" + GetParam() + ".fnt"; }
};

// The game's reader recognises each line by its first words and reads only
// the keys it knows; every one of them must be there.
TEST_P(GeneratedFontTest, CarriesEveryLineAndKeyTheGameReads) {
    const std::vector<FntLine> lines = parseFnt(readFile(fntPath()));
    ASSERT_FALSE(lines.empty()) << fntPath();
    // rfind with start 0 can match at the very beginning only, so this asks whether the line
    // starts with these words. The same form is used for the other line kinds below.
    EXPECT_EQ(lines.front().text.rfind("info face=", 0), 0u);
    EXPECT_TRUE(lines.front().has("padding"));

    int commonLines = 0;
    int pageLines = 0;
    // Both counts start at -1, so a file without the chars or kernings line fails the checks after
    // the loop.
    long charsCount = -1;
    long kerningsCount = -1;
    for (const FntLine& line : lines) {
        if (line.tag == "common") {
            ++commonLines;
            EXPECT_EQ(line.text.rfind("common lineHeight=", 0), 0u);
            for (const char* key : {"base", "scaleW", "scaleH", "pages"}) {
                EXPECT_TRUE(line.has(key)) << key;
            }
            EXPECT_EQ(line.number("pages"), 1);
        } else if (line.tag == "page") {
            ++pageLines;
            EXPECT_EQ(line.text.rfind("page id=0 file=\"", 0), 0u);
        } else if (line.tag == "chars") {
            charsCount = line.number("count");
        } else if (line.tag == "char") {
            for (const char* key : {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page", "chnl"}) {
                EXPECT_TRUE(line.has(key)) << key << " in " << line.text;
            }
        } else if (line.tag == "kernings") {
            kerningsCount = line.number("count");
        } else if (line.tag == "kerning") {
            EXPECT_EQ(line.text.rfind("kerning first=", 0), 0u);
            EXPECT_TRUE(line.has("second") && line.has("amount")) << line.text;
        } else if (line.tag != "info") {
            // An info line is let through here because its contents were checked above on the
            // first line; any other unknown tag is an error.
            ADD_FAILURE() << "unexpected line: " << line.text;
        }
    }
    EXPECT_EQ(commonLines, 1);
    EXPECT_EQ(pageLines, 1);
    EXPECT_EQ(charsCount, lastPrintable - firstPrintable + 1);
    EXPECT_GT(kerningsCount, 0) << "the font kerns pairs such as AV and To";
}

// One pass over the lines collects the sizes, boxes and kerning pairs. The checks after it compare
// them with one another and then with the decoded page image.
TEST_P(GeneratedFontTest, GlyphsKerningAndAtlasAgree) {
    const std::vector<FntLine> lines = parseFnt(readFile(fntPath()));
    ASSERT_FALSE(lines.empty()) << fntPath();

    long scaleW = 0, scaleH = 0, lineHeight = 0, base = 0;
    std::string pageFile;
    std::map<long, Rect> glyphs;
    std::set<std::pair<long, long>> kerningPairs;
    long kerningsCount = 0;
    for (const FntLine& line : lines) {
        if (line.tag == "common") {
            lineHeight = line.number("lineHeight");
            base = line.number("base");
            scaleW = line.number("scaleW");
            scaleH = line.number("scaleH");
        } else if (line.tag == "page") {
            // at() throws when the page line has no file key, which ends this test as a failure.
            pageFile = line.fields.at("file");
        } else if (line.tag == "char") {
            const long id = line.number("id");
            EXPECT_TRUE(glyphs.count(id) == 0) << "glyph " << id << " twice";
            glyphs[id] = {line.number("x"), line.number("y"), line.number("width"), line.number("height")};
            EXPECT_EQ(line.number("page"), 0);
            EXPECT_GT(line.number("xadvance"), 0) << line.text;
        } else if (line.tag == "kernings") {
            kerningsCount = line.number("count");
        } else if (line.tag == "kerning") {
            const long first = line.number("first");
            const long second = line.number("second");
            // Looks among the glyphs read so far, so the char lines have to come before the
            // kerning lines in the file.
            EXPECT_TRUE(glyphs.count(first) && glyphs.count(second)) << line.text;
            // insert() reports false for a pair already in the set. As the set keeps distinct
            // pairs, its size can be compared with the announced count below.
            EXPECT_TRUE(kerningPairs.insert({first, second}).second) << "pair twice: " << line.text;
            EXPECT_NE(line.number("amount"), 0) << line.text;
        }
    }
    EXPECT_EQ(static_cast<long>(kerningPairs.size()), kerningsCount);
    EXPECT_GT(lineHeight, 0);
    EXPECT_GT(base, 0);
    EXPECT_LE(base, lineHeight);
    for (int id = firstPrintable; id <= lastPrintable; ++id) {
        EXPECT_TRUE(glyphs.count(id)) << "no glyph for " << id;
    }
    // The space has no pixels, yet its char line is still needed for the advance, which was
    // checked to be above zero in the loop.
    EXPECT_TRUE(glyphs.at(' ').isEmpty());

    ASSERT_FALSE(pageFile.empty());
    EXPECT_EQ(pageFile.find('/'), std::string::npos) << "the page names the image without folders";
    EXPECT_TRUE(isPowerOfTwo(scaleW) && isPowerOfTwo(scaleH)) << scaleW << "x" << scaleH;
    const std::optional<RgbaImage> atlas = readPng(std::string(FONTGEN_ASSET_DIR) + "/" + pageFile);
    // Has to stop the test here, as everything below reads through the optional.
    ASSERT_TRUE(atlas) << "page image " << pageFile << " missing or not a PNG";
    EXPECT_EQ(atlas->width, scaleW);
    EXPECT_EQ(atlas->height, scaleH);

    // Rectangles lie on the page and keep at least one free pixel between them.
    std::vector<std::pair<long, Rect>> placed;
    // Each box is compared with those placed before it, so every pair is looked at once. Empty
    // boxes take no room on the page and are left out.
    for (const auto& [id, rect] : glyphs) {
        if (rect.isEmpty()) {
            continue;
        }
        EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= scaleW && rect.y + rect.height <= scaleH)
            << "glyph " << id << " leaves the page";
        for (const auto& [otherId, other] : placed) {
            // Being clear along one axis is enough. A box with x = 10 and width = 5 covers columns
            // 10 to 14; its right neighbour may start at 10 + 5 + 1 = 16, which leaves column 15
            // free.
            const bool apart = rect.x >= other.x + other.width + 1 || other.x >= rect.x + rect.width + 1 ||
                               rect.y >= other.y + other.height + 1 || other.y >= rect.y + rect.height + 1;
            EXPECT_TRUE(apart) << "glyphs " << id << " and " << otherId << " overlap or touch";
        }
        placed.emplace_back(id, rect);
    }

    // White everywhere; ink only inside glyph rectangles; no blank glyph slot.
    std::map<long, int> strongestAlpha;
    for (int y = 0; y < atlas->height; ++y) {
        for (int x = 0; x < atlas->width; ++x) {
            const std::uint8_t* pixel = &atlas->pixels[(static_cast<std::size_t>(y) * atlas->width + x) * 4];
            // Comes before the skip of transparent pixels, so those must be white too. ASSERT ends
            // the test at the first bad pixel instead of reporting thousands.
            ASSERT_TRUE(pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) << "pixel " << x << "," << y;
            if (pixel[3] == 0) {
                continue;
            }
            bool inside = false;
            for (const auto& [id, rect] : placed) {
                if (rect.contains(x, y)) {
                    inside = true;
                    // The first access to an id creates its entry with 0, so the maximum needs no
                    // special start.
                    strongestAlpha[id] = std::max<int>(strongestAlpha[id], pixel[3]);
                }
            }
            ASSERT_TRUE(inside) << "ink outside every glyph at " << x << "," << y;
        }
    }
    for (const auto& [id, rect] : placed) {
        // An id that never met ink has no entry yet; the lookup creates it with 0 and the check
        // fails, as it should for a blank box.
        EXPECT_GT(strongestAlpha[id], 0) << "glyph " << id << " has an empty rectangle";
    }
    // Light hinting leaves stems off the pixel grid, so a stem may fall just short of 255.
    EXPECT_GE(strongestAlpha['H'], 240) << "solid strokes are opaque";
}

// Each name runs through both tests above, which makes ten cases. A font added to the assets needs
// its name here to be checked.
INSTANTIATE_TEST_SUITE_P(GameFonts, GeneratedFontTest,
                         ::testing::Values("futurism_16p", "futurism_19p", "futurism_24p", "futurism_60p",
                                           "whiteGlowSmall"));

// The glow font's glyphs are the plain glyphs of its size grown by a halo:
// same advances, larger boxes reaching out on every side.
TEST(FontgenTool, GlowGrowsGlyphsAroundTheSameAdvance) {
    TempDir dir;
    // The two fonts share the folder and differ in name, so the second run doesn't overwrite the
    // files of the first.
    ASSERT_EQ(runFontgen({"--font", FONTGEN_FONT_FILE, "--size", "18", "--name", "plain", "--out", dir.path()}), 0);
    ASSERT_EQ(runFontgen({"--font", FONTGEN_FONT_FILE, "--size", "18", "--glow", "4", "--name", "glow", "--out",
                          dir.path()}),
              0);
    auto glyphsOf = [&dir](const std::string& name) {
        std::map<long, FntLine> glyphs;
        for (FntLine& line : parseFnt(dir.read(name + ".fnt"))) {
            if (line.tag == "char") {
                // Keeps a copy of the line, because the parsed list lives only as long as this
                // loop.
                glyphs[line.number("id")] = line;
            }
        }
        return glyphs;
    };
    const std::map<long, FntLine> plain = glyphsOf("plain");
    const std::map<long, FntLine> glow = glyphsOf("glow");
    ASSERT_EQ(plain.size(), glow.size());
    for (long id : {long{'H'}, long{'o'}, long{'.'}}) {
        const FntLine& p = plain.at(id);
        const FntLine& g = glow.at(id);
        EXPECT_EQ(g.number("xadvance"), p.number("xadvance"));
        EXPECT_LT(g.number("xoffset"), p.number("xoffset"));
        EXPECT_LT(g.number("yoffset"), p.number("yoffset"));
        // Offset plus width is the right edge. A plain glyph with offset 1 and width 10 ends at
        // 11; grown by 3 on both sides it has offset -2 and width 16, and ends at 14.
        EXPECT_GT(g.number("xoffset") + g.number("width"), p.number("xoffset") + p.number("width"));
        EXPECT_GT(g.number("yoffset") + g.number("height"), p.number("yoffset") + p.number("height"));
        // A glow of 4 may add at most 4 pixels on the left and 4 on the right, hence 8.
        EXPECT_LE(g.number("width"), p.number("width") + 8);
    }
}

TEST(FontgenTool, SameArgumentsGiveTheSameBytes) {
    TempDir first;
    TempDir second;
    // Each round writes to its own folder, so an output path that found its way into a file would
    // show up as a difference.
    for (const TempDir* dir : {&first, &second}) {
        ASSERT_EQ(runFontgen({"--font", FONTGEN_FONT_FILE, "--size", "19", "--name", "plain", "--out", dir->path()}), 0);
        ASSERT_EQ(runFontgen({"--font", FONTGEN_FONT_FILE, "--size", "18", "--glow", "4", "--name", "glow", "--out",
                              dir->path()}),
                  0);
    }
    for (const char* file : {"plain.fnt", "plain.png", "glow.fnt", "glow.png"}) {
        const std::string bytes = first.read(file);
        // Two empty results would compare as equal, so there must be bytes before the comparison
        // says anything.
        EXPECT_FALSE(bytes.empty()) << file;
        EXPECT_TRUE(bytes == second.read(file)) << file << " differs between runs";
    }
}

TEST(FontgenTool, BadArgumentsOrFontFailWithoutWritingFiles) {
    TempDir dir;
    const std::string junkFont = dir.write("junk.ttf", "not a font at all");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        // The cases expect 1 when the arguments are well formed but the font can't be used, and 2
        // when the arguments themselves are refused.
        int status;
    };
    const std::vector<Case> cases = {
        {"missing font file", {"--font", dir.file("absent.ttf"), "--size", "16", "--name", "f", "--out", dir.path()}, 1},
        {"file that is no font", {"--font", junkFont, "--size", "16", "--name", "f", "--out", dir.path()}, 1},
        {"size out of range", {"--font", FONTGEN_FONT_FILE, "--size", "0", "--name", "f", "--out", dir.path()}, 2},
        {"size not a number", {"--font", FONTGEN_FONT_FILE, "--size", "16px", "--name", "f", "--out", dir.path()}, 2},
        {"name with a folder", {"--font", FONTGEN_FONT_FILE, "--size", "16", "--name", "../f", "--out", dir.path()}, 2},
        {"glow too wide", {"--font", FONTGEN_FONT_FILE, "--size", "16", "--glow", "9", "--name", "f", "--out", dir.path()}, 2},
        {"unknown option", {"--font", FONTGEN_FONT_FILE, "--size", "16", "--bold", "1", "--name", "f", "--out", dir.path()}, 2},
        {"missing value", {"--font", FONTGEN_FONT_FILE, "--size", "16", "--name", "f", "--out"}, 2},
    };
    // All cases share one folder, so a file left behind by one case makes the later ones fail as
    // well; look at the first failure.
    for (const Case& c : cases) {
        EXPECT_EQ(runFontgen(c.arguments), c.status) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("f.fnt")) || std::filesystem::exists(dir.file("f.png")))
            << c.what;
    }
}

}  // namespace
