/*
 * Runs the panel once it is built: it counts researched parts, passes button releases to the
 * generator and plays the reveal that ends in an unlock. A new part enters through revealNewPart,
 * which starts it or queues its number; update then moves the reveal along until completeResearch
 * unlocks the part and starts the "new part" label. Progress is worked out from start times on the
 * menu clock, not added up from dt, and a negative start time means idle. Those start times, the
 * revealed part's number and the queue are the state that ties the steps together, so they must
 * change together.
 */
#include "game/catalogue/TechTreePanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/DrawNode.h"
#include "game/catalogue/PartGenerationPanel.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/ResearchRevealShader.h"
#include "game/catalogue/ResearchTags.h"
#include "game/catalogue/TechTree.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Also the pause before a queued part may start, so changing it alters both the label's animation
// and the spacing of reveals.
constexpr float labelGrowSeconds = 0.75f;
constexpr float selectFadeSeconds = 0.2f;
constexpr float previewWidth = 160.0f;

// Null without a profile, so callers must check. ensureTechTree has to come before the pointer is
// read.
TechTree* playerTree() {
    PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        return nullptr;
    }
    profile->ensureTechTree();
    return profile->techTree;
}

}  // namespace

TechTreePanel::TechTreePanel(ResearchPanelHost host) : host_(std::move(host)) {}

// The generator can outlive this panel through its parent's reference, so its pointer back here is
// cleared before the panel's own reference is dropped. The null checks also cover a panel whose
// init failed partway.
TechTreePanel::~TechTreePanel() {
    if (generator_ != nullptr) {
        generator_->setResearchPanel(nullptr);
        generator_->release();
    }
    if (revealProgram_ != nullptr) {
        revealProgram_->release();
    }
}

// A failed init drops the only reference, which destroys the panel. A successful one is returned
// autoreleased, so the caller must add it to a parent or retain it to keep it.
TechTreePanel* TechTreePanel::create(ResearchPanelHost host) {
    auto* panel = new TechTreePanel(std::move(host));
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    return engine::autoreleased(panel);
}

void TechTreePanel::onEnter() {
    Node::onEnter();
    placeGenerator();
}

void TechTreePanel::placeGenerator() {
    // Does nothing if the generator already has a parent, so a host's placement stands and
    // entering the scene again does not add it twice. It becomes a sibling of this panel, not a
    // child, and so does not slide with it.
    if (generator_ == nullptr || generator_->getParent() != nullptr || getParent() == nullptr) {
        return;
    }
    getParent()->addChild(generator_);
}

GuiButton* TechTreePanel::researchButton(int tag) const {
    for (GuiButton* button : researchButtons_) {
        if (button->getTag() == tag) {
            return button;
        }
    }
    return nullptr;
}

engine::LabelBMFont* TechTreePanel::countLabel(int tag) const {
    const auto found = countLabels_.find(tag);
    return found != countLabels_.end() ? found->second : nullptr;
}

const std::vector<Point>& TechTreePanel::circuitPath(int key) const {
    // Gives the reference something lasting to point to when the key is unknown; callers test for
    // an empty path.
    static const std::vector<Point> none;
    const auto found = circuitPaths_.find(key);
    return found != circuitPaths_.end() ? found->second : none;
}

void TechTreePanel::show() {
    if (!slide_.show(this)) {
        return;
    }
    refreshCounts();
    if (generator_ != nullptr) {
        generator_->hide(false);
    }
}

void TechTreePanel::hide() {
    slide_.hide(this);
}

void TechTreePanel::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (eventCode != GuiEventReleased) {
        return;
    }
    if (widgetTag == closeTag) {
        hide();
        return;
    }
    // The lookup filters out tags that don't belong to a research button, so other widgets' events
    // are ignored.
    const ResearchTagInfo* info = findResearchTag(widgetTag);
    if (info != nullptr && info->hasButton && generator_ != nullptr) {
        generator_->openForResearch(widgetTag);
    }
}

// Works out every counter afresh from the tree, so it can be called at any time. Without a tree
// each count is 0.
void TechTreePanel::refreshCounts() {
    const TechTree* tree = playerTree();
    for (GuiButton* button : researchButtons_) {
        int32_t unitType = -1;
        int32_t partSize = -1;
        researchTagToKindAndSize(button->getTag(), unitType, partSize);
        int researched = 0;
        if (tree != nullptr) {
            for (const PartSpec* part : tree->partsOfKindAndSize(unitType, partSize)) {
                researched += part->unlock_state == PartUnlocked ? 1 : 0;
            }
        }
        const int cap = researchCap(unitType, partSize);
        engine::LabelBMFont* label = countLabel(button->getTag());
        engine::setLabelStringFormatted(label, 32, "%d/%d", researched, cap);
        // With a cap of 5 and 2 researched the label reads "2/5" and the button stays usable. A
        // cap of 0 disables it at once, since 0 >= 0. Nothing here enables a button again.
        if (researched >= cap) {
            button->setDisabled(true);
        }
        // A kind that can take no parts shows red with its "0/0".
        const float filled = cap > 0 ? static_cast<float>(researched) / static_cast<float>(cap) : 0.0f;
        label->setColor(qualityColor(filled));
    }
}

void TechTreePanel::update(float dt) {
    if (generator_ != nullptr) {
        generator_->update(dt);
    }
    drawCircuits();
    // One clock reading serves the whole step. When updateReveal completes a part, the label's
    // start time equals this reading, so the queue check below sees 0 seconds elapsed and holds
    // the next part back.
    const float now = menuClock;
    updateNewPartLabel(now);
    updateReveal(now);
    // A queued part starts once the last one's "new part" label has grown in.
    if (revealStart_ < 0.0f && !queuedParts_.empty() &&
        (newPartLabelStart_ < 0.0f || now - newPartLabelStart_ >= labelGrowSeconds)) {
        const int32_t next = queuedParts_.front();
        queuedParts_.pop_front();
        const TechTree* tree = playerTree();
        // The queue holds part numbers, so the part is looked up again here. One the tree no
        // longer has is dropped, and the next is tried on the following frame.
        if (const PartSpec* part = tree != nullptr ? tree->findPartSpec(next) : nullptr) {
            startReveal(*part);
        }
    }
}

void TechTreePanel::updateNewPartLabel(float now) {
    if (newPartLabelStart_ < 0.0f) {
        return;
    }
    const float s = smootherstep(std::min(now - newPartLabelStart_, labelGrowSeconds) / labelGrowSeconds);
    // The label shrinks into place: scale 6 at s = 0, 3.5 at s = 0.5 and 1 at the end, while its
    // opacity rises.
    newPartLabel_->setScale((1.0f - s) * 5.0f + 1.0f);
    if (s < 1.0f) {
        newPartLabel_->setOpacity(opacityFromFraction(s));
    } else {
        // Once settled, the label pulses between 125 and 255, which stays within a byte. This goes
        // on until startReveal resets the start time.
        newPartLabel_->setOpacity(static_cast<uint8_t>(std::sin(now * 2.0f) * 65.0f + 190.0f));
    }
}

void TechTreePanel::revealNewPart(const PartSpec* part) {
    if (part == nullptr) {
        return;
    }
    // Also true between two reveals while parts still wait, so a newcomer joins the back and the
    // order of arrival is kept. With an empty queue it starts at once, even if the last label is
    // still animating.
    if (isRevealing()) {
        logMessage("REVEAL OF PART %d WAITS FOR THE ONE RUNNING", part->part_num);
        queuedParts_.push_back(part->part_num);
        return;
    }
    startReveal(*part);
}

void TechTreePanel::startReveal(const PartSpec& part) {
    logMessage("NEXT PART UNIT_TYPE: %d SIZE: %d PART_ID:%d SCORE:%f", part.unit_type, part.part_size, part.part_num,
               static_cast<double>(part.part_score));
    selectLabel_->startAction(engine::FadeOut::create(selectFadeSeconds));
    const std::vector<Point>& path = circuitPath(researchPathKey(part.unit_type));
    // A kind without a line leaves the previous path in place, and the dot runs along that one.
    if (!path.empty()) {
        selectedPath_ = path;
    }
    revealedPart_ = part.part_num;
    revealStart_ = menuClock;
    // Removed before loadPreview, which may return without setting a new icon; otherwise the
    // previous part's icon would stay in the frame.
    if (preview_ != nullptr) {
        removeChildNode(preview_, true);
        preview_ = nullptr;
    }
    playInterfaceSound(SoundId::ResearchSelectConnection);
    revealSoundPlayed_ = false;
    if (PlayerProfile* profile = GameState::instance().profile) {
        // Counted when the reveal starts, not when the part is unlocked.
        profile->statistics[StatPartsResearched] += 1.0f;
    }
    loadPreview(part);
    newPartLabelStart_ = -1.0f;
    newPartLabel_->setScale(0.0f);
    newPartLabel_->setOpacity(0);
}

// The part's icon in the frame, under a fresh reveal shader. A missing icon
// leaves the frame empty; the reveal runs all the same.
void TechTreePanel::loadPreview(const PartSpec& part) {
    // The icon is stored under the player's name, so without a valid name there is no path to load
    // from.
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr || !isValidPlayerName(profile->name)) {
        return;
    }
    const std::string file =
        engine::formatGamePath("%s\\PLAYERS\\%s\\PART_ICONS\\SHIP_PART_%d.png",
                               GameState::instance().searchPath.c_str(), profile->name.c_str(), part.part_num);
    engine::Sprite* preview = engine::Sprite::createFromFile(file);
    const float width = preview != nullptr ? preview->getContentSize().width : 0.0f;
    // A zero width is treated as a missing icon because the scale below divides by it.
    if (preview == nullptr || width <= 0.0f) {
        logMessage("RESEARCH PREVIEW: NO ICON FOR PART %d", part.part_num);
        return;
    }
    preview->setAnchorPoint(Point(0.5f, 0.5f));
    // Brings every icon to the same width: one 320 wide is scaled by 0.5. The height follows in
    // proportion.
    preview->setScale(previewWidth / width);
    preview->setPosition(frame_->getPosition());
    addChild(preview);
    preview_ = preview;

    // The old program is let go only once a new icon has loaded. If loading fails it stays held,
    // but preview_ is null and updateReveal then leaves it alone.
    if (revealProgram_ != nullptr) {
        revealProgram_->release();
    }
    revealProgram_ = createResearchRevealProgram();
    // Without a program the icon is already in the frame and simply shows from the start, with no
    // fade.
    if (revealProgram_ == nullptr) {
        return;
    }
    // Kept across frames for the uniform updates in updateReveal; the next loadPreview or the
    // destructor releases it.
    revealProgram_->retain();
    revealProgram_->setUniform1f("fade_in_ratio", 0.0f);
    revealProgram_->setUniform1f("time", 0.0f);
    const engine::Size size = preview->getContentSize();
    revealProgram_->setUniform2f("resolution", size.width, size.height);
    preview->setShaderProgram(revealProgram_);
}

void TechTreePanel::updateReveal(float now) {
    if (revealStart_ < 0.0f || revealedPart_ < 0) {
        return;
    }
    const float elapsed = now - revealStart_;
    // Negative while the dot travels, 0 at 1.5 s, 0.5 at 2.5 s and exactly 1 from 3.5 s on. Its
    // sign and its end value drive the two later stages, so a long frame can skip ahead without
    // missing one.
    const float fade = std::min(elapsed - dotSeconds, revealSeconds - dotSeconds) * 0.5f;
    const float p = smootherstep(elapsed / dotSeconds);
    if (!selectedPath_.empty()) {
        glowDot_->setPosition(pointAlongPolyline(selectedPath_, p));
    }
    glowDot_->setRotation(now * 70.0f + 90.0f);
    // Fades the dot in over the first 5% of the eased path and out over the last 5%: p = 0.025 and
    // p = 0.975 both give half brightness.
    float brightness = 1.0f;
    if (p < 0.5f) {
        brightness = std::min(p / 0.05f, 1.0f);
    } else if (p >= 0.95f) {
        brightness = 1.0f - (p - 0.95f) / 0.05f;
    }
    glowDot_->setOpacity(opacityFromFraction(brightness));
    if (fade >= 0.0f) {
        if (revealProgram_ != nullptr && preview_ != nullptr) {
            revealProgram_->setUniform1f("fade_in_ratio", std::min(fade, 1.0f));
            revealProgram_->setUniform1f("time", now);
        }
        // fade stays at or above 0 for many frames, so the flag, cleared in startReveal, limits
        // the sound to one per reveal. It plays even when there is no icon.
        if (!revealSoundPlayed_) {
            playInterfaceSound(SoundId::ResearchEffect);
            revealSoundPlayed_ = true;
        }
    }
    if (fade >= 1.0f) {
        // Clears revealStart_, so the early return above stops it from running twice for one part.
        completeResearch();
    }
}

void TechTreePanel::completeResearch() {
    // Copied first because revealedPart_ is reset below while the number is still needed.
    const int32_t partNumber = revealedPart_;
    TechTree* tree = playerTree();
    PartSpec* part = tree != nullptr ? tree->partSpec(partNumber) : nullptr;
    if (tree != nullptr) {
        tree->markPartPickedUp(partNumber);
    }
    if (part != nullptr) {
        // Must come before refreshCounts, which counts only parts in this state. If the tree no
        // longer has the part, the palette steps are skipped, but the resets below still run and
        // the queue can move on.
        part->unlock_state = PartUnlocked;
        if (host_.showPaletteCategory) {
            host_.showPaletteCategory(paletteCommandId(part->unit_type));
        }
        const int filter = paletteSizeFilter(part->unit_type, part->part_size);
        if (host_.setPaletteSizeFilter) {
            host_.setPaletteSizeFilter(filter);
        }
        static const char* const filterLogs[] = {"SHOW SMALL PARTS", "SHOW MEDIUM PARTS", "SHOW LARGE PARTS"};
        // Keeps the index inside the three log texts: filter 182 picks the first, 184 the last.
        if (filter >= 182 && filter <= 184) {
            logMessage("%s", filterLogs[filter - 182]);
        }
        // Shows the host's current category once more, now that the size filter has been set.
        if (host_.showPaletteCategory && host_.paletteCategory) {
            host_.showPaletteCategory(host_.paletteCategory());
        }
        if (host_.showPartInfo) {
            host_.showPartInfo(partNumber);
        }
    }
    logMessage("RESEARCH COMPLETE: PART %d UNLOCKED", partNumber);
    revealStart_ = -1.0f;
    revealedPart_ = -1;
    refreshCounts();
    playInterfaceSound(SoundId::ResearchComplete);
    if (GameMode == gameModeConquest) {
        countResearchAchievement();
    }
    // updateNewPartLabel has already run this frame, so the label is hidden here and first appears
    // on the next update. Setting this time also begins the wait for a queued part.
    newPartLabelStart_ = menuClock;
    newPartLabel_->setScale(0.0f);
    newPartLabel_->setOpacity(0);
}

void TechTreePanel::countResearchAchievement() {
    // The target is read from the current difficulty balance each time a part completes.
    const int count = AchievementStore::instance().countToward(
        "RESEARCHER", difficultyBalance().ACHIEVEMENT_RESEARCHER_TARGET, GameState::instance().steamAvailable);
    logMessage("STEAM ACHIEVEMENT RESEARCH: %d", count);
}

}  // namespace game
