/*
 * Turns the inputs of a frame's drawing into a text key and stores or finds the three finished
 * textures under it. The textures live in the texture cache under the key with ":body", ":outline"
 * and ":glow" added, while the two middles live in a map here, since a texture has no room for
 * them. A caller builds the key once, asks keptFramePicture, and on a miss draws the frame and
 * passes the result to keepFramePicture with the same key.
 */
#include "game/gui/FramePictures.h"

#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/gui/GuiWindow.h"

namespace game {

// The functions below do not read this switch, so it works only where a caller tests it.
bool framePicturesKept = true;

namespace {

// The middles of the kept pictures, by frame key. A key whose textures went
// with an earlier director is found again only once they are kept anew.
std::unordered_map<std::string, std::pair<engine::Rect, engine::Rect>>& keptMiddles() {
    static std::unordered_map<std::string, std::pair<engine::Rect, engine::Rect>> middles;
    return middles;
}

// Appends the value's bytes as hex digits.
template <typename T>
void append(std::string& key, const T& value) {
    // The bytes are taken in memory order and each gives two digits, so a type always has the same
    // width and needs no separator. On a little-endian machine 1.0f becomes "0000803f".
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    static const char digits[] = "0123456789abcdef";
    for (const unsigned char byte : bytes) {
        key.push_back(digits[byte >> 4]);
        key.push_back(digits[byte & 15]);
    }
}

void append(std::string& key, const engine::Point& p) {
    append(key, p.x);
    append(key, p.y);
}

void append(std::string& key, const engine::RgbColor& colour) {
    append(key, colour.r);
    append(key, colour.g);
    append(key, colour.b);
}

}  // namespace

std::string framePictureKey(const std::vector<engine::Point>& points, const engine::RgbColor& outline,
                            const engine::RgbColor& fill, const NextWindowStyle& style) {
    std::string key = "guiwindow_frame:";
    // Sixteen characters hold a point's two four-byte coordinates in hex. This is only an
    // estimate; a key with much decor grows past it.
    key.reserve(key.size() + 16 * points.size() + 64);
    append(key, points.size());
    for (const engine::Point& p : points) {
        append(key, p);
    }
    append(key, outline);
    append(key, fill);
    // The colon is no hex digit, so each tag marks where the list before it ends, and the decor
    // lists need no counts.
    key += ":lines";
    append(key, style.lineWidth);
    for (const WindowDecorLine& line : style.decorLines) {
        append(key, line.start);
        append(key, line.end);
        append(key, line.kind);
    }
    key += ":dots";
    append(key, style.decorPointRadius);
    for (const engine::Point& p : style.decorPoints) {
        append(key, p);
    }
    key += ":crosses";
    for (std::size_t i = 0; i < style.crossPositions.size(); ++i) {
        append(key, style.crossPositions[i]);
        // A cross without a kind is written as -1, which keeps it apart from one of kind 0. Kinds
        // beyond the last position are left out.
        append(key, i < style.crossKinds.size() ? style.crossKinds[i] : int32_t{-1});
    }
    return key;
}

std::optional<FramePicture> keptFramePicture(const std::string& key) {
    const engine::TextureCache* cache = engine::TextureCache::instance();
    FramePicture picture;
    picture.body = cache->keptTexture(key + ":body");
    picture.outline = cache->keptTexture(key + ":outline");
    picture.glow = cache->keptTexture(key + ":glow");
    const auto middles = keptMiddles().find(key);
    // All or nothing: the map can outlive the textures and one texture can be missing, and a frame
    // put together from part of a set would be incomplete.
    if (picture.body == nullptr || picture.outline == nullptr || picture.glow == nullptr ||
        middles == keptMiddles().end()) {
        return std::nullopt;
    }
    picture.outlineMiddle = middles->second.first;
    picture.glowMiddle = middles->second.second;
    return picture;
}

void keepFramePicture(const std::string& key, const FramePicture& picture) {
    engine::TextureCache* cache = engine::TextureCache::instance();
    if (picture.body == nullptr || picture.outline == nullptr || picture.glow == nullptr ||
        cache->keptBytes() >= keptFramePictureBytes) {
        return;
    }
    cache->keepTexture(picture.body, key + ":body");
    cache->keepTexture(picture.outline, key + ":outline");
    cache->keepTexture(picture.glow, key + ":glow");
    keptMiddles()[key] = {picture.outlineMiddle, picture.glowMiddle};
}

}  // namespace game
