#pragma once
// The fixture battle with the game's own pictures: the real run-time sprite
// sheet build over the player's designs (with simple part pictures written
// into the player's folder: turrets of base, head and barrel, plates, engine,
// reactor, and whatever a test adds through writePartPicture/givePictures),
// the generated queens' strains in the enemy sheet, the ship modules
// registered, and at tear-down the texture bank emptied again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FixtureBattleGl.h"

namespace battle_gl_test {

class SheetBattleGlTest : public FixtureBattleGlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a part picture of `side` pixels into the player's PART_SPRITES
    // folder: pixels where `inside` (offsets from the centre) holds are
    // `grey`, the rest clear. Returns its sprite name.
    std::string writePartPicture(const std::string& file, int side,
                                 const std::function<bool(float dx, float dy)>& inside, uint8_t grey) const;
    // Gives catalogue entry `part` its sprite names (layers 0 up) and the
    // barrel's attach point.
    void givePictures(int32_t part, const std::vector<std::string>& names, engine::Point barrel = engine::Point());

    static int brightness(gui_test::Rgba8 c) { return c.r + c.g + c.b; }
};

}  // namespace battle_gl_test
