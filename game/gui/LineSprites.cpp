/*
 * Holds the shared line sprites and provides the geometry for drawing lines and arrow heads.
 * Loading and releasing work on one array and one flag; stretchLineSprite and drawArrowHead use
 * neither, and change only the sprite or nodes the caller passes in.
 */
#include "game/gui/LineSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"

namespace game {

namespace {
constexpr float lineTextureSize = 128.0f;

engine::Sprite* lineSprites[3] = {nullptr, nullptr, nullptr};
bool lineSpritesLoaded = false;
}  // namespace

void loadLineTextures() {
    if (lineSpritesLoaded) {
        return;
    }
    // Set before the files are tried, so a missing image is logged once and not tried again until
    // releaseLineTextures clears the flag.
    lineSpritesLoaded = true;
    const char* files[3] = {"line_texture.png", "line_texture_end.png", "line_texture_end_hi_res.png"};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* sprite = engine::Sprite::createFromFile(files[i]);
        if (sprite == nullptr) {
            engine::logMessage("LINE TEXTURE NOT LOADED: %s", files[i]);
            continue;
        }
        // The array keeps its own reference, which releaseLineTextures gives back.
        sprite->retain();
        lineSprites[i] = sprite;
    }
}

void releaseLineTextures() {
    // Taken by reference so that the slot itself is nulled; a second call then finds nothing to
    // release.
    for (engine::Sprite*& sprite : lineSprites) {
        if (sprite != nullptr) {
            sprite->release();
            sprite = nullptr;
        }
    }
    lineSpritesLoaded = false;
}

void stretchLineSprite(const engine::RgbaColor& color, const engine::Point& start, const engine::Point& end,
                       int thickness, engine::Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    const engine::Point delta = end - start;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    sprite->setRotation(0.0f);
    sprite->setScaleX(length / lineTextureSize);
    sprite->setScaleY(static_cast<float>(thickness) / lineTextureSize);
    sprite->setAnchorPoint(engine::Point(0.0f, 0.5f));
    sprite->setPosition(start);
    engine::Point unit;
    // A line of no length keeps the default unit, which avoids dividing by zero.
    if (length > 0.0f) {
        unit = engine::Point(delta.x / length, delta.y / length);
    }
    const double radians = std::atan2(static_cast<double>(unit.y), static_cast<double>(unit.x));
    // The sprite's angle runs opposite to that of atan2. From (0, 0) to (30, 40) the length is 50,
    // the x scale 50 / 128 = 0.39 and the angle 53.13 degrees, so the rotation is 306.87.
    sprite->setRotation(static_cast<float>(360.0 - radians * 180.0 / 3.141592653589793));
    if (color.a > 0) {
        sprite->setColor(engine::RgbColor{color.r, color.g, color.b});
        sprite->setOpacity(color.a);
    }
}

namespace {
// Turns from the x axis towards the y axis for positive angles: (1, 0) turned by a quarter becomes
// (0, 1).
engine::Point rotated(const engine::Point& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

void drawArrowHead(engine::DrawNode* outline, engine::DrawNode* fill, float size, float intensity,
                   const engine::Point& direction, const engine::Point& tip) {
    constexpr float sideAngle = 0.4363323f;  // 25 degrees
    // A size of 200 gives sides of 30; a size of 40 counts as 50 and gives 7.5.
    const float length = std::max(size, 50.0f) * 0.15f;
    const engine::Point back(-direction.x, -direction.y);
    // The direction is not normalised, so its length scales the sides too. With direction (1, 0),
    // the tip at the origin and sides of 30, the other corners are about (-27.2, -12.7) and
    // (-27.2, 12.7).
    const engine::Point triangle[3] = {tip, tip + rotated(back, sideAngle) * length,
                                       tip + rotated(back, -sideAngle) * length};
    if (fill != nullptr) {
        fill->appendPolygon(triangle, 3, engine::RgbaColorF{0.0f, 1.0f, 0.0f, intensity * 0.5f}, 0.0f,
                            engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f});
    }
    // The polygon's own fill is fully transparent here, so this node gets just the border, while
    // the fill node above gets a border of width 0.
    if (outline != nullptr) {
        outline->appendPolygon(triangle, 3, engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f}, intensity * 1.5f,
                               engine::RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f});
    }
}

}  // namespace game
