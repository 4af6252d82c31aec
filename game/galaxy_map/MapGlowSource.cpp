/*
 * Records what the overlay draws, as triangles and icon corners, and compares two such records
 * within small tolerances. setShapes and addIcon fill a record; closeTo first compares the list
 * sizes, then pairs entries by index and stops at the first one that differs. The same icons added
 * in another order can therefore count as a change.
 */
#include "game/galaxy_map/MapGlowSource.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/DrawNodeBuffer.h"
#include "engine/render/Sprite.h"

namespace game {

namespace {

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

bool near(engine::Point a, engine::Point b) {
    return near(a.x, b.x, MapGlowSource::pointTolerance) && near(a.y, b.y, MapGlowSource::pointTolerance);
}

// The limit itself still passes: levels 254 and 252 are near, 254 and 251 are not.
bool near(uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) <= MapGlowSource::levelTolerance; }

bool near(engine::RgbColor a, engine::RgbColor b) { return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b); }

// The offsets tell the antialiasing program where a vertex lies in its shape
// (-1 to 1 across): a segment turned by a degree moves them by about 0.02.
constexpr float offsetTolerance = 0.02f;

bool near(const engine::ShapeVertex& a, const engine::ShapeVertex& b) {
    return near(engine::Point(a.x, a.y), engine::Point(b.x, b.y)) && near(a.color.r, b.color.r) &&
           near(a.color.g, b.color.g) && near(a.color.b, b.color.b) && near(a.color.a, b.color.a) &&
           near(a.u, b.u, offsetTolerance) && near(a.v, b.v, offsetTolerance);
}

}  // namespace

// Replaces the earlier triangles, while addIcon only appends to the icons already held.
void MapGlowSource::setShapes(const engine::ShapeVertex* vertices, uint32_t count) {
    shapes_.assign(vertices, vertices + count);
}

void MapGlowSource::addIcon(engine::Sprite& icon) {
    Icon entry;
    const engine::Size size = icon.getContentSize();
    // Comparing transformed corners catches a move, a turn and a change of scale with one test.
    // They are screen points only while the icon has no parent.
    const engine::AffineTransform toScreen = icon.localToParentTransform();
    const engine::Point corners[4] = {engine::Point(0.0f, 0.0f), engine::Point(size.width, 0.0f),
                                      engine::Point(0.0f, size.height), engine::Point(size.width, size.height)};
    for (int i = 0; i < 4; ++i) {
        entry.corners[i] = engine::pointApplyAffineTransform(corners[i], toScreen);
    }
    entry.colour = icon.getDisplayedColor();
    entry.opacity = icon.getDisplayedOpacity();
    // Kept as a bare address to tell textures apart; it is never dereferenced here and does not
    // keep the texture alive.
    entry.texture = icon.getTexture();
    icons_.push_back(entry);
}

bool MapGlowSource::closeTo(const MapGlowSource& other) const {
    if (shapes_.size() != other.shapes_.size() || icons_.size() != other.icons_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        if (!near(shapes_[i], other.shapes_[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        const Icon& a = icons_[i];
        const Icon& b = other.icons_[i];
        if (a.texture != b.texture || !near(a.colour, b.colour) || !near(a.opacity, b.opacity)) {
            return false;
        }
        for (int k = 0; k < 4; ++k) {
            if (!near(a.corners[k], b.corners[k])) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace game
