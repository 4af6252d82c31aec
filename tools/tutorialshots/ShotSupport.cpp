/*
 * Carries a screen from the raw pixels to a finished slide file. shoot cuts the picture, rounds it
 * to 8 bits, turns the named screen places into picture pixels and hands both to finishSlide,
 * which letters, checks, frames and writes it. reletter enters finishSlide with cuts and places
 * read back from disk, so both routes share the same lettering and checks. Words and fonts load on
 * first use and are kept for the run. Finished pictures gather in one shared list, so contactSheet
 * shows the slides finished before it is called.
 */
#include "ShotSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "PanelAnnotations.h"
#include "SlideLettering.h"
#include "SlideTexts.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/shell/JsonIo.h"

namespace tutorialshots {

namespace {

// Holds a copy of each finished picture for the rest of the run, failed ones included: finishSlide
// appends, contactSheet reads and nothing removes. Being local to the function, the list exists
// whenever the first caller needs it.
std::vector<guiart::Canvas>& written() {
    static std::vector<guiart::Canvas> pictures;
    return pictures;
}

// The words and fonts, read once for the whole run.
struct Lettering {
    SlideTexts texts;
    NoteFonts plain;
    NoteFonts battle;
    BitmapFont labelFont;  // the panel's annotations
    // Empty when everything was read. finishSlide starts each picture's report from this text, so
    // one failed load fails every slide.
    std::string problems;
};

// The first call loads, later calls return the same object. A failed load is kept as well and not
// tried again.
const Lettering& lettering() {
    static const std::unique_ptr<Lettering> loaded = [] {
        auto made = std::make_unique<Lettering>();
        readSlideTexts(slideTextsPath(), made->texts, made->problems);
        const std::string assets = TESSARY_ASSETS_DIR;
        // The scales pick different font files: 1.0 the 16p and 19p pair, 0.8 the 19p and 24p
        // pair. The chain stops at the first failure and may leave later fonts empty, which is why
        // finishSlide does not letter while there are loading problems.
        if (!made->plain.load(assets, 1.0f) || !made->battle.load(assets, 0.8f) ||
            !made->labelFont.load(assets + "/" + game::slideTextFont)) {
            made->problems += "the fonts could not be read from " + assets + "\n";
        }
        return made;
    }();
    return *loaded;
}

// A picture from 8-bit RGBA rows, top first; colours multiplied by alpha
// are divided back (the PNG decoder multiplies them; the bare cuts are
// opaque anyway).
guiart::Canvas fromBytes(const unsigned char* rgba, int width, int height, bool premultiplied) {
    guiart::Canvas picture(width, height);
    picture.paintField([&](float fx, float fy) {
        // The casts drop fractions before the row is multiplied, so pixel (3, 2) of a picture 10
        // wide starts at byte (2 * 10 + 3) * 4 = 92.
        const std::size_t i =
            (static_cast<std::size_t>(fy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(fx)) * 4;
        const float a = rgba[i + 3] / 255.0f;
        // At zero alpha there is no colour to win back and the division would be by zero, so the
        // bytes stay as they are. Otherwise a red of 64 under an alpha of 128 comes back as 64 /
        // 128 = 0.5.
        const float unmultiply = premultiplied && a > 0.0f ? 1.0f / a : 1.0f;
        return guiart::Color{rgba[i] / 255.0f * unmultiply, rgba[i + 1] / 255.0f * unmultiply,
                             rgba[i + 2] / 255.0f * unmultiply, a};
    });
    return picture;
}

// The picture in 8-bit colour, as a PNG keeps it.
guiart::Canvas quantized(const guiart::Canvas& picture) {
    // The rounding has to happen before lettering: reletter starts from the PNG's 8-bit values,
    // and blending over unrounded ones could end in different bytes. The result of toBytes lives
    // until the end of this expression, long enough for fromBytes to read it.
    return fromBytes(picture.toBytes().data(), picture.width(), picture.height(), false);
}

// Leaves the given picture alone on failure. Alpha is required because fromBytes steps through the
// data four bytes at a time.
bool readPicture(const std::string& path, guiart::Canvas& picture) {
    engine::Image image;
    if (!image.initWithImageFile(path) || !image.hasAlpha()) {
        return false;
    }
    picture = fromBytes(image.getData(), image.getWidth(), image.getHeight(), image.isPremultipliedAlpha());
    return true;
}

std::filesystem::path slideFolder() {
    const std::filesystem::path folder = std::filesystem::path(outputFolder()) / "TUTORIAL";
    // With an error code the call does not throw. The code is not looked at, so a folder that
    // could not be made shows up as a failed write in finishSlide.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

// Keeps the bare cut and its places for a words-only run, when asked.
void keepBare(const guiart::Canvas& bare, const std::string& file, const Places& places) {
    const char* folder = std::getenv("TESSARY_TUTORIAL_BARE");
    if (folder == nullptr || folder[0] == '\0') {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = std::filesystem::path(folder) / file;
    Json::Value root(Json::objectValue);
    for (const auto& [name, at] : places) {
        // Each place is stored as a two-number array, x then y, the shape reletter checks for.
        // These are picture pixels, so lettering again needs neither the screen nor the cut.
        root[name] = Json::Value(Json::arrayValue);
        root[name].append(at.first);
        root[name].append(at.second);
    }
    // When the PNG fails, the places are not written either. The failure is told but not returned,
    // so it does not make shoot fail.
    if (!guiart::writePng(bare, path.string()) || !game::writeJsonFile(path.string() + ".places.json", root)) {
        std::fprintf(stderr, "tutorial_shots: could not keep the bare %s in %s\n", file.c_str(), folder);
    }
}

// Letters, frames and writes the slide picture from its bare cut; false
// (told on stderr) when something is missing or a box did not change it.
bool finishSlide(guiart::Canvas picture, const std::string& file, const Places& places) {
    const Lettering& words = lettering();
    bool ok = words.problems.empty();
    std::string problems = words.problems;
    const SlideText* slide = words.texts.forPicture(file);
    if (slide == nullptr) {
        problems += "the slide texts have no words for it\n";
        ok = false;
    } else if (ok) {
        std::vector<Box> annotations;
        std::vector<guiart::Color> colors;
        if (const game::TutorialSlideEntry* entry = slideEntryFor(slide->set, file)) {
            annotations = annotationBoxes(*entry, slide->set, words.labelFont);
            colors = annotationColors(*entry);
        }
        // A copy from before the lettering, against which the boxes are compared below.
        const guiart::Canvas bare = picture;
        const NoteFonts& fonts = slide->set == game::SlideSetBattle ? words.battle : words.plain;
        const std::vector<Box> boxes = letterSlide(picture, *slide, fonts, places, annotations, colors, problems);
        // letterSlide returns boxes for ordinary notes alone, so a slide whose notes all belong to
        // annotations ends up here too.
        if (boxes.empty()) {
            problems += "no words on the picture\n";
        }
        for (const Box& box : boxes) {
            // A note's fill should alter most of its area. A box lying wholly off the picture has
            // a share of 0 and is caught here as well.
            if (changedShare(bare, picture, box) < 0.5f) {
                problems += "a note's box leaves the picture as it was\n";
            }
        }
        // letterSlide reports missing places and annotations by adding to this text, so an empty
        // text is the sign of success.
        ok = problems.empty();
    }
    if (!ok) {
        std::fprintf(stderr, "tutorial_shots: %s:\n%s", file.c_str(), problems.c_str());
    }
    // Comes after the comparison, so the rim cannot count as a change made by a note. It runs
    // after a failure too: the picture is still framed, written and put on the contact sheet.
    frame(picture);
    // The write stands left of the && so that it happens even when ok is already false.
    ok = guiart::writePng(picture, (slideFolder() / file).string()) && ok;
    written().push_back(std::move(picture));
    return ok;
}

}  // namespace

engine::Point placeOf(engine::Node* node, int screenHeight, float across, float up) {
    if (node == nullptr) {
        return engine::Point(-1.0f, -1.0f);
    }
    // Shares of 0.5 and 0.5 on a node of 100 x 40 give its point (50, 20). The other overload then
    // flips the result to count from the top.
    const engine::Size size = node->getContentSize();
    return placeOf(node->toWorldSpace(engine::Point(size.width * across, size.height * up)), screenHeight);
}

engine::Point placeOf(engine::Point design, int screenHeight) {
    // On a screen 768 high, a design y of 700 becomes 68 from the top.
    return engine::Point(design.x, static_cast<float>(screenHeight) - design.y);
}

Screen screenOf(const std::vector<testing_support::Rgba8>& pixels, int width, int height) {
    Screen screen;
    screen.width = width;
    screen.height = height;
    screen.rgba.reserve(pixels.size() * 4);
    for (const testing_support::Rgba8& p : pixels) {
        // Rows keep the order they arrive in, which must be bottom first for cutOut. Alpha is set
        // to opaque whatever was read back.
        screen.rgba.insert(screen.rgba.end(), {p.r, p.g, p.b, 255});
    }
    return screen;
}

bool shoot(const Screen& screen, const std::string& file, const Cut& cut, int width, int height,
           const ScreenPlaces& places) {
    const guiart::Canvas picture = quantized(cutOutOverBand(screen, cut, width, height));
    // Screen places into picture pixels, through the cut as cutOut clamps it.
    const Cut within = clampedCut(screen, cut);
    // The scales must come from the clamped cut and the filled rows, or the places would drift off
    // the things they name. A cut of 1280 x 720 into 640 x 400 fills 360 rows, so both scales are
    // 0.5; with the cut starting at x 100, a place at x 700 lands at 300. Places outside the cut
    // are kept and fall outside the picture.
    const float sx = static_cast<float>(width) / static_cast<float>(within.width);
    const float sy = static_cast<float>(rowsFilled(within, width, height)) / static_cast<float>(within.height);
    Places inPicture;
    for (const auto& [name, at] : places) {
        inPicture[name] = {(at.x - static_cast<float>(within.x)) * sx, (at.y - static_cast<float>(within.y)) * sy};
    }
    keepBare(picture, file, inPicture);
    bool ok = finishSlide(picture, file, inPicture);
    const char* whole = std::getenv("TESSARY_TUTORIAL_WHOLE");
    if (whole != nullptr && whole[0] != '\0') {
        std::error_code error;
        const std::string stem = std::filesystem::path(file).stem().string();
        std::filesystem::create_directories(whole, error);
        // With the cut and the picture both as large as the screen, each picture pixel covers
        // exactly one screen pixel, so nothing is blurred.
        ok = guiart::writePng(cutOut(screen, Cut{0, 0, screen.width, screen.height}, screen.width, screen.height),
                              (std::filesystem::path(whole) / (stem + "_screen.png")).string()) &&
             ok;
    }
    return ok;
}

int reletter(const std::string& bareFolder) {
    int failed = 0;
    for (const SlideText& slide : lettering().texts.slides) {
        const std::filesystem::path path = std::filesystem::path(bareFolder) / slide.picture;
        guiart::Canvas bare(1, 1);
        Json::Value root;
        // A picture lacking either file counts as failed and the loop goes on with the next. The
        // object check must come before getMemberNames, which does not accept arrays or plain
        // values.
        if (!readPicture(path.string(), bare) || !game::readJsonFile(path.string() + ".places.json", root) ||
            !root.isObject()) {
            std::fprintf(stderr, "tutorial_shots: no bare %s in %s (run the shots once)\n", slide.picture.c_str(),
                         bareFolder.c_str());
            ++failed;
            continue;
        }
        Places places;
        for (const std::string& name : root.getMemberNames()) {
            const Json::Value& at = root[name];
            // Entries of another shape are dropped; a note pointing at one is then reported by
            // letterSlide as having no such place.
            if (at.isArray() && at.size() == 2 && at[0].isNumeric() && at[1].isNumeric()) {
                places[name] = {at[0].asFloat(), at[1].asFloat()};
            }
        }
        failed += finishSlide(bare, slide.picture, places) ? 0 : 1;
    }
    return failed;
}

}  // namespace tutorialshots

namespace tutorialshots {

guiart::Canvas contactSheet() {
    constexpr int columns = 4;
    // Half a battle picture plus 4 pixels on each side: 408 x 218. The plain pictures, 320 x 200
    // when halved, fit in the same cell.
    constexpr int cellWidth = battleWidth / 2 + 8;
    constexpr int cellHeight = battleHeight / 2 + 8;
    const std::vector<guiart::Canvas>& pictures = written();
    // Rounds up, so 9 pictures take (9 + 3) / 4 = 3 rows. With no pictures one empty row remains,
    // which keeps the sheet from having no height.
    const int rows = std::max(1, (static_cast<int>(pictures.size()) + columns - 1) / columns);
    guiart::Canvas sheet(cellWidth * columns, cellHeight * rows);
    sheet.paintField([](float, float) { return guiart::Color{0.09f, 0.11f, 0.14f, 1.0f}; });
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const guiart::Canvas& full = pictures[i];
        guiart::Canvas half(full.width() / 2, full.height() / 2);
        half.paintField([&full](float x, float y) {
            guiart::Color sum{0.0f, 0.0f, 0.0f, 0.0f};
            for (int d = 0; d < 4; ++d) {
                // The four values of d visit offsets (0, 0), (1, 0), (0, 1) and (1, 1), a 2 x 2
                // block. Since the half size rounds down, the block stays inside pictures with an
                // odd width or height.
                const guiart::Color c = full.at(static_cast<int>(x) * 2 + d % 2, static_cast<int>(y) * 2 + d / 2);
                sum.r += c.r / 4.0f;
                sum.g += c.g / 4.0f;
                sum.b += c.b / 4.0f;
                sum.a += c.a / 4.0f;
            }
            return sum;
        });
        // The sixth picture, i = 5, falls in column 1 of row 1 and is drawn at (412, 222).
        sheet.drawOver(half, static_cast<int>(i % columns) * cellWidth + 4,
                       static_cast<int>(i / columns) * cellHeight + 4);
    }
    return sheet;
}

}  // namespace tutorialshots
