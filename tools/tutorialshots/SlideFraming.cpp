/*
 * Cuts a rectangle out of a screen, resamples it by averaging areas and draws the rim over a
 * picture. Cuts are clamped to the screen before use, and rowsFilled decides from the clamped
 * shape whether cutOutOverBand fills the picture or leaves a band below. Code that maps screen
 * places into the picture has to go through the same clamping and row count, or its points will
 * not match the pixels.
 */
#include "SlideFraming.h"

#include <algorithm>
#include <cstdlib>

namespace tutorialshots {

namespace {

const guiart::Color cyan{19.0f / 255.0f, 217.0f / 255.0f, 246.0f / 255.0f, 1.0f};
const guiart::Color panelBlue{0.0f, 68.0f / 255.0f, 117.0f / 255.0f, 1.0f};

}  // namespace

Cut clampedCut(const Screen& screen, const Cut& cut) {
    Cut within;
    // The corner is clamped first because the size limits depend on it: on a screen 1280 wide, x
    // 1200 with width 200 is cut to width 80. A negative x moves to 0 without shortening the
    // width. The screen must be at least one pixel each way, as std::clamp needs its bounds in
    // order.
    within.x = std::clamp(cut.x, 0, screen.width - 1);
    within.y = std::clamp(cut.y, 0, screen.height - 1);
    within.width = std::clamp(cut.width, 1, screen.width - within.x);
    within.height = std::clamp(cut.height, 1, screen.height - within.y);
    return within;
}

guiart::Canvas cutOut(const Screen& screen, const Cut& cut, int width, int height) {
    guiart::Canvas picture(width, height);
    const Cut within = clampedCut(screen, cut);
    const int x0 = within.x;
    const int y0 = within.y;
    const int cutWidth = within.width;
    const int cutHeight = within.height;
    // A cut 1000 wide in a picture 640 wide gives a step of 1.5625: picture pixel 0 takes all of
    // screen column 0 and 0.5625 of column 1.
    const double stepX = static_cast<double>(cutWidth) / width;
    const double stepY = static_cast<double>(cutHeight) / height;
    // Screen pixel (x, y) from the top; the screen's rows are bottom up.
    auto channel = [&](int x, int y, int c) {
        const std::size_t row = static_cast<std::size_t>(screen.height - 1 - y);
        return static_cast<double>(screen.rgba[(row * screen.width + static_cast<std::size_t>(x)) * 4 + c]);
    };
    picture.paintField([&](float fx, float fy) {
        // Box filter over the screen area of this picture pixel, with partial
        // weights at its edges.
        const double left = x0 + static_cast<int>(fx) * stepX;
        const double top = y0 + static_cast<int>(fy) * stepY;
        const double right = left + stepX;
        const double bottom = top + stepY;
        double sum[3] = {0.0, 0.0, 0.0};
        double weight = 0.0;
        // Adding 0.999 rounds the end up so that a partly covered last row is visited, while a
        // sliver from rounding error is not. Stopping at the screen's edge does not darken the
        // result, because the sum is divided by the weight really gathered.
        for (int y = static_cast<int>(top); y < static_cast<int>(bottom + 0.999) && y < screen.height; ++y) {
            const double wy = std::min<double>(bottom, y + 1) - std::max<double>(top, y);
            for (int x = static_cast<int>(left); x < static_cast<int>(right + 0.999) && x < screen.width; ++x) {
                const double wx = std::min<double>(right, x + 1) - std::max<double>(left, x);
                const double w = wx * wy;
                if (w <= 0.0) {
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    sum[c] += channel(x, y, c) * w;
                }
                weight += w;
            }
        }
        if (weight <= 0.0) {
            return guiart::Color{0.0f, 0.0f, 0.0f, 1.0f};
        }
        return guiart::Color{static_cast<float>(sum[0] / weight / 255.0), static_cast<float>(sum[1] / weight / 255.0),
                             static_cast<float>(sum[2] / weight / 255.0), 1.0f};
    });
    return picture;
}

int rowsFilled(const Cut& cut, int width, int height) {
    if (cut.width <= 0 || cut.height <= 0) {
        return height;
    }
    // Multiplied in 64 bits, then rounded down: 1920 x 1080 in 640 x 400 fills 360 rows and leaves
    // 40 for the band. A cut taller than the picture's shape fills all rows and is squeezed to
    // fit.
    const long long kept = static_cast<long long>(cut.height) * width / cut.width;
    return kept < height ? static_cast<int>(kept) : height;
}

guiart::Canvas cutOutOverBand(const Screen& screen, const Cut& cut, int width, int height) {
    const int rows = rowsFilled(clampedCut(screen, cut), width, height);
    if (rows >= height) {
        return cutOut(screen, cut, width, height);
    }
    guiart::Canvas picture(width, height);
    picture.paintField([rows](float, float y) {
        // Cyan reaches one row past the cut. The rows above are covered by the cut drawn next, so
        // a single line stays visible.
        return y < static_cast<float>(rows) + 1.0f ? cyan : guiart::Color{0.0f, 0.14f, 0.24f, 1.0f};
    });
    picture.drawOver(cutOut(screen, cut, width, rows), 0, 0);
    return picture;
}

void frame(guiart::Canvas& picture) {
    const float w = static_cast<float>(picture.width());
    const float h = static_cast<float>(picture.height());
    const float c = 22.0f;
    const guiart::Distance outline = guiart::polygon(
        {{c, 2.0f}, {w - c, 2.0f}, {w - 2.0f, c}, {w - 2.0f, h - c}, {w - c, h - 2.0f}, {c, h - 2.0f}, {2.0f, h - c},
         {2.0f, c}});
    // Outside the cut corners the panel's own blue shows, as in its windows.
    picture.paint(guiart::subtract([](float, float) { return -1.0f; }, outline), panelBlue);
    // The wide blue outline goes first; painted later it would dull the thin cyan rim.
    picture.paint(guiart::outlineOf(outline, 4.0f), panelBlue, 0.8f);
    picture.paint(guiart::outlineOf(outline, 1.5f), cyan);
    // Short strokes across two opposite corners, top left and bottom right; the first runs from
    // (2, 30) to (30, 2).
    picture.paint(guiart::capsule(2.0f, c + 8.0f, c + 8.0f, 2.0f, 2.5f), cyan, 0.9f);
    picture.paint(guiart::capsule(w - c - 8.0f, h - 2.0f, w - 2.0f, h - c - 8.0f, 2.5f), cyan, 0.9f);
}

std::string outputFolder() {
    const char* folder = std::getenv("TESSARY_TUTORIAL_OUT");
    return folder != nullptr && folder[0] != '\0' ? folder : ".";
}

}  // namespace tutorialshots
