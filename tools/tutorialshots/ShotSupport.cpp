#include "ShotSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace tutorialshots {

namespace {

std::vector<guiart::Canvas>& written() {
    static std::vector<guiart::Canvas> pictures;
    return pictures;
}

}  // namespace

Screen screenOf(const std::vector<testing_support::Rgba8>& pixels, int width, int height) {
    Screen screen;
    screen.width = width;
    screen.height = height;
    screen.rgba.reserve(pixels.size() * 4);
    for (const testing_support::Rgba8& p : pixels) {
        screen.rgba.insert(screen.rgba.end(), {p.r, p.g, p.b, 255});
    }
    return screen;
}

bool shoot(const Screen& screen, const std::string& file, const Cut& cut, int width, int height) {
    const std::filesystem::path folder = std::filesystem::path(outputFolder()) / "TUTORIAL";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    guiart::Canvas picture = cutOut(screen, cut, width, height);
    frame(picture);
    bool ok = guiart::writePng(picture, (folder / file).string());
    written().push_back(std::move(picture));
    const char* whole = std::getenv("TESSARY_TUTORIAL_WHOLE");
    if (whole != nullptr && whole[0] != '\0') {
        const std::string stem = std::filesystem::path(file).stem().string();
        std::filesystem::create_directories(whole, error);
        ok = guiart::writePng(cutOut(screen, Cut{0, 0, screen.width, screen.height}, screen.width, screen.height),
                              (std::filesystem::path(whole) / (stem + "_screen.png")).string()) &&
             ok;
    }
    return ok;
}

}  // namespace tutorialshots

namespace tutorialshots {

guiart::Canvas contactSheet() {
    constexpr int columns = 4;
    constexpr int cellWidth = battleWidth / 2 + 8;
    constexpr int cellHeight = battleHeight / 2 + 8;
    const std::vector<guiart::Canvas>& pictures = written();
    const int rows = std::max(1, (static_cast<int>(pictures.size()) + columns - 1) / columns);
    guiart::Canvas sheet(cellWidth * columns, cellHeight * rows);
    sheet.paintField([](float, float) { return guiart::Color{0.09f, 0.11f, 0.14f, 1.0f}; });
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const guiart::Canvas& full = pictures[i];
        guiart::Canvas half(full.width() / 2, full.height() / 2);
        half.paintField([&full](float x, float y) {
            guiart::Color sum{0.0f, 0.0f, 0.0f, 0.0f};
            for (int d = 0; d < 4; ++d) {
                const guiart::Color c = full.at(static_cast<int>(x) * 2 + d % 2, static_cast<int>(y) * 2 + d / 2);
                sum.r += c.r / 4.0f;
                sum.g += c.g / 4.0f;
                sum.b += c.b / 4.0f;
                sum.a += c.a / 4.0f;
            }
            return sum;
        });
        sheet.drawOver(half, static_cast<int>(i % columns) * cellWidth + 4, static_cast<int>(i / columns) * cellHeight + 4);
    }
    return sheet;
}

}  // namespace tutorialshots
