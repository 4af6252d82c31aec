// The ship manager of the galaxy map at 1920 x 1080, for a player with all
// twelve design slots saved (166 px mothership and 64 px destroyer pictures
// on disk) and a fleet:
//   makeShipManager: the panel with its twelve design buttons, every picture
//     read from disk (the texture cache is emptied before each run), as the
//     fleet manager makes it when the map loads (once a game): most of it is
//     the window's frames, whose glowing outlines are rendered when made;
//   makeDesignButtons: the twelve design buttons alone, with their pictures
//     and the six caption boxes;
//   openShipManager: the player opens it, for a destroyer slot and the
//     mothership in turn: prices, buttons laid out, the current ship's
//     picture read again (the panel empties the texture cache), and the
//     panel drawn once, ended by glFinish.
// Target: under 16 ms each (one frame at 60 frames a second).
//
// Needs an X display of at least 1920 x 1080 (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_galaxy_panels
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GlBenchStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/MenuClock.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace {

namespace fs = std::filesystem;

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;

// A ship-like picture: a filled disc with a rim and some noise, so the PNG
// does not compress to nothing.
void writeShipPicture(const fs::path& file, int side) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(side * side * 4), 0);
    const float centre = static_cast<float>(side) / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance > centre * 0.9f) {
                continue;
            }
            uint8_t* pixel = &pixels[static_cast<std::size_t>((y * side + x) * 4)];
            const auto noise = static_cast<uint8_t>((x * 37 + y * 91 + x * y) % 64);
            pixel[0] = static_cast<uint8_t>(40 + noise);
            pixel[1] = static_cast<uint8_t>(150 + noise / 2);
            pixel[2] = 255;
            pixel[3] = distance > centre * 0.8f ? 255 : 200;
        }
    }
    engine::Image image;
    image.initWithRawData(pixels.data(), static_cast<uint32_t>(side), static_cast<uint32_t>(side));
    image.writeToFile(file.string());
}

// The player "Bench" with six designs of each kind, a mothership and a
// destroyer in slot 0, and the fleet manager on a root node.
struct Fleet {
    game::PlayerProfile* profile = nullptr;
    engine::Node* root = nullptr;
    game::FleetManagerPanel* panel = nullptr;
};

std::optional<game::FleetDesignOffer> offer(int32_t kind, int32_t designSlot) {
    return game::FleetDesignOffer{(kind == 0 ? "M-" : "D-") + std::to_string(designSlot), 300 * designSlot, true};
}

Fleet* stageFleet() {
    if (!bench_support::glStageReadyAt(frameWidth, frameHeight)) {
        return nullptr;
    }
    static Fleet* fleet = [] {
        const fs::path ships = fs::path(bench_support::stageFolder()) / "PLAYERS" / "Bench" / "SHIPS";
        fs::create_directories(ships);
        for (int i = 1; i <= game::ShipCollectionPanel::designSlots; ++i) {
            writeShipPicture(ships / ("mother_ship_" + std::to_string(i) + ".png"), 166);
            writeShipPicture(ships / ("frigate_ship_" + std::to_string(i) + ".png"), 64);
        }
        writeShipPicture(ships / "players_ship.png", 166);
        writeShipPicture(ships / "slot_ship_1.png", 64);
        game::GameState::instance().searchPath.clear();
        auto* made = new Fleet();
        made->profile = new game::PlayerProfile("Bench", game::ColorScheme{});
        game::PlayerProfile& player = *made->profile;
        player.shipsDesigned = {1, 2, 3, 4, 5, 6};
        player.motherShipsDesigned = {1, 2, 3, 4, 5, 6};
        player.currentShipName = "players_ship";
        player.shipSlotsOpen = 6;
        player.resourceAmount = 2000.0f;
        player.resourceCap = 5000;
        player.shipConstructSpeed = 100.0f;
        player.fleetSlots[0].open = true;
        player.fleetSlots[0].shipFileName = "slot_ship_1";
        player.fleetSlots[0].healthRatio = 0.5f;
        game::GameState::instance().profile = made->profile;
        made->root = engine::Node::create();
        made->root->retain();
        made->root->setContentSize(engine::Size(frameWidth, frameHeight));
        made->panel = game::FleetManagerPanel::create();
        made->panel->setAnchorPoint(engine::Point(1.0f, 0.0f));
        made->panel->setPosition(engine::Point(frameWidth - 10.0f, 10.0f));
        made->root->addChild(made->panel);
        engine::Node* root = made->root;
        made->panel->host.window = [root] { return root; };
        made->panel->reloadShipImages();
        made->panel->shipCollectionPanel()->yard().host.designOffer = offer;
        made->root->onEnter();
        bench_support::drainPool();
        return made;
    }();
    return fleet;
}

void drawFrame(engine::Node* node) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    node->visit();
    glFinish();
}

void makeShipManager(benchmark::State& state) {
    Fleet* fleet = stageFleet();
    if (fleet == nullptr) {
        state.SkipWithError("no GL 4.1 compatibility context at 1920 x 1080 (needs an X display)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::instance()->removeAllTextures();
        state.ResumeTiming();
        game::ShipCollectionPanel* manager = game::ShipCollectionPanel::create();
        manager->createDesignButtons();
        glFinish();
        benchmark::DoNotOptimize(manager->designButton(0, 6));
        state.PauseTiming();
        bench_support::drainPool();
        engine::AutoreleasePoolStack::purge();
        state.ResumeTiming();
    }
}
BENCHMARK(makeShipManager)->Unit(benchmark::kMillisecond)->UseRealTime();

void makeDesignButtons(benchmark::State& state) {
    if (stageFleet() == nullptr) {
        state.SkipWithError("no GL 4.1 compatibility context at 1920 x 1080 (needs an X display)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        game::ShipCollectionPanel* manager = game::ShipCollectionPanel::create();
        engine::TextureCache::instance()->removeAllTextures();
        state.ResumeTiming();
        manager->createDesignButtons();
        glFinish();
        state.PauseTiming();
        bench_support::drainPool();
        engine::AutoreleasePoolStack::purge();
        state.ResumeTiming();
    }
}
BENCHMARK(makeDesignButtons)->Unit(benchmark::kMillisecond)->UseRealTime();

void openShipManager(benchmark::State& state) {
    Fleet* fleet = stageFleet();
    if (fleet == nullptr) {
        state.SkipWithError("no GL 4.1 compatibility context at 1920 x 1080 (needs an X display)");
        return;
    }
    game::ShipCollectionPanel* manager = fleet->panel->shipCollectionPanel();
    int opening = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager->hide(true);
        manager->cancelActions();
        // Past the guard against a second opening.
        game::menuClock += 2.0f;
        const int slot = opening++ % 2 == 0 ? 0 : -1;
        state.ResumeTiming();
        manager->open(slot, false);
        // Drawn where the slide ends (the off-screen check would show it on its next run).
        manager->setPosition(manager->shownPosition);
        manager->setVisible(true);
        drawFrame(manager);
        state.PauseTiming();
        bench_support::drainPool();
        state.ResumeTiming();
    }
    state.counters["design_buttons"] = 12;
}
BENCHMARK(openShipManager)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
