/*
 * Sets up a repeatable game around catalogue panels drawn in a GL window, and gives tests the
 * means to drive and inspect them. SetUp fills a temporary game folder, loads the shipped balance,
 * fixes clocks and random seed, and installs a profile, a simple icon painter and an audio manager
 * whose plays are recorded. Tests then move time with advance, press widgets with click, and read
 * back sounds, label boxes and layout faults. Much of this state is global, so TearDown has to
 * undo it in a careful order.
 */
#include "CataloguePanelGlFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/catalogue/TechTree.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/MenuClock.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerFile.h"
#include "game/shell/ProfileServices.h"

namespace catalogue_test {

namespace fs = std::filesystem;
using engine::Point;

namespace {

// A stand-in for the part icon renderer: a disc in the player's colour with
// a ring, enough for a reveal to show something. Only the large icon.
void paintStandInIcon(const game::PartIconOrder& order) {
    // Without a profile there is neither a colour nor a folder to write to, so no file appears.
    if (order.profile == nullptr) {
        return;
    }
    constexpr int size = 128;
    const engine::RgbColor colour = order.profile->colorScheme.colors[0];
    // Zero-filled pixels are fully transparent; only the disc and the ring are painted over them.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixels run from 0 to 127, so 63.5 is the exact middle and the picture is
            // symmetrical.
            const float r = std::hypot(static_cast<float>(x) - 63.5f, static_cast<float>(y) - 63.5f);
            const bool body = r < 50.0f;
            // The ring spans radii from 53 to 59, which leaves a transparent gap outside the
            // disc's radius of 50.
            const bool rim = std::fabs(r - 56.0f) < 3.0f;
            const bool spoke = std::fabs(static_cast<float>(x) - 63.5f) < 4.0f && r < 50.0f;
            if (!body && !rim) {
                continue;
            }
            // Four bytes per pixel, row by row: x = 1, y = 2 starts at (2 * 128 + 1) * 4 = 1028.
            uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)) * 4;
            // Ring and spoke keep the full colour and the rest of the disc is darkened: a channel
            // of 255 becomes 140 after truncation.
            const float light = rim || spoke ? 1.0f : 0.55f;
            p[0] = static_cast<uint8_t>(static_cast<float>(colour.r) * light);
            p[1] = static_cast<uint8_t>(static_cast<float>(colour.g) * light);
            p[2] = static_cast<uint8_t>(static_cast<float>(colour.b) * light);
            p[3] = 255;
        }
    }
    auto* image = new engine::Image();
    if (image->initWithRawData(pixels.data(), size, size)) {
        image->writeToFile(order.profile->profileFolder() + "/PART_ICONS/" + order.key + ".png");
    }
    // Gives up the reference that new created, whether or not the image could be set up.
    image->release();
}

// Climbs to the root, since one hidden ancestor hides everything below it. A null node counts as
// drawn.
bool drawn(engine::Node* node) {
    for (engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// Walks the tree depth first and skips hidden branches whole. That covers the nodes from the
// starting one down; drawn covers the ancestors above it, which this walk never visits.
void collectLabels(engine::Node* node, std::vector<CataloguePanelGlTest::LabelBox>& out) {
    if (node == nullptr || !node->isVisible()) {
        return;
    }
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(node)) {
        if (drawn(label) && label->getDisplayedOpacity() > 0 && !label->getLabelText().empty() &&
            label->getContentSize().width > 0.0f) {
            out.push_back({label->getLabelText(), CataloguePanelGlTest::worldBox(label)});
        }
        // A label's own children aren't searched, so its text is listed once, as a whole.
        return;
    }
    if (engine::Array* children = node->getChildren()) {
        for (uint32_t i = 0; i < children->count(); ++i) {
            collectLabels(static_cast<engine::Node*>(children->objectAt(i)), out);
        }
    }
}

}  // namespace

void CataloguePanelGlTest::SetUp() {
    windowWidth = 1920;
    windowHeight = 1080;
    GuiGlTest::SetUp();
    // If the base class skipped the test, nothing below is set up. TearDown makes the same check
    // before undoing it.
    if (IsSkipped()) {
        return;
    }
    folder_.write("PLAYERS/conf.cfg", "{}");
    fs::create_directories(folder_.file("SOUNDS"));
    for (const auto& entry : fs::directory_iterator(TESSARY_ASSETS_DIR "/SOUNDS")) {
        // Links rather than copies, so the temporary folder has the sounds without duplicating
        // their data.
        fs::create_symlink(entry.path(), folder_.file("SOUNDS/" + entry.path().filename().string()));
    }
    // The part builders draw outlines from the shipped shape library, read once.
    engine::setGameFolder(TESSARY_ASSETS_DIR);
    game::PartShapeLibrary::instance();
    engine::setGameFolder(folder_.path());
    engine::setLogFolder(folder_.path());
    engine::setHeadless(true);
    // Installed before the settings are first used here, so an unusable conf.cfg shows up as a
    // test failure.
    game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
    game::GameSettings::instance().volumeSfx = 1.0f;
    game::GameSettings::instance().achievementPartResearchCount = 0;
    game::GameState::instance().searchPath.clear();
    game::GameState::instance().steamAvailable = false;
    game::GameMode = game::gameModeConquest;
    // Both copies must be taken before the shipped files are loaded over the global values.
    savedPartBalance_ = game::partBalance();
    savedDifficulty_ = game::difficultyBalance();
    ASSERT_TRUE(game::loadPartBalanceFrom(TESSARY_ASSETS_DIR "/BALANCE/SHIP_PART_SPECS.json").parsed);
    ASSERT_TRUE(game::loadDifficultyValuesFrom(TESSARY_ASSETS_DIR "/BALANCE/DIFFICULTY.json").parsed);
    // Building a tree reads the part balance again from the game folder.
    fs::create_directories(folder_.file("BALANCE"));
    fs::copy_file(TESSARY_ASSETS_DIR "/BALANCE/SHIP_PART_SPECS.json", folder_.file("BALANCE/SHIP_PART_SPECS.json"));
    // Starts from empty services, so nothing registered by an earlier test remains, then adds
    // those of the tech tree.
    game::profileServices() = game::ProfileServices{};
    game::registerTechTreeServices();
    game::TechTree::setClock([] { return int64_t{1700000000}; });
    game::PlayerFile::setClock([] { return int64_t{1700000000}; });
    game::setPartIconRenderer(paintStandInIcon);
    // A fixed seed makes draws from the game's random generator repeat from run to run.
    engine::gameSrand(7);

    profile_ = std::make_unique<game::PlayerProfile>("Ada", game::ColorScheme{});
    profile_->colorScheme.colors[0] = engine::RgbColor{40, 150, 255};
    // This pointer and currentPlayer don't own the profile; profile_ does, so TearDown must clear
    // both before destroying it.
    game::GameState::instance().profile = profile_.get();
    game::currentPlayer = profile_.get();
    game::menuClock = 10.0f;

    audio_ = std::make_unique<game::AudioManager>(game::AudioManager::Output::Loopback, 48000);
    // The observer captures this fixture, so the audio manager mustn't outlive it; TearDown
    // destroys it first.
    audio_->setPlayObserver([this](game::SoundId id, game::AudioChannel) { played.push_back(static_cast<int>(id)); });
}

void CataloguePanelGlTest::TearDown() {
    if (!IsSkipped()) {
        // The panels read the profile only while they run; they go with the root.
        audio_.reset();
        // The global pointers are cleared before the profile is destroyed, so they never point at
        // a dead object.
        game::GameState::instance().profile = nullptr;
        game::currentPlayer = nullptr;
        profile_.reset();
        game::setPartIconRenderer(nullptr);
        game::TechTree::setClock(nullptr);
        game::PlayerFile::setClock(nullptr);
        game::profileServices() = game::ProfileServices{};
        game::partBalance() = savedPartBalance_;
        game::difficultyBalance() = savedDifficulty_;
        game::GameSettings::setExitHandler(nullptr);
        game::menuClock = 0.0f;
        engine::setGameFolder("");
        engine::setLogFolder("");
    }
    // Cleared for skipped tests too, as the callback may hold references to a finished test's
    // local variables.
    onFrame = nullptr;
    GuiGlTest::TearDown();
}

// Runs whole frames: the time is rounded to the nearest count and never gives fewer than one. With
// a frame of 0.01 s, 0.25 s runs 25 frames and 0 s still runs one.
void CataloguePanelGlTest::advance(float seconds, const std::function<void()>& each) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / frame)));
    for (int i = 0; i < frames; ++i) {
        // The menu clock moves before the step, so code run by the step already sees the new time.
        game::menuClock += frame;
        // Only the last frame of the run is marked as shown; the ones before it just advance the
        // state.
        director_->setFrameShown(i + 1 == frames);
        step(frame);
        // onFrame stays set across calls, while each belongs to this call alone. Both run after
        // the step and before the pool is drained.
        if (onFrame) {
            onFrame(frame);
        }
        if (each) {
            each();
        }
        drainPool();
    }
    // Turns showing back on for steps taken outside this method.
    director_->setFrameShown(true);
}

void CataloguePanelGlTest::click(game::GuiWidget* widget) {
    // A fatal assertion leaves only this method, so the calling test carries on after a null
    // widget.
    ASSERT_NE(widget, nullptr);
    const engine::Size size = widget->getContentSize();
    // Two frames each, so the menus' 1/60 s poll surely sees the pointer.
    moveMouse(widget->toWorldSpace(Point(size.width / 2.0f, size.height / 2.0f)));
    advance(2.0f * frame);
    pressLeft();
    advance(2.0f * frame);
    releaseLeft();
    advance(2.0f * frame);
}

// Keeps the order of play and any repeats: with 3, 5, 3, 8 played, asking for 3 and 8 returns 3,
// 3, 8.
std::vector<int> CataloguePanelGlTest::playedOf(const std::vector<int>& ids) const {
    std::vector<int> kept;
    for (int id : played) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            kept.push_back(id);
        }
    }
    return kept;
}

// Gives the upright box around the node's transformed content area, so a rotated node gets a box
// larger than itself.
engine::Rect CataloguePanelGlTest::worldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::rectApplyAffineTransform(engine::Rect(0.0f, 0.0f, size.width, size.height),
                                            node->localToWorldTransform());
}

std::vector<CataloguePanelGlTest::LabelBox> CataloguePanelGlTest::visibleLabels(engine::Node* node) {
    std::vector<LabelBox> labels;
    collectLabels(node, labels);
    return labels;
}

std::vector<std::string> CataloguePanelGlTest::layoutProblems(const std::vector<LabelBox>& labels,
                                                              const engine::Rect& area) {
    // A label's box holds the font's whole line height; its letters keep a
    // few units inside it, which neighbours may share.
    constexpr float slack = 3.0f;
    // Takes 3 units off each side: a box of 100 by 20 is tested as 94 by 14. Two labels may
    // therefore overlap by up to 6 units, and one may stick out of the area by up to 3, without
    // being reported.
    const auto inner = [](const engine::Rect& r) {
        return engine::Rect(r.getMinX() + slack, r.getMinY() + slack, r.size.width - 2.0f * slack,
                            r.size.height - 2.0f * slack);
    };
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const engine::Rect a = inner(labels[i].box);
        if (a.getMinX() < area.getMinX() || a.getMaxX() > area.getMaxX() || a.getMinY() < area.getMinY() ||
            a.getMaxY() > area.getMaxY()) {
            problems.push_back("\"" + labels[i].text + "\" leaves its panel");
        }
        // Starting after i compares each pair once and never a label with itself.
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const engine::Rect b = inner(labels[j].box);
            // Boxes are apart if a gap exists along either axis; edges that just touch count as
            // apart.
            const bool apart = a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() || a.getMaxY() <= b.getMinY() ||
                               b.getMaxY() <= a.getMinY();
            if (!apart) {
                problems.push_back("\"" + labels[i].text + "\" overlaps \"" + labels[j].text + "\"");
            }
        }
    }
    return problems;
}

// The name serves as both folder and file name, as in PLAYERS/Ada/Ada.plr.
std::string CataloguePanelGlTest::playerFile(const std::string& name) const {
    return folder_.file("PLAYERS/" + name + "/" + name + ".plr");
}

}  // namespace catalogue_test
