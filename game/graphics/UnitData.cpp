/*
 * Builds the records that keep an outline together with what is computed from it, and balances the
 * references they hold on their sprites. A new record is numbered, filled and then handed to the
 * texture bank, which owns it from there on.
 */
#include "game/graphics/UnitData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/graphics/TextureBank.h"
#include "game/gui/PolygonCentroid.h"

namespace game {

namespace {
int32_t unitDataSerial = 0;
}  // namespace

engine::Size outlineExtent(const std::vector<engine::Point>& outline) {
    float width = 0.0f;
    float height = 0.0f;
    for (const engine::Point& p : outline) {
        // Comparing with the truncated value does no harm: after 10.7 gave 10, a 10.2 passes the
        // test and gives 10 again.
        if (p.x > width) {
            width = std::trunc(p.x);
        }
        if (p.y > height) {
            height = std::trunc(p.y);
        }
    }
    return {width, height};
}

UnitData::UnitData(int32_t serial) : id(serial) {}

UnitData::~UnitData() {
    engine::logMessage("UNIT_DATA_DESTRCUTOR: %d", id);
    setSprite(nullptr);
    setSecondSprite(nullptr);
}

UnitData* UnitData::createFromOutline(const std::vector<engine::Point>& outline) {
    // Held by a unique_ptr until the bank adopts it, so an exception while filling frees the
    // record.
    std::unique_ptr<UnitData> record(new UnitData(++unitDataSerial));
    TextureBank& bank = TextureBank::instance();
    ++bank.unitDataCounter;
    record->centroid = polygonCentroid(outline.data(), static_cast<int>(outline.size()));
    record->extent = outlineExtent(outline);
    record->outline = outline;
    record->triangles = triangulatePolygon(outline);
    engine::logMessage("TRIANGLE_VEC_CREATED_FOR_UNIT_DATA_CONTAINED: %d", static_cast<int>(record->triangles.size()));
    return bank.adopt(std::move(record));
}

void UnitData::setSprite(engine::Sprite* sprite) {
    // Retained before the old one is released, so setting the same sprite again cannot drop its
    // last reference.
    if (sprite != nullptr) {
        sprite->retain();
    }
    engine::releaseReference(sprite_);
    sprite_ = sprite;
}

void UnitData::setSecondSprite(engine::Sprite* sprite) {
    if (sprite != nullptr) {
        sprite->retain();
    }
    engine::releaseReference(secondSprite_);
    secondSprite_ = sprite;
}

}  // namespace game
