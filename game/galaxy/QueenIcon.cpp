/*
 * Turns a queen's hull outline into a small PNG picture. queenIconLayout works out geometry and
 * colours without any drawing; renderQueenIcon draws that layout into a render texture, reads it
 * back, writes it under a name not yet taken and stores the name in the queen only once the write
 * has succeeded. Callers go through renderQueenIconFile, which runs whatever function sits in one
 * process-wide slot. registerQueenIconGraphics fills that slot and has to run first, otherwise the
 * call just returns an empty string.
 */
#include "game/galaxy/QueenIcon.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonTools.h"
#include "game/gui/Triangulation.h"
#include "game/shell/EnemyBalance.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float smallestIcon = 16.0f;
constexpr float largestIcon = 64.0f;
constexpr float iconMargin = 5.0f;
// Positions a strain stores are outline positions plus this margin.
constexpr Point spriteMargin{50.0f, 50.0f};
// Names tried per texture id before giving up.
constexpr int iconNameAttempts = 1000;

// The slot is built on first use, so it exists whichever of the setter and the caller comes first.
QueenIconRenderer& iconRenderer() {
    static QueenIconRenderer renderer;
    return renderer;
}


// How far a span [low, high] moves to lie within [margin, size - margin].
float inwardShift(float low, float high, float margin, float size) {
    // The low edge is tested first, so a span too long for both margins is aligned at the low
    // side. With size 74 and margin 1.5, a low of -2 moves by 3.5 and a high of 75 by -2.5.
    if (low < margin) {
        return margin - low;
    }
    if (high > size - margin) {
        return size - margin - high;
    }
    return 0.0f;
}

bool fileExists(const std::string& path) {
    std::error_code error;
    // A check that fails counts as existing, so a name whose state is unknown is passed over
    // instead of being overwritten.
    return std::filesystem::exists(path, error) || error;
}

}  // namespace

float queenIconSize(float targetWidth) {
    const EnemyBalance& b = enemyBalance();
    const float span = b.QUEEN_SIZE_MAX - b.QUEEN_SIZE_MIN;
    // An empty range would make the division below divide by zero.
    if (span == 0.0f) {
        return largestIcon;
    }
    // A width halfway through the range gives 0.5 x 48 + 16 = 40.
    const float size = (targetWidth - b.QUEEN_SIZE_MIN) / span * (largestIcon - smallestIcon) + smallestIcon;
    // Written as a negation so that a width that is not a number also ends at the smallest icon.
    if (!(size >= smallestIcon)) {
        return smallestIcon;
    }
    return std::min(size, largestIcon);
}

bool queenIconLayout(const GalaxyQueen& queen, QueenIconLayout& layout) {
    const EnemyStrain* strain = queen.queenStrain.get();
    if (strain == nullptr || strain->outline.size() < 3) {
        logMessage("QUEEN HAS NO HULL; NO ICON DRAWN");
        return false;
    }
    const std::vector<Point>& outline = strain->outline;
    const Point extent = polygonMaxCorner(outline);
    layout.size = queenIconSize(static_cast<float>(strain->targetSize));
    // The cast cuts the fraction: a size of 40.5 gives a picture of 50 pixels.
    layout.pixels = static_cast<int>(layout.size + 2.0f * iconMargin);
    logMessage("CREATING QUEEN ICON FOR QUEEN OF WIDTH X: %f  Y: %f", static_cast<double>(strain->targetSize),
               static_cast<double>(extent.y));

    const int count = static_cast<int>(outline.size());
    const Point centre = polygonCentroid(outline.data(), count);
    // Extents are cut to whole units before the longer one is chosen, so 120.7 by 80 counts as
    // 120, and a hull smaller than one unit both ways counts as 0 and is refused below.
    const float longest = std::max(std::trunc(std::max(extent.x, 0.0f)), std::trunc(std::max(extent.y, 0.0f)));
    // Rejects zero, not a number and infinity alike, since the scale divides by this value.
    if (!(longest > 0.0f) || !std::isfinite(longest)) {
        logMessage("QUEEN HULL HAS NO EXTENT; NO ICON DRAWN");
        return false;
    }
    layout.scale = layout.size / longest;
    layout.outline = scalePolygon(outline.data(), count, layout.scale, centre);
    shiftPolygonToOrigin(layout.outline);
    // Taken again because scaling and shifting have moved the hull since the first centroid.
    const Point scaledCentre = polygonCentroid(layout.outline.data(), count);
    // The picture's middle before truncation: for a size of 64 it is 32 + 5 = 37, half of 74.
    const float middle = layout.size * 0.5f + iconMargin;
    Point offset{middle - scaledCentre.x, middle - scaledCentre.y};
    // A hull whose centroid lies far from the middle of its extent would
    // reach past the picture's edge and lose its border there: it moves in
    // just far enough (the hull spans at most S of the S + 10 pixels).
    const Point low = polygonMinCorner(layout.outline.data(), count) + offset;
    const Point high = polygonMaxCorner(layout.outline) + offset;
    offset = offset + Point(inwardShift(low.x, high.x, layout.borderRadius, static_cast<float>(layout.pixels)),
                            inwardShift(low.y, high.y, layout.borderRadius, static_cast<float>(layout.pixels)));
    translatePoints(layout.outline, offset.x, offset.y);

    layout.doorDots.clear();
    for (const EnemyStrain* child : strain->childStrains) {
        if (child != nullptr) {
            // Doors take the hull's scale and final offset so that they stay on it. A spawn point
            // of (110, 80) at scale 0.5 becomes (30, 15) before the offset. This relies on the
            // stored outline starting at the origin.
            layout.doorDots.push_back((child->spawnPoint - spriteMargin) * layout.scale + offset);
        }
    }
    layout.dotRadius = strain->strainScore < 30.0f ? 2.0f : 3.0f;
    layout.fill = floatColor(strain->color);
    layout.border = queen.queenType == 7 || queen.queenType == 8 ? floatColor(engine::RgbColor{240, 186, 10}) : layout.fill;
    return true;
}

std::string newQueenIconName(const std::string& folder, int textureId) {
    const std::string base = "QUEEN_ICON_" + std::to_string(textureId);
    for (int attempt = 1; attempt <= iconNameAttempts; ++attempt) {
        const std::string name = attempt == 1 ? base : base + "_" + std::to_string(attempt);
        if (!fileExists(folder + "/" + name + ".png")) {
            return name;
        }
    }
    logMessage("NO FREE QUEEN ICON NAME FOR TEXTURE %d", textureId);
    return {};
}

std::string renderQueenIcon(GalaxyQueen& queen) {
    QueenIconLayout layout;
    // Nothing on disk is touched until the layout is known to be drawable.
    if (!queenIconLayout(queen, layout)) {
        return {};
    }
    const std::string folder = queenIconFolder();
    if (folder.empty()) {
        logMessage("NO PLAYER PROFILE TO KEEP THE QUEEN ICON; NONE WRITTEN");
        return {};
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        logMessage("QUEEN ICON FOLDER %s CANNOT BE MADE: %s", folder.c_str(), error.message().c_str());
        return {};
    }

    engine::RenderTexture* canvas = engine::RenderTexture::createWithSize(layout.pixels, layout.pixels);
    engine::DrawNode* lines = engine::DrawNode::create();
    if (canvas == nullptr || lines == nullptr) {
        logMessage("QUEEN ICON CANVAS OF %d PIXELS CANNOT BE MADE; NO ICON", layout.pixels);
        return {};
    }
    // Border and dots are only collected in the node here. They are drawn by the visit after the
    // triangles, so the fill cannot cover them.
    lines->installAntialiasProgram();
    lines->appendPolyline(layout.outline.data(), static_cast<uint32_t>(layout.outline.size()), layout.borderRadius,
                          layout.border, true);
    for (const Point& dot : layout.doorDots) {
        lines->appendDot(dot, layout.dotRadius, layout.dot);
    }
    // The hull may be concave, so it is filled triangle by triangle.
    const std::vector<Triangle> triangles = triangulatePolygon(layout.outline);
    canvas->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    for (const Triangle& triangle : triangles) {
        engine::drawFilledPolygon(triangle.data(), 3, layout.fill);
    }
    lines->visit();
    canvas->endCapture();

    // The strain is not null here, because the layout would have failed without one.
    const std::string name = newQueenIconName(folder, queen.queenStrain->textureId);
    if (name.empty()) {
        return {};
    }
    const std::string path = folder + "/" + name + ".png";
    engine::Image* image = canvas->readBackImage(true);
    if (image == nullptr) {
        logMessage("QUEEN ICON COULD NOT BE READ BACK; NONE WRITTEN");
        return {};
    }
    const bool written = image->writeToFile(path);
    // Released before the result is looked at, so the failure path does not leak the image.
    image->release();
    if (!written) {
        logMessage("QUEEN ICON COULD NOT BE WRITTEN: %s", path.c_str());
        return {};
    }
    // Kept with its extension but without the folder, the form in which the icon clean-up compares
    // it with directory entries.
    queen.spriteName = name + ".png";
    return path;
}

void setQueenIconRenderer(QueenIconRenderer renderer) {
    iconRenderer() = std::move(renderer);
}

std::string renderQueenIconFile(GalaxyQueen& queen) {
    const QueenIconRenderer& render = iconRenderer();
    // An empty slot must be tested, since calling an empty std::function throws.
    return render ? render(queen) : std::string();
}

void registerQueenIconGraphics() {
    setQueenIconRenderer(renderQueenIcon);
    setGalaxySpriteLoader([](const std::string& path) { return engine::Sprite::createFromFile(path); });
}

}  // namespace game
