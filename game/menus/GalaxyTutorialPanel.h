#pragma once
// GalaxyTutorialPanel is the "TUTORIAL" checklist near the top left of the
// galaxy map in the conquest game: eight objectives that lead a new player
// through a campaign's first steps. Its owner, the galaxy map's
// GameTipsSystem, runs checkObjectives every 3 s; a met objective turns
// green, sets its flag in the player profile (so it stays met after a
// reload) and queues its follow-up tip or opens the galaxy slides at its
// slide. When the last one is met the "TUTORIAL COMPLETE" tip is queued.
// The objectives are visited in the order 1, 2, 5, 4, 3, 7, 8, 6.
//
// The panel's visibility (hidden by the owner when tips are off or the
// tutorial is done) and its slide state (isShown, the arrow button) are
// separate. The galaxy map's own nodes it touches go through the hooks;
// empty hooks are skipped. Main thread only.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
}  // namespace engine

namespace game {

class GameTipsSystem;
class GuiButton;
class PlayerProfile;

class GalaxyTutorialPanel : public engine::Node {
public:
    static constexpr int toggleTag = 151;
    static constexpr int objectiveCount = 8;
    static constexpr float slideSeconds = 1.0f;

    ~GalaxyTutorialPanel() override;
    static GalaxyTutorialPanel* create();
    bool init() override;
    void widgetEvent(int tag, int code, engine::Node* sender) override;

    void checkObjectives();
    void showPanel();
    void hidePanel();
    static bool allObjectivesDone(const PlayerProfile& profile);
    // Whether objective `number` (1 to 8) is met by the game as it stands.
    static bool objectiveMet(int number, const PlayerProfile& profile);

    std::array<engine::LabelBMFont*, objectiveCount> objectiveLabels{};
    engine::Point shownPosition;
    engine::Point hiddenPosition;
    GuiButton* toggleButton = nullptr;
    // The dark glass behind the title and the list, and its box in the
    // panel's space.
    engine::DrawNode* glass = nullptr;
    engine::Rect glassBox;
    GameTipsSystem* owner = nullptr;
    bool isShown = false;
    float panelWidth = 200.0f;
    float panelHeight = 180.0f;

    // The galaxy map's part: the fleet manager's "open ship collection"
    // arrow appears; the galaxy slide show opens at a slide.
    std::function<void()> showCollectionArrow;
    std::function<void(int slide)> openGalaxySlides;

private:
    void completeObjective(int number);
};

}  // namespace game
