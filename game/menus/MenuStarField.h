#pragma once
// The menu background's field of 150 stars: one additive sprite batch of the
// "stars_sprite_batch" sheet, drawn by the menu's background layer (it is no
// child of anything). Every fifth star is a coloured big star that twinkles
// (+-35 % over pi seconds, neighbours 2 pi / 5 apart in phase) with a
// shallow parallax; the others are small white stars of random size, depth
// and brightness. scroll places the stars for a background offset, each by
// its depth, wrapped round the design size. The stars and their sizes are
// drawn from the game generator when the field is first scrolled.
//
// Ownership: the batch is retained and released with the field. Main thread
// only.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

namespace game {

struct MenuStar {
    engine::Sprite* sprite = nullptr;
    engine::Point basePosition;
    float depth = 0.0f;
    float baseScale = 1.0f;
    bool twinkles = false;
};

class MenuStarField {
public:
    static constexpr int starCount = 150;
    // Every star whose index is a multiple of this twinkles.
    static constexpr int twinkleEvery = 5;

    MenuStarField() = default;
    ~MenuStarField();
    MenuStarField(const MenuStarField&) = delete;
    MenuStarField& operator=(const MenuStarField&) = delete;

    // Creates the stars on the first call (false, logged, when the sheet does
    // not load), then places them for the offset at time `clock`.
    bool scroll(const engine::Point& offset, float clock);

    bool hasStars() const { return !stars_.empty(); }
    // The offset of the last scroll.
    const engine::Point& offset() const { return offset_; }
    engine::SpriteBatchNode* getBatch() const { return batch_; }
    const std::vector<MenuStar>& getStars() const { return stars_; }

private:
    bool createStars();

    engine::SpriteBatchNode* batch_ = nullptr;
    std::vector<MenuStar> stars_;
    engine::Point offset_;
};

}  // namespace game
