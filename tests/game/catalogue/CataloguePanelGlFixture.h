#pragma once
// The frame of the research and rank panel tests: the GUI display frame at
// the game's 1920 x 1080, a temporary game folder with a player "Ada" in use
// (GameState), the shipped balance files loaded, the game's sounds on a
// loopback audio manager whose plays are recorded, and a fake menu clock that
// advance() moves with the scheduler. A test panel is driven every frame
// through onFrame, as its window would drive it. Icons of new parts are
// painted by a small stand-in renderer, so reveals have a picture to show.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/base/Geometry.h"
#include "game/catalogue/PartBalance.h"
#include "game/shell/AudioManager.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"
#include "support/TempDir.h"

namespace engine {
class LabelBMFont;
class Node;
}  // namespace engine

namespace game {
class GuiWidget;
}

namespace catalogue_test {

class CataloguePanelGlTest : public gui_test::GuiGlTest {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs the frames of `seconds` (menu clock, scheduler, onFrame), calling
    // `each` after every frame; only the last counts as shown (see
    // GuiGlTest::steps).
    void advance(float seconds, const std::function<void()>& each = {});
    // The pointer to the widget's centre, a press and a release, as the
    // player does it (a frame between each).
    void click(game::GuiWidget* widget);
    // What the window hosting the panel does every frame.
    std::function<void(float dt)> onFrame;

    // Sounds played since SetUp (or the last clear), by id.
    std::vector<int> played;
    // The same, keeping only the ids given.
    std::vector<int> playedOf(const std::vector<int>& ids) const;

public:
    // Labels drawn under `node` (visible, not transparent, with text) and
    // their boxes in the window.
    struct LabelBox {
        std::string text;
        engine::Rect box;
    };
    static std::vector<LabelBox> visibleLabels(engine::Node* node);
    static engine::Rect worldBox(engine::Node* node);
    // Every pair of the labels that overlap, and every label leaving `area`.
    static std::vector<std::string> layoutProblems(const std::vector<LabelBox>& labels, const engine::Rect& area);

protected:
    game::PlayerProfile& profile() { return *profile_; }
    std::string playerFile(const std::string& name) const;

    testing_support::TempDir folder_;
    std::unique_ptr<game::PlayerProfile> profile_;

private:
    std::unique_ptr<game::AudioManager> audio_;
    game::PartBalance savedPartBalance_;
    game::DifficultyBalance savedDifficulty_;
};

}  // namespace catalogue_test
