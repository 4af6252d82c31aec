/*
 * Runs the loading sequence between the menus and the galaxy map or waves window. Each frame,
 * updateWindow moves the bar, lets runWork do the next piece of work, lets showStages show what is
 * finished, and at the end calls handOver to open the next window. nextWork_ says which work is
 * due, while stageTimes, partsDoneTime and doneTime say when results were shown, so work can run
 * ahead of what the player sees. A new game goes through player, parts, galaxy and queens; a
 * return from battle skips these. The stages share the profile and galaxy held by GameState and
 * must run in that order.
 */
#include "game/galaxy_map/GalaxyLoadingWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipClassSelector.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/GuiButton.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/ProgressBar.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuStarField.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/TutorialSlideTable.h"
#include "game/screens/GalaxySizeSelector.h"
#include "game/screens/WavesFleetAndBattleView.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/PlayerWaits.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Colour of a stage that is still waiting; the part stage turns white while it runs, and a
// finished stage turns green.
const engine::RgbColor interfaceCyan{19, 217, 246};
const engine::RgbColor stageGreen{0, 255, 0};
const engine::RgbColor white{255, 255, 255};
// Indexed like stageLabels and stageTimes: 0 for parts, 1 for the galaxy, 2 for the queens. The
// loops over stageLabels read this array by the same index, so the two must keep matching sizes.
const char* const stageNames[3] = {"PARTS", "GALAXY", "QUEENS"};
// How fast the bar closes on the progress (per second, exponential).
constexpr float barFollowRate = 8.0f;

// Uses the steady clock, so a change of the system time cannot distort a logged duration.
// Fractions are cut off: 1.9 ms gives 1.
long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// The calling thread's CPU time: what a piece of work cost apart from the
// machine's load.
long mainThreadCpuMilliseconds() {
    // The clock belongs to the calling thread, so the two readings of a difference must come from
    // the same thread. For example, 2 s and 345678901 ns give 2345.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long>(now.tv_sec) * 1000L + static_cast<long>(now.tv_nsec / 1000000L);
}

}  // namespace

// A window whose init fails is released here and null is returned, so the caller never gets a
// half-built one.
GalaxyLoadingWindow* GalaxyLoadingWindow::create() {
    auto* window = new GalaxyLoadingWindow();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

// Builds the title-less screen with its three stage labels and the bar. The labels, the bar and
// the back button may each be null, which is why the later methods test them before use.
bool GalaxyLoadingWindow::init() {
    if (!MainMenuWindow::init()) {
        return false;
    }
    windowId = MenuWindowGalaxyLoading;
    titleLabel->setLabelText("");
    // There is no way back while loading: the button is disabled, hidden and also moved off the
    // screen.
    if (backButton != nullptr) {
        backButton->setDisabled(true);
        backButton->setVisible(false);
        backButton->setPosition(Point(-1000.0f, -1000.0f));
    }
    const float cx = static_cast<float>(engine::designWidth) / 2.0f;
    const float cy = static_cast<float>(engine::designHeight) / 2.0f;
    createLabel("loading_font.fnt", "loading", Point(0.5f, 0.5f), Point(cx, cy + 40.0f), this, 2, 1.0f);
    createSprite("loading_decor_stripes.png", Point(1.0f, 0.5f), Point(cx - 150.0f, cy + 40.0f), this, 1, 0.55f);
    if (engine::Sprite* right = createSprite("loading_decor_stripes.png", Point(0.0f, 0.5f),
                                             Point(cx + 150.0f, cy + 40.0f), this, 1, 0.55f);
        right != nullptr) {
        // Both stripes use the same picture, so the right one is mirrored to face the other way.
        right->setHorizontalFlip(true);
    }
    // The labels stand 30 apart below the centre, at cy - 30, cy - 60 and cy - 90, which leaves
    // the bar at cy - 135 clear of them.
    for (std::size_t i = 0; i < stageLabels.size(); ++i) {
        stageLabels[i] = createLabel("futurism_24p.fnt", stageNames[i], Point(0.5f, 0.5f),
                                     Point(cx, cy - 30.0f * static_cast<float>(i + 1)), this, 2, 1.0f);
    }
    progressBar = ProgressBar::create(1);
    if (progressBar != nullptr) {
        // updateWindow smooths the value itself, so the bar's own easing is off; with both, the
        // bar would lag twice.
        progressBar->eased = false;
        // The whole sequence's share: no percentage beside the parts' own.
        progressBar->removeValueLabel();
        progressBar->setAnchorPoint(Point(0.5f, 0.5f));
        progressBar->setPosition(Point(cx, cy - 135.0f));
        addChildWithZ(progressBar, 2);
        progressBar->showValueAtOnce(0.0f);
    }
    resetStageLabels();
    return true;
}

// Returns the bar's target from 0 to 1. The checks go from the latest milestone back to the
// earliest, so the first that matches is the furthest reached; changing their order would send the
// bar to an earlier share.
float GalaxyLoadingWindow::loadingProgress() const {
    // Each step's share starts at its milestone and creeps on over its
    // pause, short of the next milestone.
    const auto creep = [this](float from, float span, float since, float seconds) {
        // Example: from 0.6 with span 0.15, halfway through the pause gives 0.675. The clamp holds
        // the value at 0.75 if the next stage is late.
        return from + span * std::clamp((windowClock - since) / seconds, 0.0f, 1.0f);
    };
    if (doneTime > 0.0f) {
        return creep(0.85f, 0.15f, doneTime, handOverDelay);
    }
    const GameState& state = GameState::instance();
    // A return from battle has no stages to show, so the start delay alone carries the bar to
    // 0.85. For a new game the same delay covers only the first 0.05.
    if (state.returningFromBattle || windowClock <= startDelay) {
        return creep(0.0f, state.returningFromBattle ? 0.85f : 0.05f, 0.0f, startDelay);
    }
    if (stageTimes[2] > 0.0f) {
        return creep(0.75f, 0.1f, stageTimes[2], stageGap);
    }
    if (stageTimes[1] > 0.0f) {
        return creep(0.6f, 0.15f, stageTimes[1], stageGap);
    }
    const PlayerProfile* profile = state.profile;
    if (stageTimes[0] < 0.0f || profile == nullptr) {
        return 0.05f;
    }
    // Part generation fills 0.05 to 0.4 by its real progress rather than by time: 50 percent gives
    // 0.05 + 0.35 * 0.5 = 0.225.
    if (profile->techTreeProgress < 100) {
        return 0.05f + 0.35f * std::clamp(static_cast<float>(profile->techTreeProgress) / 100.0f, 0.0f, 1.0f);
    }
    // Counted from the later of the two times. Generating parts can outlast stageGap, and counting
    // from stageTimes[0] alone would then make the target jump straight to 0.55.
    return creep(0.4f, 0.15f, std::max(stageTimes[0], partsDoneTime), stageGap);
}

void GalaxyLoadingWindow::resetStageLabels() {
    for (std::size_t i = 0; i < stageLabels.size(); ++i) {
        if (stageLabels[i] != nullptr) {
            stageLabels[i]->setLabelText(stageNames[i]);
            stageLabels[i]->setColor(interfaceCyan);
        }
    }
}

// Restarts both clocks: windowClock, which paces the sequence, and shownAt_, which serves the
// logged durations. The stage times and nextWork_ are left as they are.
void GalaxyLoadingWindow::showWindow() {
    MainMenuWindow::showWindow();
    windowClock = 0.0f;
    shownAt_ = std::chrono::steady_clock::now();
}

// Runs the work at once on the calling thread and logs its wall time beside its CPU time. 900 ms
// of wall time with 300 ms of CPU time means the thread spent about 600 ms waiting or not
// scheduled.
void GalaxyLoadingWindow::timed(const char* stage, const std::function<void()>& work) {
    const auto started = std::chrono::steady_clock::now();
    const long cpuStarted = mainThreadCpuMilliseconds();
    work();
    logMessage("LOADING STAGE %s DURATION: %ld MS (MAIN THREAD CPU %ld MS), DONE %ld MS AFTER THE WINDOW SHOWED", stage,
               millisecondsSince(started), mainThreadCpuMilliseconds() - cpuStarted, millisecondsSince(shownAt_));
}

// The stage must be a valid index into stageLabels; a negative one would become a huge index in
// the cast.
void GalaxyLoadingWindow::markStageDone(int stage) {
    if (stageLabels[static_cast<std::size_t>(stage)] != nullptr) {
        stageLabels[static_cast<std::size_t>(stage)]->setColor(stageGreen);
    }
}

// The order matters: runWork comes before showStages, so work finished in this frame can be shown
// in the same frame, and the hand-over is tested last, on up-to-date times.
void GalaxyLoadingWindow::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    frameSeconds_ = dt;
    if (isShown && progressBar != nullptr) {
        // Followed in a fraction of a second (at any frame rate), never back.
        const float target = loadingProgress();
        const float shown = progressBar->displayedValue;
        // The exponential makes the step depend on elapsed time, not on the number of frames: at
        // 1/60 s about 12 percent of the gap closes, at 0.1 s about 55 percent. The max keeps the
        // bar still if the target falls behind it.
        progressBar->setValue(std::max(shown, target - (target - shown) * std::exp(-barFollowRate * dt)));
        progressBar->update(dt);
    }
    if (!isShown) {
        return;
    }
    runWork();
    showStages();
    // doneTime can be set while windows are still being made, so the final work is tested
    // separately. showPending makes the hand-over happen once.
    if (showPending && doneTime > 0.0f && windowClock - doneTime > handOverDelay && workDone(Work::Final)) {
        handOver();
    }
}

// Tells whether the pauses allow this work's stage to show. When workRunsDuringPauses is off,
// runWork uses the same answer to decide when the work itself may run.
bool GalaxyLoadingWindow::stageMayShow(Work work) const {
    if (windowClock <= startDelay) {
        return false;
    }
    switch (work) {
    case Work::GalaxyWindows:
    case Work::Player:
        return true;
    case Work::Parts:
        return workDone(Work::Player);
    case Work::Galaxy:
        // Beyond the pause, generated parts must have been shown as done in an earlier frame,
        // since the clock has to be past partsDoneTime. The green label is thus set before a long
        // galaxy stage can follow it.
        return stageTimes[0] >= 0.0f && windowClock - stageTimes[0] > stageGap &&
               (!partsGenerated_ || (partsDoneTime >= 0.0f && windowClock > partsDoneTime));
    case Work::Queens:
        return stageTimes[1] > 0.0f && windowClock - stageTimes[1] > stageGap;
    case Work::SpreadWindows:
    case Work::Final:
        return GameState::instance().returningFromBattle ||
               (stageTimes[2] > 0.0f && windowClock - stageTimes[2] > stageGap);
    case Work::Done:
        break;
    }
    return false;
}

// Does the work that nextWork_ names and moves it on. The checks run from top to bottom and read
// nextWork_ afresh, so one frame can pass from one step into the next where no return stands
// between them.
void GalaxyLoadingWindow::runWork() {
    // A new galaxy's work starts on the first frame (workStartsAtOnce);
    // otherwise once the window's fade-in is over (or at the first stage's
    // time). Back from a battle the map's time is fixed and the windows'
    // frames keep out of the fade-in.
    GameState& state = GameState::instance();
    const bool cameIn = windowClock > std::min(transitionDuration, startDelay) ||
                        (workStartsAtOnce && !state.returningFromBattle && menuStarsMade());
    // With work running during the pauses only the window's arrival counts; otherwise each work
    // waits for its stage's time.
    const auto mayRun = [this, cameIn](Work work) {
        return nextWork_ == work && (workRunsDuringPauses ? cameIn : stageMayShow(work));
    };
    const bool spread = workRunsDuringPauses && galaxyWindowsSpread;
    // With spreading on, the galaxy windows are left until after the queens. Moving nextWork_ on
    // here also makes the next check fail, so they are not made all together as well.
    if (mayRun(Work::GalaxyWindows) && spread) {
        nextWork_ = state.returningFromBattle ? Work::SpreadWindows : Work::Player;
        if (!state.returningFromBattle) {
            // Must come before the player stage: the game stream then stands where it would have
            // stood had the windows been made first, and the later stages draw the same values
            // either way.
            takeGalaxyWindowDraws();
            readWindowPicturesAhead();
        }
    }
    if (mayRun(Work::GalaxyWindows)) {
        nextWork_ = state.returningFromBattle ? Work::Final : Work::Player;
        if (menuManager != nullptr && menuManager->getWindow(MenuWindowGalaxyMap) == nullptr) {
            timed("GALAXY WINDOWS", [this] { menuManager->createGalaxyWindows(); });
            if (workRunsDuringPauses) {
                // A frame of its own: the screen moves between the pieces.
                return;
            }
        }
    }
    if (mayRun(Work::Player)) {
        timed("PLAYER", [this] { loadPlayerStage(); });
        nextWork_ = Work::Parts;
        const PlayerProfile* profile = state.profile;
        // Noted before the first part step, because stepParts can raise the progress to 100 in
        // this same frame. showStages needs to know later whether there was any generation to
        // show.
        partsGenerated_ = profile != nullptr && profile->techTreeProgress < 100;
    }
    if (mayRun(Work::Parts)) {
        // The same frame as the player, as the stage's first step.
        stepParts();
        // The galaxy stage therefore starts in a later frame than the last part step.
        return;
    }
    // The else chain allows at most one of these heavy pieces per frame, so the screen can be
    // drawn between them.
    if (mayRun(Work::Galaxy)) {
        timed("GALAXY", [this] { loadGalaxyStage(); });
        nextWork_ = Work::Queens;
    } else if (mayRun(Work::Queens)) {
        timed("QUEENS", [this] { loadQueensStage(); });
        nextWork_ = spread ? Work::SpreadWindows : Work::Final;
    } else if (mayRun(Work::SpreadWindows)) {
        makeNextGalaxyWindow();
    } else if (mayRun(Work::Final)) {
        timed("FINAL PREPARATION", [this] { finalPreparation(); });
        nextWork_ = Work::Done;
    }
}

// A missing menu manager or star field counts as ready; otherwise an early start would be held
// back for stars that never come.
bool GalaxyLoadingWindow::menuStarsMade() const {
    const MenuStarField* stars = menuManager != nullptr ? menuManager->getStarField() : nullptr;
    return stars == nullptr || stars->hasStars();
}

// Sets aside the random values the galaxy windows will use. windowsStream_ keeps the stream as it
// is now, then the game stream skips the number of draws each window registers: counts of 4, 0 and
// 2 would move it on by six. Does nothing if the map window already exists, as no window will then
// be made.
void GalaxyLoadingWindow::takeGalaxyWindowDraws() {
    if (menuManager == nullptr || menuManager->getWindow(MenuWindowGalaxyMap) != nullptr) {
        return;
    }
    windowDrawsTaken_ = true;
    windowsStream_ = engine::threadRandom();
    for (std::size_t i = 0; i < MainMenuManager::galaxyWindowCount; ++i) {
        for (int draw = MainMenuManager::galaxyWindowGameDraws(i); draw > 0; --draw) {
            engine::gameRand();
        }
    }
    // Where windowsStream_ should stand once the windows are made; makeNextGalaxyWindow compares
    // against it.
    windowsStreamEnd_ = engine::threadRandom().state();
}

// Queues the map background and the tutorial slides for loading while the earlier stages run, so
// that the windows made later can find them in the cache. No callback is passed, so nothing here
// waits for or learns of the result.
void GalaxyLoadingWindow::readWindowPicturesAhead() {
    if (!windowPicturesReadAhead || menuManager == nullptr ||
        menuManager->getWindow(MenuWindowGalaxyMap) != nullptr) {
        return;
    }
    std::vector<std::string> pictures{GalaxyViewWindow::backgroundGradientPicture};
    std::vector<int32_t> slideSets{SlideSetGalaxyMap, SlideSetShipDesigner};
    if (GameMode == gameModeWaves) {
        slideSets.push_back(SlideSetWaves);
    }
    for (const int32_t set : slideSets) {
        for (const TutorialSlideEntry& slide : tutorialSlideTable(set)) {
            pictures.push_back(slide.image);
        }
    }
    engine::TextureCache* cache = engine::TextureCache::instance();
    for (const std::string& picture : pictures) {
        cache->addImageAsync(picture, nullptr, nullptr);
    }
}

// Makes one window per call. The call after the last window makes nothing and moves on to the
// final work, so three windows take four calls.
void GalaxyLoadingWindow::makeNextGalaxyWindow() {
    if (windowsMade_ == 0 && (menuManager == nullptr || menuManager->getWindow(MenuWindowGalaxyMap) != nullptr)) {
        // Minus one marks that there is nothing to make, so the check below goes straight to the
        // final work and skips the stream comparison.
        windowsMade_ = -1;
    }
    if (windowsMade_ < 0 || windowsMade_ >= static_cast<int>(MainMenuManager::galaxyWindowCount)) {
        // A different end state means a window drew more or fewer values than it registered, so
        // the values skipped in the game stream no longer match those used. This is only logged;
        // loading goes on.
        if (windowDrawsTaken_ && windowsMade_ > 0 && windowsStream_.state() != windowsStreamEnd_) {
            logMessage("THE GALAXY WINDOWS DREW OTHER VALUES FROM THE GAME STREAM THAN THEIR MAKERS REGISTER");
        }
        nextWork_ = Work::Final;
        return;
    }
    static const char* const names[MainMenuManager::galaxyWindowCount] = {"DESIGNER WINDOW", "GALAXY MAP WINDOW",
                                                                          "WAVES WINDOW"};
    const int index = windowsMade_++;
    // The window draws the values taken for it, the game stream stays where it is.
    if (windowDrawsTaken_) {
        std::swap(engine::threadRandom(), windowsStream_);
    }
    timed(names[index], [this, index] { menuManager->createGalaxyWindow(static_cast<std::size_t>(index)); });
    if (windowDrawsTaken_) {
        // Swapping back also leaves windowsStream_ just past this window's draws, so the next
        // window carries on from there.
        std::swap(engine::threadRandom(), windowsStream_);
    }
}

// Advances part generation by at most one step per call, with steps more than partStepGap apart; a
// negative techTreeStageTime lets the first one run at once. A catalogue already at 100 passes
// straight on to the galaxy.
void GalaxyLoadingWindow::stepParts() {
    PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        // No player to load: nothing more runs.
        return;
    }
    if (profile->techTreeProgress < 100 &&
        (windowClock - profile->techTreeStageTime > partStepGap || profile->techTreeStageTime < 0.0f)) {
        if (!profile->advanceTechTreeGeneration(windowClock)) {
            // A catalogue that cannot be generated must not hold the
            // player on this screen for ever.
            logMessage("PART GENERATION FAILED: THE GALAXY LOADS WITH THE CATALOGUE AS IT IS");
            // Counts as finished, so the check below moves on and the bar and labels follow as
            // after a success.
            profile->techTreeProgress = 100;
        }
        profile->techTreeStageTime = windowClock;
    }
    if (profile->techTreeProgress >= 100) {
        logMessage("PART GENERATION DONE, DURATION SINCE THE WINDOW SHOWED: %ld MS", millisecondsSince(shownAt_));
        nextWork_ = Work::Galaxy;
    }
}

void GalaxyLoadingWindow::showPartLabels() {
    const PlayerProfile* profile = GameState::instance().profile;
    char text[64];
    // The label reaches 100% when the progress reaches 85, and the cap holds it there for the
    // rest. The result is cut to a whole number: a progress of 50 gives 58%.
    const float share =
        std::min(static_cast<float>(profile != nullptr ? profile->techTreeProgress : 0) / 85.0f, 1.0f);
    std::snprintf(text, sizeof text, "GENERATING PARTS: %d%%", static_cast<int>(share * 100.0f));
    const char* texts[3] = {text, "GENERATING GALAXY", "GENERATING QUEENS"};
    for (std::size_t i = 0; i < stageLabels.size(); ++i) {
        if (stageLabels[i] != nullptr) {
            stageLabels[i]->setLabelText(texts[i]);
            stageLabels[i]->setColor(i == 0 ? white : interfaceCyan);
        }
    }
}

// Turns finished work into visible stages and records when each was shown. These times feed
// stageMayShow and loadingProgress, so a stage that is not stamped holds back all that follow.
void GalaxyLoadingWindow::showStages() {
    if (windowClock <= startDelay) {
        return;
    }
    const bool spread = workRunsDuringPauses && galaxyWindowsSpread;
    if (!GameState::instance().returningFromBattle) {
        if (stageTimes[0] < 0.0f && workDone(Work::Player)) {
            // Without a profile the label does not turn green. The stage is stamped even so, but
            // stepParts then keeps the sequence from going further.
            if (!partsGenerated_ && GameState::instance().profile != nullptr) {
                markStageDone(0);
            }
            stageTimes[0] = windowClock;
        }
        if (partsGenerated_ && stageTimes[0] >= 0.0f && partsDoneTime < 0.0f) {
            if (workDone(Work::Parts)) {
                partsDoneTime = windowClock;
                if (stageLabels[0] != nullptr) {
                    stageLabels[0]->setLabelText("GENERATING PARTS");
                    stageLabels[0]->setColor(stageGreen);
                }
            } else {
                showPartLabels();
            }
        }
        for (const auto& [work, stage] : {std::pair{Work::Galaxy, 1}, std::pair{Work::Queens, 2}}) {
            float& shownAt = stageTimes[static_cast<std::size_t>(stage)];
            if (shownAt < 0.0f && workDone(work) && stageMayShow(work)) {
                markStageDone(stage);
                // With the windows spread one may be made while the stage
                // is due: its long frame shows the stage late, but the
                // stage's time is when it was due, and the next pause
                // counts from there.
                const float due = stageTimes[static_cast<std::size_t>(stage - 1)] + stageGap;
                // Example with a gap of 2 s: the stage before was shown at 1 s, so this one is due
                // at 3 s. If a frame of 0.5 s ends at 3.3 s, the stage is dated 3.0 rather than
                // 3.3. Work that finishes long after its due time is dated no earlier than the
                // start of the current frame.
                shownAt = spread ? std::min(std::max({due, partsDoneTime, windowClock - frameSeconds_}), windowClock)
                                 : windowClock;
            }
        }
    }
    // With the windows spread the final preparation shows at its time while
    // they are still being made, the hand-over waiting for them: a window's
    // long frame does not push its time on (it has no label; the bar's last
    // stretch follows it).
    const bool readyToShow = workDone(Work::Final) || (spread && workDone(Work::Queens));
    if (doneTime <= 0.0f && readyToShow && stageMayShow(Work::Final)) {
        const bool returning = GameState::instance().returningFromBattle;
        const float due = spread && !returning ? std::max(stageTimes[2] + stageGap, windowClock - frameSeconds_)
                                               : windowClock;
        // Kept above zero because doneTime > 0 is the test for having been set, here and in the
        // other methods.
        doneTime = std::max(std::min(due, windowClock), 1e-3f);
    }
}

// Replaces the profile in GameState, which this method deletes and creates itself. When the name
// is shorter than two characters no profile is left, and stepParts then stops the sequence.
void GalaxyLoadingWindow::loadPlayerStage() {
    GameState& state = GameState::instance();
    state.setGalaxyObjects(nullptr);
    if (state.profile != nullptr) {
        // Cleared before the delete, so currentPlayer does not point at a freed profile if the
        // method returns early.
        if (currentPlayer == state.profile) {
            currentPlayer = nullptr;
        }
        delete state.profile;
        state.profile = nullptr;
    }
    const std::string name = state.playerNameToLoad;
    if (name.size() < 2) {
        logMessage("NO PLAYER NAME TO LOAD");
        return;
    }
    auto* profile = new PlayerProfile(name, ColorScheme{});
    setGameMode(profile->gameMode, profile);
    difficultyCeiling = profile->difficultyFactor;
    logMessage("DIFFICULTY SET TO: %f", static_cast<double>(difficultyCeiling));
    state.profile = profile;
    currentPlayer = profile;
    logMessage("NAME: %s", profile->name.c_str());
    logMessage("SEED: %d", profile->seed);
    profile->ensureTechTree();
    profile->loadShips();
}

// Needs a profile: runWork gets here only after stepParts has found one, hence no null check. A
// galaxy is created only for a player who has none yet; in both cases it is then loaded from the
// profile.
void GalaxyLoadingWindow::loadGalaxyStage() {
    GameState& state = GameState::instance();
    PlayerProfile& profile = *state.profile;
    if (!profile.galaxyCreated) {
        const int radius = GalaxySizeSelector::radiusOfSize(state.selectedGalaxySize);
        logMessage("CREATING GALAXY WITH SEED: %d  SIZE: %d", profile.seed, radius);
        if (!createGalaxy(radius, profile.seed, profile)) {
            logMessage("THE GALAXY COULD NOT BE CREATED");
        }
    }
    auto* model = new GalaxyData();
    if (!model->load(profile)) {
        logMessage("THE GALAXY COULD NOT BE LOADED: THE MAP OPENS EMPTY");
    }
    // The model is handed over even when loading failed, so the later stages and the map find an
    // object, though an empty one.
    state.setGalaxyObjects(model);
}

// Queens are loaded before they are placed, and the mission target is looked up last, when queens,
// resource ships and drones have all been through their loading.
void GalaxyLoadingWindow::loadQueensStage() {
    GameState& state = GameState::instance();
    if (state.galaxy != nullptr && state.profile != nullptr) {
        PlayerProfile& profile = *state.profile;
        state.galaxy->loadQueens(profile);
        state.galaxy->placeQueens();
        state.galaxy->loadResourceShips(profile);
        state.galaxy->loadDrones(profile);
        profile.findMissionTarget();
    }
}

// Readies the designer and the fleet panels for the loaded player. With no profile it returns
// before galaxyLoaded is set or the menus are removed.
void GalaxyLoadingWindow::finalPreparation() {
    GameState& state = GameState::instance();
    pending = false;
    PlayerProfile* profile = state.profile;
    if (profile == nullptr) {
        logMessage("PLAYER LOAD ERROR AFTER BATTLE!");
        return;
    }
    logMessage("PLAYER NAME: %s", profile->name.c_str());
    if (!state.returningFromBattle) {
        if (profile->techTree != nullptr) {
            profile->techTree->loadPartSpecs();
        }
    } else {
        logMessage("NO NEED TO CREATE TECH TREE AGAIN AS PLAYER IS RETURNING FROM BATTLE");
        // The research a won wave left is credited here, once.
        if (profile->pendingResearch > 0.0f) {
            profile->addResearchPoints(profile->pendingResearch);
            profile->pendingResearch = 0.0f;
            profile->save();
        }
    }
    if (currentShipBuilder != nullptr) {
        // A step of zero seconds runs the designer's update once without moving its time on.
        currentShipBuilder->updateWindow(0.0f);
    }
    prepareDesigner();
    prepareFleetPanels();
    state.galaxyLoaded = true;
    if (currentShipBuilder != nullptr && currentShipBuilder->classSelector() != nullptr) {
        currentShipBuilder->classSelector()->refreshDesignSlots();
    }
    logMessage("xp_to_add_when_galaxy_loaded: %f", static_cast<double>(profile->pendingXp));
    if (menuManager != nullptr) {
        // The loading window itself is not in this list, as it still has to run until handOver.
        for (const int id : {MenuWindowMainMenu, MenuWindowOptions, MenuWindowCredits}) {
            menuManager->removeMenuWindow(id);
        }
    }
}

// The designer opens for the player in every mode, while the ship images are reloaded only in the
// fleet panel of the current mode. Each global view may be null, so each is tested first.
void GalaxyLoadingWindow::prepareDesigner() {
    PlayerProfile* profile = GameState::instance().profile;
    if (currentShipBuilder != nullptr && profile != nullptr) {
        currentShipBuilder->openForPlayer(*profile);
    }
    if (GameMode == gameModeConquest && currentGalaxyView != nullptr &&
        currentGalaxyView->fleetManagerPanel != nullptr) {
        currentGalaxyView->fleetManagerPanel->reloadShipImages();
    }
    if (GameMode == gameModeWaves && currentWavesView != nullptr && currentWavesView->fleetPanel != nullptr) {
        currentWavesView->fleetPanel->reloadShipImages();
    }
}

void GalaxyLoadingWindow::prepareFleetPanels() {
    // The designer's part palette follows the catalogue just built; the
    // ship collection's design buttons join here once that panel exists.
    if (currentShipBuilder != nullptr) {
        if (DesignerPanels* panels = DesignerPanels::of(*currentShipBuilder); panels != nullptr) {
            panels->rebuildPartList();
        }
    }
    if (GameMode == gameModeWaves && currentWavesView != nullptr && currentWavesView->fleetPanel != nullptr) {
        if (ShipCollectionPanel* manager = currentWavesView->fleetPanel->shipCollectionPanel()) {
            manager->createDesignButtons();
        }
    }
}

// Opens the window of the current mode. showPending is cleared first, so updateWindow does not
// call this again in the next frame.
void GalaxyLoadingWindow::handOver() {
    GameState& state = GameState::instance();
    showPending = false;
    logMessage("GALAXY LOADING HANDED OVER, DURATION SINCE THE WINDOW SHOWED: %ld MS", millisecondsSince(shownAt_));
    logPlayerWait(PlayerWait::FleetToMap, "HANDED OVER", false);
    state.galaxyLoaded = true;
    if (GameMode == gameModeConquest) {
        if (currentGalaxyView != nullptr) {
            currentGalaxyView->createHelpArrows();
        }
        showMenuWindow(menuManager, MenuWindowGalaxyMap, 3.5f);
        return;
    }
    if (GameMode == gameModeWaves) {
        // After a battle the waves are already under way, so the first wave is set up only for a
        // player who has just been loaded.
        if (!state.returningFromBattle) {
            logMessage("PLAYER IS NOT RETURNING FROM BATTLE SO INIT WAVEFLEET VIEW DATA");
            prepareFirstWave();
        }
        showMenuWindow(menuManager, MenuWindowWavesMode, 3.5f);
    }
}

// The queens are made first, since the wave view's lists are rebuilt afterwards; they are made
// even when there is no view to refresh.
void GalaxyLoadingWindow::prepareFirstWave() {
    PlayerProfile* profile = GameState::instance().profile;
    createSandboxQueens(profile, 1, 0.1f, 0.05f);
    if (currentWavesView == nullptr) {
        return;
    }
    currentWavesView->refreshWaveCounter(false);
    currentWavesView->rebuildQueenList();
    currentWavesView->drawHomeSystemState();
    if (currentWavesView->fleetPanel != nullptr) {
        currentWavesView->fleetPanel->refreshSlotButtons();
    }
}

}  // namespace game
