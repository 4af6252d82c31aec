// The end of a campaign on the galaxy map: the once-a-frame end check, the
// victory and defeat screens (title, subtitle, decors, buttons, sound) and
// what they write into the profile and the settings.
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInterval.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

const engine::RgbColor interfaceCyan{19, 217, 246};
const engine::RgbColor buttonBorder{0, 68, 117};
// The buttons set off 4 s after the screen is built and travel for 1 s, so they arrive at about 5
// s, when updateEndTitle has brought the subtitle to full opacity (2 s of waiting and 3 s of
// fading).
constexpr float buttonDelay = 4.0f;

float designW() { return static_cast<float>(engine::designWidth); }
float designH() { return static_cast<float>(engine::designHeight); }

// Waits, then moves eased to `target` in 1 s.
void moveAfter(engine::Node* node, float delay, Point target, float seconds = 1.0f) {
    // A button or sprite that could not be made comes in as null, so callers may pass on the
    // result of makeEndButton untested.
    if (node == nullptr) {
        return;
    }
    node->startAction(engine::Sequence::createWithTwo(engine::DelayTime::create(delay),
                                                           MoveToNonLinear::create(seconds, target)));
}

}  // namespace

// With home at (0, 0) and the farthest queen at (3000, 4000) the distance is 5000 and the result
// 6000. A queen 1500 away gives 2500, which is raised to 4000, and so is the result without a home
// or without queens.
float GalaxyViewWindow::endShockwaveRadius() const {
    // Out to the farthest queen from home and 1000 further, at least 4000.
    float farthest = 0.0f;
    if (const StarSystemData* home = flow.home(); home != nullptr) {
        for (const GalaxyQueen* queen : galaxy()->queens) {
            const Point d = queen->position - home->position;
            farthest = std::max(farthest, std::hypot(d.x, d.y));
        }
    }
    return std::max(farthest + 1000.0f, 4000.0f);
}

// Called in each frame that gets past the gate in updateWindow, so the same verdict can come
// again. The gameEndState test at the top of both screens keeps them from being built twice. The
// result is false whatever the verdict.
bool GalaxyViewWindow::checkGameEnd() {
    const PlayerProfile& profile = *player();
    switch (gameEndVerdict(profile, !galaxy()->queens.empty())) {
        case GameEndVerdict::Defeat:
            showDefeatScreen();
            break;
        case GameEndVerdict::Victory:
            logMessage(profile.endlessMode ? "GAME COMPLETE ENDLESS" : "GAME COMPLETE NOT ENDLESS");
            showVictoryScreen();
            break;
        case GameEndVerdict::None:
            break;
    }
    lastEndCheck = windowClock;
    return false;
}

// Has to run before makeEndButton, which puts its buttons into the endMenu made here. subtitleDrop
// is the subtitle's distance below the middle of the screen.
void GalaxyViewWindow::buildEndTitle(const char* title, const char* subtitle, float subtitleDrop) {
    const float w = designW();
    const float h = designH();
    endTitle = createLabel("futurism_100_white.fnt", title, Point(0.5f, 0.5f), Point(w / 2.0f, h / 2.0f), this, 40,
                           1.0f);
    // Both labels start transparent because updateEndTitle leaves them alone for the first 2 s;
    // otherwise they would stand there in full before their fade-in began.
    if (endTitle != nullptr) {
        endTitle->setOpacity(0);
    }
    endSubtitle = createLabel("futurism_24p.fnt", subtitle, Point(0.5f, 0.5f), Point(w / 2.0f, h / 2.0f - subtitleDrop),
                              this, 40, 1.0f);
    if (endSubtitle != nullptr) {
        endSubtitle->setOpacity(0);
    }
    // The start of the fade, taken from menuClock because updateEndTitle measures against that
    // same clock.
    endTime = menuClock;
    endMenu = GuiMenu::create(this);
    if (endMenu != nullptr) {
        addChildWithZ(endMenu, 41);
    }
}

GuiButton* GalaxyViewWindow::makeEndButton(int tag, const char* text, Point anchor, Point position) {
    GuiButton* button = GuiButton::create(tag, GuiButton::KindStandard, buttonBorder, 110, 30, interfaceCyan);
    if (button == nullptr || endMenu == nullptr) {
        return nullptr;
    }
    button->setLabel(text, "futurism_19p.fnt", 1.0f);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    endMenu->addWidget(button);
    return button;
}

void GalaxyViewWindow::showVictoryScreen() {
    // -1 means that no end screen has been built for this map. A victory sets 1 and a defeat 0, so
    // a later call of either screen returns here.
    if (flow.gameEndState != -1) {
        return;
    }
    PlayerProfile& profile = *player();
    // A profile that was already complete gets no second screen and no second count. gameEnded is
    // set instead, which the system panel and the help button test before they refuse with "game
    // has ended".
    if (profile.gameComplete) {
        logMessage("GAME ALREADY COMPLETE!");
        flow.gameEnded = true;
        return;
    }
    GameSettings& settings = GameSettings::instance();
    // A negative stored count is treated as zero: -1 becomes 1, and 4 becomes 5.
    settings.gameCompleteCounter = std::max(settings.gameCompleteCounter, 0) + 1;
    logMessage("GAME COMPLETE COUNT SET TO: %d", settings.gameCompleteCounter);

    buildEndTitle("victory", "you reached the resource target", 70.0f);
    const float w = designW();
    if (endTitle != nullptr) {
        const float titleY = endTitle->getPosition().y - 15.0f;
        const float half = endTitle->getContentSize().width / 2.0f;
        // Decor 0 is the left one, anchored at its right edge, and decor 1 the right one, anchored
        // at its left edge. Both start at the middle; with a title 400 wide they end 220 to the
        // left and right of it.
        for (std::size_t i = 0; i < endDecors.size(); ++i) {
            // Each decor grows outward from its side of the title.
            engine::Sprite* decor = createSprite("game_end_title_decors.png", Point(i == 0 ? 1.0f : 0.0f, 0.5f),
                                                 Point(w / 2.0f, titleY), this, 10, 0.55f);
            if (decor == nullptr) {
                continue;
            }
            decor->setColor(engine::RgbColor{255, 255, 0});
            decor->setVerticalFlip(true);
            decor->setHorizontalFlip(i == 0);
            endDecors[i] = decor;
            const float x = i == 0 ? w / 2.0f - half - 20.0f : w / 2.0f + half + 20.0f;
            // 1.65 s of waiting and 2 s of moving end at 3.65 s, shortly before the buttons set
            // off at 4 s.
            moveAfter(decor, 1.65f, Point(x, titleY), 2.0f);
        }
    }
    endViewRadius = endShockwaveRadius();

    // Without a subtitle label the fallback repeats the place buildEndTitle would have given it,
    // so the buttons land at the same height.
    const float subtitleY = endSubtitle != nullptr ? endSubtitle->getPosition().y : designH() / 2.0f - 70.0f;
    endGameButton = makeEndButton(endGameTag, "end game", Point(0.5f, 0.5f), Point(w / 2.0f, -120.0f));
    moveAfter(endGameButton, buttonDelay, Point(w / 2.0f, subtitleY - 50.0f));
    // Playing on is offered only while queens are left to kill and the profile is not in endless
    // mode already.
    if (!profile.endlessMode && !galaxy()->queens.empty()) {
        continueButton = makeEndButton(continueTag, "continue", Point(0.5f, 1.0f), Point(w / 2.0f, -120.0f));
        if (continueButton != nullptr) {
            continueButton->tooltip = (
                "continue playing until you have killed all the queens\nor turn limit is reached");
            moveAfter(continueButton, buttonDelay, Point(w / 2.0f, subtitleY - 90.0f));
        }
    }
    if (AudioManager* audio = AudioManager::current(); audio != nullptr) {
        audio->playSound(SoundId::GameComplete, AudioChannel::Hud, false, false, nullptr, 0.0f, 0.0f, 1.5f);
    }
    // Written after the test of gameComplete above, which would otherwise end this very call.
    // gameComplete and gameFailed are set as opposites here and in the defeat screen.
    profile.gameComplete = true;
    profile.gameFailed = false;
    flow.gameEndState = 1;
    int32_t conquered = 0;
    for (const StarSystemData* system : galaxy()->systems) {
        // A system counts when it has metal to extract and carries an extraction fort; a fort of
        // another type does not count.
        if (system->maxMetalExtraction > 0.0f && system->fortificationType == FortificationExtraction) {
            ++conquered;
        }
    }
    profile.conqueredAtEnd = conquered;
    logMessage("NUMBER OF CONQUERED SYSTEMS AT END OF GAME: %d", conquered);
}

void GalaxyViewWindow::showDefeatScreen() {
    if (flow.gameEndState != -1) {
        return;
    }
    logMessage("GAME LOST");
    PlayerProfile& profile = *player();
    // The same rule as for a victory: a profile already marked as failed ends the game without
    // building the screen again.
    if (profile.gameFailed) {
        logMessage("GAME ALERADY LOST!");
        flow.gameEnded = true;
        return;
    }
    buildEndTitle("defeat", "home system lost", 50.0f);
    const float w = designW();
    const float subtitleY = endSubtitle != nullptr ? endSubtitle->getPosition().y : designH() / 2.0f - 50.0f;
    endGameButton = makeEndButton(endGameTag, "end game", Point(0.5f, 0.5f), Point(w / 2.0f, -100.0f));
    moveAfter(endGameButton, buttonDelay, Point(w / 2.0f, subtitleY - 50.0f));
    if (AudioManager* audio = AudioManager::current(); audio != nullptr) {
        audio->playSound(SoundId::GameLost, AudioChannel::Hud, false, false, nullptr, 0.0f, 0.0f, 0.5f);
    }
    profile.gameComplete = false;
    profile.gameFailed = true;
    // 0 stands for defeat, so tests for "no end yet" must compare with -1 and not with zero. The
    // end game button passes this value to the result window.
    flow.gameEndState = 0;
    // The end's shockwave stops where a victory's would.
    endViewRadius = endShockwaveRadius();
}

}  // namespace game
