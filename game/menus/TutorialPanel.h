#pragma once
// TutorialPanel is the large framed window that pages through illustrated
// help slides (TutorialSlide). Four owners each make one with their own set:
// the battle HUD (0), the galaxy map (1), the ship designer (2) and the
// waves window (3). The player pages with the next and previous buttons or
// jumps with the column of index toggles beside the window; the panel slides
// down into the middle of the screen (or to the place its owner gives it)
// and back up. The owner calls update from its own per-frame update; the
// panel's clock is the sum of those steps.
//
// Start mode (the player's first battle): paging is held for 5 s of the
// battle's gameTime after the opening while a countdown runs; the close and
// "start" buttons appear only on the last slide once it reads "00:00".
//
// What an opening or a closing does to the owner (holding the battle, the
// positioning labels, the galaxy map's panels, the waves fleet panels) goes
// through TutorialPanelHooks; empty entries are skipped. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/menus/TutorialSlideTable.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiButton;
class GuiMenu;
class GuiSwitch;
class GuiWidget;
class TutorialSlide;

struct TutorialPanelHooks {
    // Right after the panel starts to slide in.
    std::function<void()> onOpen;
    // Right after it starts to slide out; the argument tells whether the
    // closing ended start mode.
    std::function<void(bool endedStartMode)> onClose;
    // Each index toggle, for owners whose input the toggles must block.
    std::function<void(GuiWidget* toggle)> addHitArea;
};

class TutorialPanel : public engine::Node {
public:
    static constexpr int nextTag = 242;
    static constexpr int previousTag = 243;
    static constexpr int dismissTag = 244;
    static constexpr int firstToggleTag = 5000;
    static constexpr float slideSeconds = 0.75f;
    static constexpr float hideAfterCloseSeconds = 1.0f;
    static constexpr float startCountdownSeconds = 5.0f;
    static constexpr float toggleSpacing = 35.0f;

    ~TutorialPanel() override;
    static TutorialPanel* create(int32_t slideSet);
    bool initWithSet(int32_t slideSet);
    void update(float dt) override;
    void widgetEvent(int tag, int code, engine::Node* sender) override;

    void buildSlideIndex();
    void open();
    void close();
    void showSlide(int index);
    void nextSlide();
    void previousSlide();
    void addStartButton();
    // The countdown text shown in start mode, "%.2d:%.2d" of whole seconds
    // and hundredths.
    static std::string countdownText(float remaining);

    // Where the open panel rests (its centre), set by an owner that wants it
    // beside what it shows; unset, the screen's centre. It comes down from
    // above the screen and goes back up at that x.
    std::optional<engine::Point> shownPosition;
    float clock = 0.0f;
    bool isOpen = false;
    GuiMenu* menu = nullptr;
    std::vector<GuiSwitch*> indexToggles;
    int32_t slideSet = SlideSetBattle;
    std::vector<TutorialSlide*> slides;
    float width = 700.0f;
    float height = 600.0f;
    GuiButton* nextButton = nullptr;
    GuiButton* previousButton = nullptr;
    GuiButton* dismissButton = nullptr;
    GuiButton* startButton = nullptr;
    engine::LabelBMFont* countdownLabel = nullptr;
    engine::LabelBMFont* pageLabel = nullptr;
    float closedAt = -1.0f;
    float openedAt = 0.0f;
    int32_t currentSlide = 0;
    bool startMode = false;
    float countdownSeconds = 0.0f;
    TutorialPanelHooks hooks;

private:
    void buildSlides();
    TutorialSlide* makeSlide(int logNumber, const std::string& imagePath, const std::string& name);
    bool pagingHeld() const;
};

}  // namespace game
