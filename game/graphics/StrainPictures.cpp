/*
 * Stores strain hull textures between sheet builds in two maps. startBuild moves the kept pictures
 * to `waiting_`, take moves a used one back to `kept_`, keep adds a newly drawn one, and
 * finishBuild drops what is still waiting. Each entry owns one reference to its texture, which
 * `let` gives back.
 */
#include "game/graphics/StrainPictures.h"

#include <cstring>
#include <type_traits>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace game {

bool strainPicturesKept = true;

namespace {

template <typename T>
void append(std::string& key, const T& value) {
    // Values go in field by field as raw bytes, so no struct padding enters the key. Zero and
    // minus zero differ here, which costs a redraw but cannot return a wrong picture.
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

void appendPoints(std::string& key, const std::vector<engine::Point>& points) {
    // The count keeps neighbouring lists apart: two doors and one turret would otherwise give the
    // same bytes as one door and two turrets.
    append(key, points.size());
    for (const engine::Point& point : points) {
        append(key, point.x);
        append(key, point.y);
    }
}

}  // namespace

StrainPictures& StrainPictures::instance() {
    static StrainPictures pictures;
    return pictures;
}

StrainPictures::~StrainPictures() { clear(); }

std::string StrainPictures::keyOf(const ShapeTextureRequest& request, const StrainHull& hull) {
    std::string key;
    append(key, request.unitType);
    append(key, request.color.r);
    append(key, request.color.g);
    append(key, request.color.b);
    appendPoints(key, request.outline);
    append(key, hull.unitType);
    append(key, hull.hasReactor);
    append(key, hull.layout.reactor.x);
    append(key, hull.layout.reactor.y);
    append(key, hull.layout.childClasses.size());
    for (const int32_t childClass : hull.layout.childClasses) {
        append(key, childClass);
    }
    appendPoints(key, hull.layout.childDoors);
    appendPoints(key, hull.layout.turrets);
    return key;
}

void StrainPictures::let(std::map<std::string, Kept>& pictures) {
    for (auto& [key, picture] : pictures) {
        engine::releaseReference(picture.texture);
    }
    pictures.clear();
}

void StrainPictures::startBuild() {
    // Clears leftovers of an unfinished build first, so the swap leaves `kept_` empty.
    let(waiting_);
    waiting_.swap(kept_);
}

void StrainPictures::finishBuild() { let(waiting_); }

std::optional<ShapeTexture> StrainPictures::take(const std::string& key, engine::Point centre) {
    auto found = kept_.find(key);
    if (found == kept_.end()) {
        found = waiting_.find(key);
        if (found == waiting_.end()) {
            return std::nullopt;
        }
        // Moves the map node itself, so the texture's reference count is unchanged.
        found = kept_.insert(waiting_.extract(found)).position;
    }
    ShapeTexture texture = hullSprite(found->second.texture, centre);
    if (texture.sprite == nullptr) {
        return std::nullopt;
    }
    texture.queenLines = found->second.queenLines;
    return texture;
}

void StrainPictures::keep(const std::string& key, const ShapeTexture& texture) {
    if (texture.sprite == nullptr || texture.sprite->getTexture() == nullptr) {
        return;
    }
    Kept& picture = kept_[key];
    // Releasing first is fine even for the same texture, since the sprite still holds it.
    engine::releaseReference(picture.texture);
    picture.texture = texture.sprite->getTexture();
    picture.texture->retain();
    picture.queenLines = texture.queenLines;
}

void StrainPictures::clear() {
    let(kept_);
    let(waiting_);
}

}  // namespace game
