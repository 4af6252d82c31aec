// The waves window's queens window (count, difficulty range, "generate" and
// the rows of the next wave's queens, fading in after each generation) and
// its wave counter, which is built but stays invisible in this mode.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/QueenHoverData.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/ProgressBar.h"
#include "game/screens/WavesFleetAndBattleView.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileProgression.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr engine::RgbColor green{0, 255, 0};
constexpr engine::RgbColor yellow{255, 255, 0};
// The outline in buildQueensWindow is 550 high as well; rebuildQueenList measures its rows down
// from this figure, so the two must change together.
constexpr float queensHeight = 550.0f;
// Raises the whole row column: the first row's top comes to frame margin + 550 + 8 - 50, that is
// 508 above the margin.
constexpr float rowLift = 8.0f;

// The anchor is the edge of the arrow that faces the count box, so the gap to the box stays the
// same whatever the image's width. Gives null when the button could not be made, and the callers
// then leave it out.
GuiButton* arrowButton(int tag, const char* image, const Point& anchor, const Point& at) {
    GuiButton* button = createIconButton(tag, 30, 30, image);
    if (button != nullptr) {
        button->setAnchorPoint(anchor);
        button->setPosition(at);
    }
    return button;
}

// The slider's value reads after its name ("difficulty max 50%", written
// every frame): the bar's centred figure would sit under the knob, and in
// the dark of an empty track.
GuiSlider* difficultySlider(const char* name, const Point& at) {
    // Both difficulty sliders carry the same tag, so the tag alone does not tell them apart;
    // readSliders reads each through its own field.
    GuiSlider* slider = GuiSlider::create(name, WavesFleetAndBattleView::sliderTag, 1, 0.5f);
    if (slider == nullptr) {
        return nullptr;
    }
    slider->setAnchorPoint(Point(0.5f, 0.0f));
    slider->setPosition(at);
    if (ProgressBar* bar = slider->getBar(); bar != nullptr && bar->getValueLabel() != nullptr) {
        bar->getValueLabel()->setVisible(false);
    }
    if (slider->getValueLabel() != nullptr) {
        slider->getValueLabel()->setVisible(false);
    }
    return slider;
}

}  // namespace

// The curve 6t^5 - 15t^4 + 10t^3 starts and ends with no slope, so fades neither jump nor stop
// hard. At t = 0.25 it gives about 0.10, at 0.5 exactly 0.5. The clamp lets callers pass times
// before the start or past the end.
float WavesFleetAndBattleView::smootherStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

// Builds the window once; a further call returns at once and keeps the widgets and fields of the
// first. The decoration and gradient go into the shared NextWindowStyle before GuiWindow::create,
// which is not given them as arguments.
void WavesFleetAndBattleView::buildQueensWindow() {
    if (queensWindow != nullptr) {
        return;
    }
    const float w = static_cast<float>(engine::designWidth);
    const float h = static_cast<float>(engine::designHeight);
    NextWindowStyle& style = NextWindowStyle::instance();
    // Three diagonals across the square corners, 28 long each way. The fourth corner, bottom
    // right, needs none: the outline itself is cut there from (300, 28) to (272, 0).
    setNextWindowDecor({{{0.0f, 522.0f}, {28.0f, 550.0f}, 1},
                        {{28.0f, 0.0f}, {0.0f, 28.0f}, 1},
                        {{272.0f, 550.0f}, {300.0f, 522.0f}, 1}},
                       InterfaceColors::cyan);
    style.lineWidth = 5.0f;
    style.decorOn = true;
    style.decorPoints = {{273, 14}, {286, 27}, {10, 10}, {10, 540}, {290, 540}};
    style.gradientPosition = Point(0.01f, 0.0f);
    style.gradientRadius = 150.0f;
    // 300 wide and 550 high, with both sides drawn in by 4 between heights 189 and 361. The
    // decoration points and corner lines above are in these same coordinates and have to follow a
    // change of shape.
    std::vector<Point> outline = {{0, 0},     {0, 185},   {4, 189},   {4, 361},   {0, 365},   {0, 550},  {300, 550},
                                  {300, 365}, {296, 361}, {296, 189}, {300, 185}, {300, 28},  {272, 0}};
    queensWindow = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f, InterfaceColors::cyan,
                                     InterfaceColors::panelFill, "");
    if (queensWindow == nullptr) {
        logMessage("WAVES QUEENS WINDOW COULD NOT BE MADE");
        return;
    }
    // Both gaps come from the design height, so the top left corner stands equally far from the
    // left and top edges: with a height of 1000 it is at (150, 850). A positive hudScale moves it
    // 30 further left.
    queensShownPos = Point(0.15f * h - (hudScale > 0.0f ? 30.0f : 0.0f), h - 0.15f * h);
    // One whole design width to the left at the same height, so the slide out and back is purely
    // horizontal.
    queensHiddenPos = queensShownPos - Point(w, 0.0f);
    queensWindow->setAnchorPoint(Point(0.0f, 1.0f));
    queensWindow->setPosition(queensShownPos);
    queensWindow->setTag(GuiWindowFrameTag);
    addBlurWindow(queensWindow);
    addChildWithZ(queensWindow, 5);

    // The outline's own coordinates sit past the frame's margin.
    const Point m(windowFrameMargin, windowFrameMargin);
    // This size is the window's own, margin included, so positions taken from it go without m;
    // positions written in outline coordinates, such as (150, 190), have m added.
    const engine::Size size = queensWindow->getContentSize();
    engine::LabelBMFont* title = createLabel("futurism_19p.fnt", "QUEENS", Point(0.5f, 1.0f),
                                             Point(size.width / 2.0f, size.height - 20.0f), queensWindow, 4, 1.0f);
    title->setColor(yellow);

    // The reward row: built, never shown in this mode.
    const Point rewardAt = Point(150.0f, 190.0f) + m;
    destroyQueensLabel =
        createLabel("futurism_19p.fnt", "destroy queens", Point(0.5f, 1.0f), rewardAt, queensWindow, 4, 1.0f);
    queensArrow = createSprite("tutorial_arrow.png", Point(0.5f, 0.5f), rewardAt - Point(0.0f, 55.0f), queensWindow,
                               4, 1.0f);
    if (queensArrow != nullptr) {
        queensArrow->setColor(green);
    }
    const Point arrowAt = rewardAt - Point(0.0f, 55.0f);
    rewardMetalIcon = createGlowSymbol("resource_symbol_64.png", Point(0.5f, 0.5f), arrowAt + Point(-45.0f, -50.0f),
                                       queensWindow, 4, 0.65f);
    rewardResearchIcon = createGlowSymbol("research_symbol.png", Point(0.5f, 0.5f), arrowAt + Point(45.0f, -50.0f),
                                          queensWindow, 4, 0.65f);
    rewardMetalLabel = createLabel("futurism_19p.fnt", "1", Point(0.5f, 1.0f), arrowAt + Point(-45.0f, -80.0f),
                                   queensWindow, 4, 1.0f);
    rewardResearchLabel = createLabel("futurism_19p.fnt", "2", Point(0.5f, 1.0f), arrowAt + Point(45.0f, -80.0f),
                                      queensWindow, 4, 1.0f);
    // Hidden by visibility and not by opacity, because fadeQueenList goes on writing the opacity
    // of these same nodes and would otherwise bring them up with the rows.
    for (engine::Node* node : std::initializer_list<engine::Node*>{destroyQueensLabel, queensArrow, rewardMetalIcon,
                                                                   rewardResearchIcon, rewardMetalLabel,
                                                                   rewardResearchLabel}) {
        if (node != nullptr) {
            node->setVisible(false);
        }
    }
    rewardMetalLabel->setColor(green);
    rewardResearchLabel->setColor(green);

    GuiMenu* menu = GuiMenu::create(this);
    // Without the menu the window stays up with its title only. difficultyMaxSlider is then still
    // null, which makes readSliders return early.
    if (menu == nullptr) {
        return;
    }
    // With anchor and position at the origin, the menu's coordinates are the window's, so widgets
    // and plain labels can be placed from the same points.
    menu->setAnchorPoint(Point(0.0f, 0.0f));
    menu->setPosition(Point(0.0f, 0.0f));
    queensWindow->addChildWithZ(menu, 5);

    // The foot of the whole control column: in outline heights the button is at 35, the lower
    // slider at 95, the upper at 155 and the count box's centre at 235. Moving this point moves
    // them all.
    const Point generateAt = Point(150.0f, 35.0f) + m;
    if (GuiButton* generate = GuiButton::create(generateTag, GuiButton::KindStandard, InterfaceColors::cyan, 100, 32,
                                                InterfaceColors::panelFill)) {
        generate->setLabel("generate", "futurism_19p.fnt", 1.0f);
        generate->setAnchorPoint(Point(0.5f, 0.0f));
        generate->setPosition(generateAt);
        generate->tooltip = "generate queen fleet with given values";
        menu->addWidget(generate);
    }
    difficultyMaxSlider = difficultySlider("difficulty max", generateAt + Point(0.0f, 120.0f));
    difficultyMinSlider = difficultySlider("difficulty min", generateAt + Point(0.0f, 60.0f));
    for (GuiSlider* slider : {difficultyMaxSlider, difficultyMinSlider}) {
        if (slider != nullptr) {
            menu->addWidget(slider);
        }
    }

    // The count box 80 above the "difficulty max" slider.
    const Point boxAt = generateAt + Point(0.0f, 200.0f);
    const std::vector<Point> box = makeRectPolygon(70.0f, 30.0f);
    std::vector<Point> boxPoints = box;
    if (GuiWindow* countBox = GuiWindow::create(boxPoints.data(), static_cast<int>(boxPoints.size()), 0.0f,
                                                InterfaceColors::cyan, InterfaceColors::panelFill, "")) {
        countBox->setAnchorPoint(Point(0.5f, 0.5f));
        countBox->setPosition(boxAt);
        queensWindow->addChildWithZ(countBox, 3);
        const engine::Size boxSize = countBox->getContentSize();
        createLabel("futurism_16p.fnt", "count", Point(0.5f, 0.0f), Point(boxSize.width / 2.0f, boxSize.height + 2.0f),
                    countBox, 4, 1.0f);
        // The text is only a placeholder; readSliders writes the real one from queenCount and
        // maxQueens, "1/5" for a single queen.
        queenCountLabel = createLabel("futurism_24p.fnt", "1/4", Point(0.5f, 0.5f),
                                      Point(boxSize.width / 2.0f, boxSize.height / 2.0f), countBox, 4, 1.0f);
        queenCountLabel->setColor(green);
    }
    // The box is 70 wide, so its edge is 35 from the centre and an arrow starting at 45 leaves 10
    // between them. The down arrow mirrors this on the left, anchored by its right edge.
    if (GuiButton* up = arrowButton(countUpTag, "parts_page_forward_arrow.png", Point(0.0f, 0.5f),
                                    boxAt + Point(45.0f, 0.0f))) {
        menu->addWidget(up);
    }
    if (GuiButton* down = arrowButton(countDownTag, "parts_page_back_arrow.png", Point(1.0f, 0.5f),
                                      boxAt - Point(45.0f, 0.0f))) {
        menu->addWidget(down);
    }
}

// To be called once for each view: there is no early return here for a window that already exists,
// so another call would add a second one and point the fields at it.
void WavesFleetAndBattleView::buildWaveWindow() {
    const float w = static_cast<float>(engine::designWidth);
    const float h = static_cast<float>(engine::designHeight);
    NextWindowStyle& style = NextWindowStyle::instance();
    setNextWindowDecor({{{182.0f, 125.0f}, {200.0f, 107.0f}, 1}, {{0.0f, 107.0f}, {18.0f, 125.0f}, 1}},
                       InterfaceColors::cyan);
    style.lineWidth = 5.0f;
    style.decorOn = true;
    style.decorPoints = {{17, 33}, {33, 17}, {183, 33}, {167, 17}};
    style.gradientPosition = Point(0.0f, 1.0f);
    style.gradientRadius = 125.0f;
    std::vector<Point> outline = {{0, 30}, {0, 125}, {200, 125}, {200, 30}, {170, 0}, {30, 0}};
    waveWindow = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 10.0f, InterfaceColors::cyan,
                                   InterfaceColors::panelFill, "");
    if (waveWindow == nullptr) {
        logMessage("WAVES WAVE WINDOW COULD NOT BE MADE");
        return;
    }
    waveWindow->setAnchorPoint(Point(0.5f, 1.0f));
    waveWindow->setTag(GuiWindowFrameTag);
    addBlurWindow(waveWindow);
    addChildWithZ(waveWindow, 5);
    const engine::Size size = waveWindow->getContentSize();
    waveNumberLabel = createLabel("whiteGlowSmall.fnt", "123", Point(0.5f, 0.5f),
                                  Point(size.width / 2.0f, size.height / 2.0f - 20.0f), waveWindow, 4, 1.0f);
    waveNumberLabel->setColor(green);
    const Point numberAt = waveNumberLabel->getPosition();
    // Stands on the number's top edge, half the label's height above its centre. The height is
    // that of the placeholder digits at scale 1, so the number has to be made first.
    waveCaption = createLabel("whiteGlowSmall.fnt", "wave", Point(0.5f, 0.0f),
                              numberAt + Point(0.0f, waveNumberLabel->getContentSize().height / 2.0f), waveWindow, 4,
                              1.0f);
    waveShownPos = Point(w / 2.0f, 0.9f * h);
    // This window leaves upwards, by half the design height: with a height of 1000 its top edge
    // goes from 900 to 1400.
    waveHiddenPos = Point(w / 2.0f, 0.9f * h + 0.5f * h);
    waveWindow->setPosition(waveShownPos);
    // Built for the counter's sake; the waves mode never shows it.
    waveWindow->setVisible(false);
}

// Makes a new wave from queenCount and the difficulty range that readSliders last stored, then
// shows it. The rows are built from the profile's waveQueens, so the list is rebuilt only after
// the queens are made.
void WavesFleetAndBattleView::generateQueens() {
    logMessage("GENERATE QUEENS: %f", static_cast<double>(menuClock));
    PlayerProfile* profile = GameState::instance().profile;
    createSandboxQueens(profile, queenCount, difficultyMax, difficultyMin);
    if (profile != nullptr) {
        // The wave the next battle fights, as the profile holds it.
        for (std::size_t i = 0; i < profile->waveQueens.size(); ++i) {
            const GalaxyQueen* queen = profile->waveQueens[i];
            // An empty entry is logged with -1 instead of being skipped, so the numbers in the log
            // still match the places in the wave.
            logMessage("WAVE QUEEN %d SCORE: %f", static_cast<int>(i + 1),
                       queen != nullptr ? static_cast<double>(queen->queenScore) : -1.0);
        }
    }
    // Written without a profile too, with a count of 0, so that a tool waiting for the line gets
    // it after each generation.
    logMessage("WAVE QUEENS GENERATED: %d", profile != nullptr ? static_cast<int>(profile->waveQueens.size()) : 0);
    rebuildQueenList();
    // Starts the fade: fadeQueenList takes the new rows from transparent to opaque over the next
    // second of menuClock.
    lastGenerateTime = menuClock;
    // Every slot is open now: the locks go.
    if (fleetPanel != nullptr) {
        fleetPanel->refreshSlotButtons();
    }
}

// The count is raised first, so createNextWaveQueens gets the profile with the new number in it.
// lastGenerateTime is left alone, so the new rows do not start a fade of their own but take the
// opacity fadeQueenList works out from the earlier time. The wave number label is not rewritten
// here; refreshWaveCounter does that.
void WavesFleetAndBattleView::advanceWave() {
    PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        return;
    }
    profile->waveCount += 1;
    logMessage("NEXT WAVE: %d", static_cast<int>(profile->waveCount));
    createNextWaveQueens(*profile);
    logMessage("WAVE QUEENS GENERATED: %d", static_cast<int>(profile->waveQueens.size()));
    rebuildQueenList();
}

void WavesFleetAndBattleView::rebuildQueenList() {
    // queenRows holds plain pointers, and a row may be gone once it has left its parent, so the
    // list is emptied straight after. Both happen before the check below, so without a profile the
    // list ends up empty and not stale.
    for (QueenHoverData* row : queenRows) {
        row->removeFromParentWithCleanup(true);
    }
    queenRows.clear();
    PlayerProfile* profile = GameState::instance().profile;
    if (queensWindow == nullptr || profile == nullptr) {
        return;
    }
    // Rows 50 apart down from just under the title; the fifth keeps clear
    // of the count caption below it.
    const engine::Size size = queensWindow->getContentSize();
    float y = windowFrameMargin + queensHeight + rowLift;
    for (GalaxyQueen* queen : profile->waveQueens) {
        // Stepped before the row is made, so a row that fails leaves its place blank and the later
        // queens keep theirs. The tops run from 508 above the margin for the first to 308 for the
        // fifth.
        y -= queenRowStep;
        QueenHoverData* row = QueenHoverData::create();
        if (row == nullptr) {
            continue;
        }
        row->setAnchorPoint(Point(0.5f, 1.0f));
        row->setPosition(Point(size.width / 2.0f + 30.0f, y));
        queensWindow->addChildWithZ(row, 4);
        queenRows.push_back(row);
        row->setQueen(queen);
    }
    const BattleRewards rewards = computeBattleRewards(profile->waveQueens, true);
    if (rewardMetalLabel != nullptr) {
        // The cast cuts the fraction off: a reward of 12.9 reads "12".
        rewardMetalLabel->setLabelText(std::to_string(static_cast<int>(rewards.metal)));
    }
    if (rewardResearchLabel != nullptr) {
        rewardResearchLabel->setLabelText(std::to_string(static_cast<int>(rewards.research)));
    }
}

// Sets one opacity for all the rows. After a generation it rises over one second; with none yet
// and a battle's return still pending the rows stay transparent; otherwise they are fully shown. A
// quarter of a second in, the curve gives about 0.10 and the opacity is 26.
void WavesFleetAndBattleView::fadeQueenList() {
    float f = 1.0f;
    // A time of 0 stands for no generation. Once there is one it takes precedence, and
    // afterBattlePending no longer hides the list.
    if (lastGenerateTime > 0.0f) {
        f = smootherStep(std::min(menuClock - lastGenerateTime, 1.0f));
    } else if (afterBattlePending) {
        f = 0.0f;
    }
    const auto opacity = static_cast<uint8_t>(255.0f * f);
    for (QueenHoverData* row : queenRows) {
        row->setOpacity(opacity);
    }
    for (engine::Node* node : std::initializer_list<engine::Node*>{destroyQueensLabel, queensArrow, rewardMetalIcon,
                                                                   rewardResearchIcon, rewardMetalLabel,
                                                                   rewardResearchLabel}) {
        // The cast gives null both for a missing node and for one without an opacity, so either is
        // passed over.
        if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(node)) {
            rgba->setOpacity(opacity);
        }
    }
}

// Puts the label into its resting state first, which also ends a pop-in still running, as -1 makes
// updateWavePulse return. The pop-in then begins at scale 6 and opacity 0, the values
// updateWavePulse works out for its first moment, so nothing jumps.
void WavesFleetAndBattleView::refreshWaveCounter(bool popIn) {
    if (waveNumberLabel == nullptr) {
        return;
    }
    const PlayerProfile* profile = GameState::instance().profile;
    waveNumberLabel->setLabelText(std::to_string(profile != nullptr ? profile->waveCount : 0));
    waveNumberLabel->setOpacity(255);
    waveNumberLabel->setScale(1.0f);
    wavePulseStart = -1.0f;
    if (popIn) {
        waveNumberLabel->setScale(6.0f);
        waveNumberLabel->setOpacity(0);
        wavePulseStart = menuClock;
    }
}

void WavesFleetAndBattleView::updateWavePulse() {
    // Covers both values that mean no pop-in: the field's initial 0 and the -1 from
    // refreshWaveCounter.
    if (wavePulseStart <= 0.0f || waveNumberLabel == nullptr) {
        return;
    }
    const float s = smootherStep(std::min(menuClock - wavePulseStart, 1.0f));
    // Shrinks from 6 to 1 while the number fades in: after half a second the scale is 3.5 and the
    // opacity 127. The start time is not cleared at the end, so later calls go on writing scale 1
    // and opacity 255.
    waveNumberLabel->setScale((1.0f - s) * 5.0f + 1.0f);
    waveNumberLabel->setOpacity(static_cast<uint8_t>(255.0f * s));
}

int WavesFleetAndBattleView::difficultyPercent(const GuiSlider* slider) {
    // Rounded to the nearest per cent, not cut: 0.126 reads as 13. A missing slider counts as 0.
    return slider != nullptr ? static_cast<int>(std::lround(slider->getValue() * 100.0f)) : 0;
}

// Carries the controls' state into the fields generateQueens uses and writes it into the labels.
// Without the upper slider or a profile nothing is updated, the queen count and system number
// included.
void WavesFleetAndBattleView::readSliders() {
    PlayerProfile* profile = GameState::instance().profile;
    if (difficultyMaxSlider == nullptr || profile == nullptr) {
        return;
    }
    // The stored values never go below 0.01, while the names show the slider's own figure: at the
    // far left the label reads 0% and the wave is made with 0.01.
    difficultyMax = std::max(difficultyMaxSlider->getValue(), 0.01f);
    difficultyMin = difficultyMinSlider != nullptr ? std::max(difficultyMinSlider->getValue(), 0.01f) : 0.01f;
    for (auto [slider, name] : {std::pair{difficultyMaxSlider, "difficulty max "},
                                std::pair{difficultyMinSlider, "difficulty min "}}) {
        if (slider != nullptr && slider->getNameLabel() != nullptr) {
            slider->getNameLabel()->setLabelText(name + std::to_string(difficultyPercent(slider)) + "%");
        }
    }
    if (queenCountLabel != nullptr) {
        queenCountLabel->setLabelText(std::to_string(queenCount) + "/" + std::to_string(maxQueens));
    }
    if (systemNumberLabel != nullptr) {
        const GalaxyData* galaxy = GameState::instance().galaxy;
        // Without a galaxy the total is 0, so the label still gets a text, such as "1/0".
        const std::size_t systems = galaxy != nullptr ? galaxy->systems.size() : 0;
        systemNumberLabel->setLabelText(std::to_string(selectedSystemNumber) + "/" + std::to_string(systems));
    }
}

}  // namespace game
