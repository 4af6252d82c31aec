/*
 * Carries a research from its opening to the finished part. openForResearch chooses the rows and
 * cells, refreshSpecs turns the slider settings into research_, and applyResearch displays it and
 * keeps the cost that generate charges. generate settles the outcome in success_ and stamps a
 * start time; update then steps the roll, the result and the hand-over, each with its own time
 * stamp that is negative while idle. On success buildNewPart leaves a part number in newPart_ for
 * the hand-over. init must have succeeded first, because these steps use its labels, sliders and
 * node vectors.
 */
#include "game/catalogue/PartGenerationPanel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/PartSpecValueNode.h"
#include "game/catalogue/PartUpgradeNode.h"
#include "game/catalogue/ResearchPartBuilder.h"
#include "game/catalogue/ResearchTags.h"
#include "game/catalogue/TechTree.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/gui/PolylineGeometry.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float W = PartGenerationPanel::panelWidth;
constexpr float H = PartGenerationPanel::panelHeight;
constexpr float base = 95.0f;
constexpr float slideSeconds = 0.5f;
constexpr float openSetting = 0.5f;
// The first setting row's top, and the gap between rows.
constexpr float rowsTop = H - 75.0f;
constexpr float rowGap = 6.0f;
// The result cells: the first pair's top, the step between pairs.
constexpr float cellsTop = base + 300.0f;
constexpr float cellStep = 50.0f;
constexpr float scrambleInterval = 0.05f;
constexpr float resultGrowSeconds = 0.5f;
constexpr float messageSeconds = 4.0f;
// Let the message line choose its sound from the text.
constexpr int messageSoundByText = -1;
const Point parked(-2000.0f, -2000.0f);
const engine::RgbColor yellow{255, 255, 0};
const engine::RgbColor successGreen{0, 255, 0};
const engine::RgbColor failureRed{255, 25, 0};
// The characters the result flickers through while rolling.
constexpr char scrambleCharacters[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                                       'X', 'Z', 'Y', 'K', 'L', 'B', 'K', 'Y', 'W', 'Q'};

// How affordable a cost is: 1 (green) when it is small against the points
// held, 0 (red) once it reaches them. Nothing to pay is always affordable.
float affordability(float cost, float points) {
    // Tested before the points, so that a free research is green even for a player who holds none.
    if (cost <= 0.0f) {
        return 1.0f;
    }
    // Also keeps the division below from dividing by zero.
    if (points <= 0.0f) {
        return 0.0f;
    }
    // A cost of 25 against 100 points gives 0.75. A cost of 150 against 100 is capped at a ratio
    // of 1 and gives 0.
    return 1.0f - std::min(cost / points, 1.0f);
}

}  // namespace

PartGenerationPanel::PartGenerationPanel(ResearchPanelHost host) : host_(std::move(host)) {}

PartGenerationPanel::~PartGenerationPanel() = default;

PartGenerationPanel* PartGenerationPanel::create(ResearchPanelHost host) {
    auto* panel = new PartGenerationPanel(std::move(host));
    // A panel whose init failed is released here and is not handed to the autorelease pool as
    // well, so it is given up exactly once.
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    return engine::autoreleased(panel);
}

engine::Node* PartGenerationPanel::getSpecsBox() const {
    return specsBox_;
}

PartUpgradeNode* PartGenerationPanel::upgradeNode(int stat) const {
    // Returns null for a number outside 0 to partStatCount - 1. Inside that range the index is
    // valid because init made one row for each statistic.
    return stat >= 0 && stat < partStatCount ? upgradeNodes_[static_cast<std::size_t>(stat)] : nullptr;
}

PartSpecValueNode* PartGenerationPanel::specNode(int stat) const {
    return stat >= 0 && stat < partStatCount ? specNodes_[static_cast<std::size_t>(stat)] : nullptr;
}

bool PartGenerationPanel::isRolling() const {
    // The three stamps follow one another without a gap on success: updateResult clears
    // resultStart_ and, in the same call, buildNewPart sets handoverTime_. The test for zero or
    // more relies on menuClock not being negative.
    return generationStart_ >= 0.0f || resultStart_ >= 0.0f || handoverTime_ >= 0.0f;
}

bool PartGenerationPanel::isBusy() const {
    return isRolling() || (researchPanel_ != nullptr && researchPanel_->isRevealing());
}

void PartGenerationPanel::openForResearch(int tag) {
    slide_.show(this, slideSeconds);
    if (researchPanel_ != nullptr) {
        researchPanel_->hide();
    }
    // Clearing all three stamps keeps a stage of an earlier research from finishing against the
    // new tag, which buildNewPart would otherwise read.
    resultStart_ = -1.0f;
    handoverTime_ = -1.0f;
    generationStart_ = -1.0f;
    resultLabel_->setLabelText("-");
    resultLabel_->setColor(yellow);
    resultLabel_->setOpacity(255);
    resultLabel_->setScale(1.0f);
    resultLabel_->cancelActions();

    // An unknown tag leaves the size at 0 and all rows and cells hidden, and generate refuses to
    // run for it.
    partSize_ = 0;
    const ResearchTagInfo* info = findResearchTag(tag);
    if (info != nullptr) {
        titleLabel_->setLabelText(info->title);
        partSize_ = info->sizePixels;
    }
    researchTag_ = tag;

    // Each tag shows its own choice of statistics, so everything is hidden first and only the
    // listed rows and cells are brought back.
    for (PartUpgradeNode* row : upgradeNodes_) {
        row->setVisible(false);
        row->setPosition(parked);
    }
    for (PartSpecValueNode* cell : specNodes_) {
        cell->setVisible(false);
    }
    if (info == nullptr) {
        logMessage("PART GENERATOR ACTIVATED WITH CATEGORY: %d  SIZE: %d", tag, partSize_);
        return;
    }
    for (std::size_t i = 0; i < info->upgradeRows.size(); ++i) {
        // The tag's list must hold valid statistic numbers, since upgradeNode gives null for
        // others and the row is used directly.
        PartUpgradeNode* row = upgradeNode(info->upgradeRows[i]);
        row->setVisible(true);
        const float rowHeight = row->getContentSize().height;
        // The first row's top is at 675. Rows 60 units high would follow at 609 and 543, each step
        // being the height plus the gap of 6.
        row->setPosition(Point(W / 2.0f, rowsTop - (rowHeight + rowGap) * static_cast<float>(i)));
        row->getSlider()->setValueAtOnce(openSetting);
    }

    // Result cells in pairs, the first of a pair left, a last one alone in
    // the middle; the box behind them centred on them.
    const std::vector<PartStat> cells = researchSpecRows(*info);
    float sumX = 0.0f;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Three cells land at (130, 395), (250, 395) and, alone in its row, (190, 345). The
        // integer division i / 2 gives both cells of a pair the same row.
        const bool alone = i % 2 == 0 && i + 1 == cells.size();
        const float x = alone ? W / 2.0f - 60.0f : (i % 2 == 0 ? W / 2.0f - 120.0f : W / 2.0f);
        const float y = cellsTop - cellStep * static_cast<float>(i / 2);
        PartSpecValueNode* cell = specNode(cells[i]);
        cell->setPosition(Point(x, y));
        cell->setVisible(true);
        sumX += x;
    }
    if (!cells.empty()) {
        // For those three cells the mean is (130 + 250 + 190) / 3 = 190. A full pair also averages
        // 190, so the box changes place only if the offsets above do. The check for an empty list
        // avoids dividing by zero.
        specsBox_->setPosition(Point(sumX / static_cast<float>(cells.size()), specsBox_->getPositionY()));
    }
    if (const std::optional<ResearchBalance> balance = researchBalance(tag); balance && tag == 205) {
        logMessage("MIN_SHIELD_ARC: %f   MAX_SHIELD_ARC: %f", static_cast<double>(balance->kind.arc.min),
                   static_cast<double>(balance->kind.arc.max));
    }
    logMessage("PART GENERATOR ACTIVATED WITH CATEGORY: %d  SIZE: %d", tag, partSize_);
    // Computes at once, so that the boxes and generate do not work with the previous research's
    // figures until the next update.
    refreshSpecs();
}

void PartGenerationPanel::hide(bool keepResearchPanelClosed) {
    slide_.hide(this, slideSeconds);
    if (!keepResearchPanelClosed && researchPanel_ != nullptr) {
        researchPanel_->show();
    }
}

void PartGenerationPanel::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    // Only a release acts, so pressing or dragging has no effect here. The probability needs no
    // handling beyond the log line, as refreshSpecs reads the slider's bar itself.
    if (eventCode != GuiEventReleased) {
        return;
    }
    if (widgetTag == closeTag) {
        hide(false);
    } else if (widgetTag == generateTag) {
        generate();
    } else if (widgetTag == probabilityTag) {
        logMessage("RESEARCH CHANCE SET: %d%%", static_cast<int>(probabilitySlider_->getValue() * 100.0f));
    }
}

void PartGenerationPanel::showMessage(const char* text) const {
    // The host's callback may be empty; the text is logged either way.
    if (host_.showInfoMessage) {
        host_.showInfoMessage(text, messageSeconds, messageSoundByText);
    }
    logMessage("PART GENERATOR: %s", text);
}

// Checks everything that can refuse the research before it touches the points, so a refused call
// costs nothing. Only after that does it draw, charge and start the roll.
void PartGenerationPanel::generate() {
    if (isBusy()) {
        logMessage("PART GENERATOR IS BUSY: GENERATE IGNORED");
        return;
    }
    PlayerProfile* profile = GameState::instance().profile;
    const ResearchTagInfo* info = findResearchTag(researchTag_);
    if (profile == nullptr || info == nullptr) {
        logMessage("PART GENERATOR HAS NO PROFILE OR RESEARCH: GENERATE IGNORED");
        return;
    }
    profile->ensureTechTree();
    if (profile->techTree != nullptr) {
        int researched = 0;
        for (const PartSpec* part : profile->techTree->partsOfKindAndSize(info->unitType, info->partSize)) {
            // Only unlocked parts count towards the cap; one that is still locked takes no place.
            // With a cap of 3, the third unlocked part closes this kind and size.
            researched += part->unlock_state == PartUnlocked ? 1 : 0;
        }
        if (researched >= researchCap(info->unitType, info->partSize)) {
            showMessage("no more parts of this kind can be researched");
            return;
        }
    }
    // Holding exactly the cost is enough: 12 points pay for a cost of 12 and leave 0.
    if (profile->researchPoints < researchCost_) {
        showMessage("not enough research points for part");
        return;
    }
    // Takes the bar's displayed value, the one refreshSpecs prices and update prints, so the roll
    // uses the same source as the figures on screen.
    const float probability = probabilitySlider_->getBar()->displayedValue;
    // Used for the log only, and truncated: 0.755 becomes 75. The draw is judged on the
    // probability itself.
    const auto count = static_cast<int>(static_cast<double>(probability) * 100.0);
    const int draw = engine::gameRand();
    // The outcome is fixed here, before the animation starts. updateRoll only announces it and
    // updateResult acts on it.
    success_ = researchRollSucceeds(probability, draw);
    logMessage("PROB_VECTOR_VALUES: %d OF 100 SUCCEED", count);
    logMessage("PROB VALUE: %d  RESEARCH_PORB: %f  PROB_COUNT: %d", success_ ? 1 : 0, static_cast<double>(probability),
               count);

    logMessage("RESEARCH SPENDS %.1f OF %.1f POINTS", static_cast<double>(researchCost_),
               static_cast<double>(profile->researchPoints));
    profile->researchPoints -= researchCost_;
    profile->lastGainTimes[CounterResearchSpent] = engine::currentTimeSeconds();
    resultStart_ = -1.0f;
    handoverTime_ = -1.0f;
    // Stamped from the clock that update reads, so the elapsed time starts at zero.
    generationStart_ = menuClock;
}

void PartGenerationPanel::update(float dt) {
    const float now = menuClock;
    // The order matters. When the roll ends, updateResult runs in the same frame with no time
    // elapsed and sets the result label to its starting scale before it is drawn.
    updateRoll(now);
    updateResult(now);
    updateHandover(now);
    for (PartUpgradeNode* row : upgradeNodes_) {
        row->update(dt);
    }
    const ProgressBar* bar = probabilitySlider_->getBar();
    engine::setLabelStringFormatted(probabilityLabel_, 32, "%d%%", static_cast<int>(bar->displayedValue * 100.0f));
    probabilityLabel_->setColor(byteColor(bar->fillColor));
    // Comes after the rows' update, so the figures use this frame's settings. The button is set
    // last to take in any stage that began or ended above.
    refreshSpecs();
    generateButton_->setDisabled(isBusy());
}

void PartGenerationPanel::updateRoll(float now) {
    if (generationStart_ < 0.0f) {
        return;
    }
    // The elapsed time is capped at the roll's length, so the eased value ends at exactly 1 even
    // after a long frame. The test further down relies on that to finish the roll.
    const float e = smootherstep(std::min(now - generationStart_, rollSeconds) / rollSeconds);
    float opacity = 1.0f;
    // The markers fade in over the first 0.05 of the way and out over the last 0.05: e = 0.02
    // gives 0.4, e = 0.975 gives 0.5, and between the two they are fully opaque.
    if (e < 0.5f) {
        opacity = std::min(e / 0.05f, 1.0f);
    } else if (e >= 0.95f) {
        opacity = 1.0f - (e - 0.95f) / 0.05f;
    }
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        if (markers_[i] == nullptr) {
            continue;
        }
        // One e drives both markers, so they set out and arrive together although their paths
        // differ.
        markers_[i]->setPosition(pointAlongPolyline(paths_[i], e));
        markers_[i]->setRotation(now * 70.0f + (i == 0 ? 90.0f : 135.0f));
        markers_[i]->setOpacity(opacityFromFraction(opacity));
    }
    // Runs before the end test, so on the last frame the final word replaces the scrambled text.
    scrambleResult(now);
    if (e < 1.0f) {
        return;
    }
    playInterfaceSound(success_ ? SoundId::ResearchSuccess : SoundId::ResearchFail);
    resultLabel_->setLabelText(success_ ? "success" : "failure");
    resultLabel_->setColor(success_ ? successGreen : failureRed);
    // Starts invisible; updateResult fades the word in from here.
    resultLabel_->setOpacity(0);
    resultStart_ = now;
    generationStart_ = -1.0f;
}

void PartGenerationPanel::scrambleResult(float now) {
    // Limits the flicker to one new text per 0.05 s, at most 20 a second, whatever the frame rate.
    if (now - lastScramble_ <= scrambleInterval) {
        return;
    }
    std::string text(7, ' ');
    for (char& c : text) {
        // sizeof serves as the number of characters because each takes one byte. The draw comes
        // from visualRand, while the outcome was drawn from gameRand.
        c = scrambleCharacters[engine::visualRand() % static_cast<int>(sizeof scrambleCharacters)];
    }
    resultLabel_->setLabelText(text);
    resultLabel_->setColor(yellow);
    resultLabel_->setOpacity(255);
    lastScramble_ = now;
}

void PartGenerationPanel::updateResult(float now) {
    if (resultStart_ < 0.0f) {
        return;
    }
    const float shown = now - resultStart_;
    const float s = std::min(shown, resultGrowSeconds) / resultGrowSeconds;
    // Shrinks the word from six times its size to normal over 0.5 s while it fades in: at 0.25 s
    // the scale is 3.5 and the opacity one half. It then rests until resultSeconds have passed.
    resultLabel_->setScale((1.0f - s) * 5.0f + 1.0f);
    resultLabel_->setOpacity(opacityFromFraction(s));
    if (shown < resultSeconds) {
        return;
    }
    // After a failure this is all that happens. The window stays, the word remains, and the panel
    // is free for another try.
    resultStart_ = -1.0f;
    if (success_) {
        buildNewPart();
        // Closes the window also when buildNewPart gave up before reaching its own hide.
        hide(false);
    }
}

void PartGenerationPanel::updateHandover(float now) {
    if (handoverTime_ < 0.0f || now - handoverTime_ <= handoverSeconds) {
        return;
    }
    // Cleared before the reveal, so from here on isBusy depends on the research panel's
    // isRevealing.
    handoverTime_ = -1.0f;
    // Takes the number out so that it is handed over once. A number is kept through the wait
    // instead of a pointer, and the part is looked up in the tree as it stands now.
    const int32_t part = std::exchange(newPart_, -1);
    PlayerProfile* profile = GameState::instance().profile;
    if (researchPanel_ != nullptr && profile != nullptr && profile->techTree != nullptr) {
        researchPanel_->revealNewPart(profile->techTree->findPartSpec(part));
    }
}

namespace {

// The figures the tree now holds for the new part, one a line, so that each
// can be read on its own.
void logGeneratedPart(const PartSpec& part) {
    logMessage("GENERATED PART: %d", part.part_num);
    // The pairs hold floats, so the price is converted and printed like the other figures: 250
    // appears as 250.00.
    const std::pair<const char*, float> figures[] = {
        {"DAMAGE", part.projectile_damage},  {"RANGE", part.range},
        {"FIELD OF FIRE", part.fov},         {"THRUST", part.engine_thrust},
        {"SHIELD", part.shield_max_value},   {"ARMOR", part.absorber_strenght},
        {"POWER USE", part.power_draw},      {"POWER GEN", part.power_production},
        {"MASS", part.mass},                 {"PRICE", static_cast<float>(part.part_price)},
    };
    for (const auto& [name, value] : figures) {
        logMessage("GENERATED PART %s: %.2f", name, static_cast<double>(value));
    }
}

}  // namespace

void PartGenerationPanel::buildNewPart() {
    logMessage("DELAYD PART GENERATION");
    generationStart_ = -1.0f;
    PlayerProfile* profile = GameState::instance().profile;
    const ResearchTagInfo* info = findResearchTag(researchTag_);
    if (profile == nullptr || info == nullptr) {
        logMessage("ERROR IN PART CREATION!");
        return;
    }
    profile->ensureTechTree();
    TechTree* tree = profile->techTree;
    if (tree == nullptr) {
        logMessage("ERROR IN PART CREATION!");
        return;
    }
    // research_ holds the figures of the last refreshSpecs, those on display, because update
    // refreshes them after the result step.
    const ResearchBuildOrder order = researchBuildOrder(researchTag_, researchGeneratedPart(*info, research_));
    const int32_t partNumber = buildResearchPart(order, *tree, *profile);
    // A negative number means that nothing was built. A number the tree cannot find ends in the
    // same error, so neither the host nor the hand-over receives it.
    const PartSpec* made = partNumber >= 0 ? tree->findPartSpec(partNumber) : nullptr;
    if (made == nullptr) {
        logMessage("ERROR IN PART CREATION!");
        return;
    }
    logGeneratedPart(*made);
    if (host_.addPartButton) {
        host_.addPartButton(partNumber);
    }
    // The wait starts only once the part exists. newPart_ is set together with the stamp, since
    // updateHandover reads it as soon as the time is up.
    handoverTime_ = menuClock;
    newPart_ = partNumber;
    hide(false);
}

void PartGenerationPanel::refreshSpecs() {
    PartStatValues settings{};
    // Reads every row, hidden ones included, so the settings are indexed by statistic like the
    // rows. The tag passed along tells the computation which research is meant.
    for (std::size_t k = 0; k < upgradeNodes_.size(); ++k) {
        settings[k] = upgradeNodes_[k]->setting();
    }
    const float probability = probabilitySlider_->getBar()->displayedValue;
    research_ = computePartResearch(researchTag_, settings, probability);
    applyResearch();
}

// Shows the research on the rows, cells and boxes.
void PartGenerationPanel::applyResearch() {
    for (int k = 0; k < partStatCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const ResearchCell& cell = research_.cells[index];
        // A cell that is not shown keeps its old contents, which stay unseen because
        // openForResearch hid it.
        if (!cell.shown) {
            continue;
        }
        upgradeNodes_[index]->setCost(research_.statCost[index]);
        specNodes_[index]->inverted = cell.inverted;
        specNodes_[index]->setValue(cell.value, cell.max, cell.min);
    }
    // Stored before the profile check, so the getters are current even when there is no profile.
    // The labels need one, as the cost's colour compares it with the points held.
    researchCost_ = research_.researchCost;
    partPrice_ = research_.partPrice;
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        return;
    }
    engine::setLabelStringFormatted(researchCostLabel_, 32, "%.1f", static_cast<double>(researchCost_));
    // The price loses its fraction, 99.9 showing as 99, and the cost above is rounded to one
    // decimal. generate compares and charges the unrounded cost.
    engine::setLabelStringFormatted(priceLabel_, 32, "%d", static_cast<int>(partPrice_));
    researchCostLabel_->setColor(qualityColor(affordability(researchCost_, profile->researchPoints)));
}

}  // namespace game
