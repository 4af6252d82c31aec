/*
 * Draws design icons made by renderDesignIcon in a small GL window and checks the pixels read
 * back. The fixture first installs a player profile with a known rim colour and writes a magenta
 * part icon into that player's folder. Each test then describes a design, renders it through
 * picture and compares chosen pixels with the expected colours. Hull coordinates and picture
 * pixels are tied together by one scale, used forwards to find a feature's pixel and backwards to
 * ask whether a pixel lies in the hull.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "DirectorGlFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/DesignIcon.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

using engine::Point;
using game::DesignIconInput;
using game::DesignIconPart;
using gui_test::DirectorGlTest;
using gui_test::Rgba8;

namespace {

// A concave hull 800 x 480 (a ship of 12 x 7 squares) with a notch cut into
// its stern.
constexpr float hullWidth = 800.0f;
constexpr float hullHeight = 480.0f;
// The last point, (160, 240), is the tip of the notch in the edge at x = 0, and the straight bow
// edge runs from (800, 160) to (800, 320). The first point is not repeated. The silhouette test
// passes the count 7 by hand, so it must change along with this list.
std::vector<Point> hull() {
    return {{0, 80}, {240, 0}, {800, 160}, {800, 320}, {240, 480}, {0, 400}, {160, 240}};
}

class DesignIconTest : public DirectorGlTest {
protected:
    void SetUp() override {
        // The size is set ahead of the base SetUp so that it is in place when that runs. 200
        // pixels leave room for the largest icon drawn here, 166.
        width = 200;
        height = 200;
        DirectorGlTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be tested for
        // here before the rest goes on.
        if (IsSkipped()) {
            return;
        }
        game::ColorScheme scheme;
        scheme.colors[0] = rim;
        profile_ = std::make_unique<game::PlayerProfile>("Ada", scheme);
        // GameState gets a plain pointer while the fixture keeps ownership, which is why TearDown
        // clears it before destroying the profile.
        game::GameState::instance().profile = profile_.get();
        game::GameState::instance().searchPath.clear();
        // Part 7's small icon: solid magenta.
        std::vector<uint8_t> magenta(64 * 64 * 4);
        // Four bytes make a pixel. Magenta is far from both the blue fill and the orange rim, so
        // an icon's pixels cannot be taken for either.
        for (std::size_t i = 0; i < magenta.size(); i += 4) {
            magenta[i] = 255;
            magenta[i + 1] = 0;
            magenta[i + 2] = 255;
            magenta[i + 3] = 255;
        }
        auto* image = new engine::Image();
        ASSERT_TRUE(image->initWithRawData(magenta.data(), 64, 64));
        // The folder carries the profile's name and the file name the part number 7, which the
        // designs below give to their parts.
        ASSERT_TRUE(image->writeToFile(folder_.file("PLAYERS/Ada/PART_ICONS/SHIP_PART_7_small.png")));
        image->release();
    }
    void TearDown() override {
        game::GameState::instance().profile = nullptr;
        profile_.reset();
        DirectorGlTest::TearDown();
    }

    // The icon drawn at the window's origin.
    std::vector<Rgba8> picture(const DesignIconInput& design, int size, bool parts, bool silhouette) {
        engine::Sprite* icon = game::renderDesignIcon(design, size, parts, silhouette);
        EXPECT_NE(icon, nullptr);
        if (icon == nullptr) {
            return {};
        }
        // With the anchor and position both at the corner, pixel (x, y) of the window is pixel (x,
        // y) of the picture.
        icon->setAnchorPoint(Point(0.0f, 0.0f));
        icon->setPosition(Point(0.0f, 0.0f));
        std::vector<Rgba8> pixels = draw(icon);
        // The sprite is released only after it has been drawn; the pixels returned are a separate
        // copy.
        icon->release();
        return pixels;
    }

    // Where a hull point lands in a picture of `size`.
    static float scaleOf(int size) { return static_cast<float>(size) / hullWidth * 0.9f; }
    // The hull's centre goes to the picture's centre and its longer side, the width, sets the
    // scale. At size 166 the scale is 0.18675, so (440, 380) lands at about (90.5, 109.1).
    static Point toPicture(Point p, int size) {
        const float k = scaleOf(size);
        const float middle = static_cast<float>(size) / 2.0f;
        return Point(middle + k * (p.x - hullWidth / 2.0f), middle + k * (p.y - hullHeight / 2.0f));
    }

    const engine::RgbColor rim{255, 160, 0};
    std::unique_ptr<game::PlayerProfile> profile_;
};

// Each channel may be off by up to 12, so a green of 160 accepts 148 to 172. Alpha is not
// compared.
bool near(const Rgba8& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12;
}

}  // namespace

TEST_F(DesignIconTest, ASilhouetteIsWhiteInsideTheHullOnly) {
    DesignIconInput design;
    design.outline = hull();
    design.color = engine::RgbColor{30, 90, 200};
    design.valid = false;  // a silhouette ignores validity: no cross, full fill
    // The part has an icon and a power line that would show as colour if they were drawn. The
    // line's end at (80, 240) lies in the notch, outside the hull, where the alpha must be 0.
    design.parts.push_back({Point(400, 240), game::PART_SIZE_TWO_BY_TWO, 7, {Point(80, 240), Point(400, 240)}});
    constexpr int size = 70;
    const std::vector<Rgba8> pixels = picture(design, size, true, true);
    ASSERT_FALSE(pixels.empty());
    savePng(pixels, "design_icon_silhouette.png");

    const float k = scaleOf(size);
    const std::vector<Point> outline = hull();
    int inside = 0;
    int outside = 0;
    // The scan runs 10 pixels past the picture's top and right, so drawing that spills over its
    // frame is caught as well.
    for (int y = 0; y < size + 10; ++y) {
        for (int x = 0; x < size + 10; ++x) {
            // Back into the hull's space; the rim (two pixels either side of
            // the edge) and its soft edge are left out.
            const Point hullPoint(hullWidth / 2.0f + (static_cast<float>(x) + 0.5f - size / 2.0f) / k,
                                  hullHeight / 2.0f + (static_cast<float>(y) + 0.5f - size / 2.0f) / k);
            Point nearest;
            // Multiplying by k turns the distance from hull units into picture pixels, so the 3.5
            // limit below is in pixels at whatever size is drawn.
            const float edge = game::nearestPointOnPolyline(outline.data(), 7, false, hullPoint, nearest) * k;
            if (edge < 3.5f) {
                continue;
            }
            const Rgba8 p = at(pixels, x, y);
            if (game::isPointInPolygon(outline.data(), 7, hullPoint.x, hullPoint.y)) {
                ++inside;
                EXPECT_TRUE(p.r > 245 && p.g > 245 && p.b > 245 && p.a > 245) << x << ", " << y;
            } else {
                ++outside;
                EXPECT_EQ(p.a, 0) << x << ", " << y;
            }
        }
    }
    // These counts prove that the loop really tested pixels. At this scale the hull covers about
    // 1550 of the 6400 pixels scanned, before those near the edge are dropped.
    EXPECT_GT(inside, 800);
    EXPECT_GT(outside, 1000);
    // The longer side spans 90 % of the picture, the rim a little more.
    int left = size;
    // If nothing is lit, left stays 70 and right stays -1, which gives a width of -70 and fails
    // the lower bound.
    int right = -1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (at(pixels, x, y).a > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GE(right - left + 1, static_cast<int>(0.9f * size));
    EXPECT_LE(right - left + 1, static_cast<int>(0.9f * size) + 5);
}

TEST_F(DesignIconTest, AValidDesignShowsFillRimLinesAndIconsAndAnInvalidOneOnlyItsThickRimAndTheCross) {
    DesignIconInput design;
    design.outline = hull();
    design.color = engine::RgbColor{30, 90, 200};
    // A 2 x 2 part with a power line, and a single-square part drawn larger.
    design.parts.push_back({Point(600, 240), game::PART_SIZE_TWO_BY_TWO, 7, {Point(240, 120), Point(240, 360)}});
    // This part has no power line points, so its icon is all it adds to the picture.
    design.parts.push_back({Point(280, 240), game::PART_SIZE_ONE_SQUARE, 7, {}});
    constexpr int size = 166;
    const std::vector<Rgba8> valid = picture(design, size, true, false);
    ASSERT_FALSE(valid.empty());
    savePng(valid, "design_icon_valid.png");

    // This point is inside the hull but clear of both parts and the power line, so only the fill
    // can colour it.
    const Point hullFill = toPicture(Point(440, 380), size);
    EXPECT_TRUE(near(at(valid, static_cast<int>(hullFill.x), static_cast<int>(hullFill.y)), 30, 90, 200));
    // The line runs from y = 120 to 360, but the small part's enlarged icon covers y 160 to 320 on
    // it. At y = 130 the line is still in the open.
    const Point powerLine = toPicture(Point(240, 130), size);
    EXPECT_TRUE(near(at(valid, static_cast<int>(powerLine.x), static_cast<int>(powerLine.y)), 255, 160, 0));
    const Point rimPoint = toPicture(Point(800, 240), size);
    // The bow edge falls at about x = 157.7, so the search covers pixels 154 to 160 and does not
    // depend on how the edge is rounded.
    const auto onRim = [&](const std::vector<Rgba8>& pixels) {
        for (int dx = -3; dx <= 3; ++dx) {
            if (near(at(pixels, static_cast<int>(rimPoint.x) + dx, static_cast<int>(rimPoint.y)), 255, 160, 0)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(onRim(valid));
    // Icons sit on their parts; the single square's is 2.5 times its footprint.
    const float k = scaleOf(size);
    const Point big = toPicture(Point(600, 240), size);
    const Point small = toPicture(Point(280, 240), size);
    EXPECT_TRUE(near(at(valid, static_cast<int>(big.x), static_cast<int>(big.y)), 255, 0, 255));
    EXPECT_TRUE(near(at(valid, static_cast<int>(small.x), static_cast<int>(small.y)), 255, 0, 255));
    int smallHeight = 0;
    // Counts the magenta pixels in the column through the small part. The expected height is 64 x
    // 0.18675 x 2.5, or about 29.9 pixels, so counts from 27 to 32 pass.
    for (int y = 0; y < size; ++y) {
        smallHeight += near(at(valid, static_cast<int>(small.x), y), 255, 0, 255) ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<float>(smallHeight), 64.0f * k * 2.5f, 3.0f);

    // Only the flag changes, so differences from the first picture come from validity alone.
    design.valid = false;
    const std::vector<Rgba8> invalid = picture(design, size, true, false);
    savePng(invalid, "design_icon_invalid.png");
    EXPECT_EQ(at(invalid, static_cast<int>(hullFill.x), static_cast<int>(hullFill.y)).a, 0) << "no fill";
    EXPECT_EQ(at(invalid, static_cast<int>(powerLine.x), static_cast<int>(powerLine.y)).a, 0) << "no power lines";
    // The arms of the cross meet in the middle of the picture. The limits on green and blue rule
    // out the orange rim, the magenta icons and the blue fill.
    const Rgba8 cross = at(invalid, size / 2, size / 2);
    EXPECT_GT(cross.r, 120);
    EXPECT_LT(cross.g, 40);
    EXPECT_LT(cross.b, 40);
    // The rim, across the straight bow edge: twice as thick.
    const auto rimWidth = [&](const std::vector<Rgba8>& pixels) {
        int lit = 0;
        const int y = static_cast<int>(rimPoint.y);
        // Starts 12 pixels inside the bow edge and runs to the picture's end, which takes in a rim
        // lying on both sides of the edge.
        for (int x = static_cast<int>(rimPoint.x) - 12; x < size; ++x) {
            lit += near(at(pixels, x, y), 255, 160, 0) ? 1 : 0;
        }
        return lit;
    };
    // Blended edge pixels can fall outside the tolerance of near, so the counts need not double;
    // one more pixel is enough to pass.
    EXPECT_GE(rimWidth(invalid), rimWidth(valid) + 1);
}
