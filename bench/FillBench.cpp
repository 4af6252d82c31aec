// What each screen's steady frame costs the software rasteriser, in passes:
// one run draws the unit pass (one design-size texture blended over the
// whole 1920 x 1080 window) and then each screen's frame, and reports each
// frame's wall time and that time over the unit pass's (its cost in passes).
// The screens: the main menu over its gas clouds, the main menu and the
// options taking turns and the waves window and the designer taking turns
// (every frame a window transition's), the fleet screen, the
// galaxy loading window making a new profile's parts, the galaxy map at its
// opening zoom, zoomed in, zoomed out and panning (its camera moved every
// frame, as by held keys or a glide), with a warp target chosen (its marker
// under the star map), with its in-game menu and with its
// save panel in front, the designer with a 56-part
// mothership with its parts palette shown and hidden, with its research
// panel shown, with its help arrows swaying (tips on), with a button of its
// menu pulsing, with a reactor's
// layers turning (an imported design's), with its import panel shown, with
// a design picked there and previewed, with it sliding out and in again and
// with its squares fading in (as after an import), the score screen, the
// options, the credits, the fleet screen's new-fleet form, the campaign's
// end window and the end scene, the waves mode's window with three queens
// listed, alone, with its in-game menu, with its options panel and with its
// ship manager in front (the side panels slid out), and
// a battle of 1,000 swarm ships with the battle HUD, every effect off, each
// effect alone, the effects a new conf.cfg keeps on a software rasteriser and
// every effect on. The menu rows draw into a framebuffer kept as the
// window's is (WindowWayStorage.h), so that their copies into it cost what
// the game's do. Rows "on the window" draw a screen's frame as the game
// does, into the shown 1920 x 1080 window of the game's format, and swap it
// (ShownWindow.h): what the other rows leave out, the copies into the
// window's framebuffer (dearer than into a texture on llvmpipe, the window
// being stored upside down) and the swap, is the difference of the two rows.
// The unit pass is drawn again at the end, to show how far
// the machine's load moved during the run. The set-ups are the display
// tests' (their fixtures, run outside a test: BenchMenuScreens.h,
// BenchBattle.h); only the frames are timed.
//
// Meant for llvmpipe on one thread, where a frame's wall time is the main
// thread's work plus every pixel it draws; needs an X display of 1920 x 1080
// (Xvfb will do) and a Release build with the tests:
//
//   DISPLAY=:NN LP_NUM_THREADS=0 build/release/bench/bench_game_fill
//
// The table at the end gives every screen's milliseconds and passes. With
// TESSARY_BENCH_PASSES=<depth> each menu-scene and battle screen then prints
// where 20 more frames spent their time, node by node (PassTimes.h); with
// TESSARY_BENCH_SHOTS=<folder> each screen's last frame is written there as
// <benchmark>.png. With TESSARY_BENCH_UNCUT=1 the menu scene (its backdrop
// drawn at every frame too), the score screen (its star field too), the end scene, the battle's effects and HUD
// canvases and the interface layers' texture draw as they did before their cuts (every cut's switch back; the loading
// window's staging, the part pictures' glows and flushes, the blur's mask (drawn whole when panels move too), the
// import panel's preview built every frame, the panels' whole frame pictures, the map's
// star map built every frame and drawn over its gradient in a pass of its
// own, and its picture blended over the menu's clouds too, not drawn over them nor over a kept picture of them with the
// planets' orbits, and the clouds mixed every frame, and a moving frame's still picture and backdrop drawn into
// targets of their own and copied, and each frame drawn into the map's own target and copied into the layer
// texture; the menu backdrop's
// steps on its clock's own grid, not starting with the clouds' pictures,
// and the waves window's blur and system glow each by its own age; the layer texture
// shown in one box per child, the waves window's system glow and the fleet
// panel's icon glow blurred at every frame too, the designer's layer under
// its lights drawn whole when a part's picture turns or a shape changes,
// its panels' glow drawn again every frame and its controls drawn again
// as one, the children its repaint meets drawn whole in boxes grown to them,
// its blur's passes run by age while its picture stands,
// its layer texture kept the usual way, and its picture and the layer texture copied one after the
// other; the menu scene's target copied onto the frame when it holds only its clear; the transition program
// reading the window at rest first and working out its rows' values on every pixel, a fade-in's rows reaching a
// fifth of the height past its edge and the designer's picture lent to the backdrop over the whole screen; the
// waves window's system glow blurred and added over the whole system window), for a before-and-after of one
// build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchBattle.h"
#include "BenchMenuScreens.h"
#include "PassTimes.h"
#include "ShownWindow.h"
#include "engine/base/Log.h"

namespace {

using bench_battle::BenchBattle;
using bench_menus::BenchMenuScreens;
using hud_test::EffectSwitches;

constexpr int warmUpFrames = 5;
constexpr int profiledFrames = 20;

struct Row {
    std::string screen;
    double ms;
};

std::vector<Row>& rows() {
    static std::vector<Row> table;
    return table;
}

// The first unit pass of the run; 0 until it is drawn.
double unitPassMs = 0.0;

// Milliseconds of wall time per call of `draw` over the benchmark's
// iterations.
template <typename Draw>
double msPerCall(benchmark::State& state, Draw&& draw) {
    const auto start = std::chrono::steady_clock::now();
    int64_t calls = 0;
    for (auto _ : state) {
        draw();
        ++calls;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return calls > 0 ? ms / static_cast<double>(calls) : 0.0;
}

void report(benchmark::State& state, const char* screen, double ms) {
    state.counters["frame_ms"] = ms;
    state.counters["pass_ms"] = unitPassMs;
    if (unitPassMs > 0.0) {
        state.counters["passes"] = ms / unitPassMs;
    }
    rows().push_back({screen, ms});
}

const char* shotsFolder() { return std::getenv("TESSARY_BENCH_SHOTS"); }
const char* passesDepth() { return std::getenv("TESSARY_BENCH_PASSES"); }

void unitPass(benchmark::State& state, const char* screen, bool first) {
    engine::setLogMuted(true);
    BenchMenuScreens screens;
    if (!screens.begin()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        screens.end();
        return;
    }
    for (int i = 0; i < warmUpFrames; ++i) {
        screens.unitPass();
    }
    const double ms = msPerCall(state, [&] { screens.unitPass(); });
    if (first) {
        unitPassMs = ms;
    }
    report(state, screen, ms);
    if (const char* folder = shotsFolder(); folder != nullptr && first) {
        screens.saveFrame(std::string(folder) + "/BM_UnitPass");
    }
    screens.end();
}

// A screen's name in the table and the file name of its shot.
struct Screen {
    const char* title;
    const char* shot;
};

// Where a row draws its frames.
enum class Drawn { Offscreen, OnWindow };

template <typename Show>
void menuScreen(benchmark::State& state, const Screen& screen, Show&& show, Drawn into = Drawn::Offscreen) {
    engine::setLogMuted(true);
    BenchMenuScreens screens;
    if (!screens.begin() || !show(screens)) {
        state.SkipWithError("the screen could not be made (is there an X display?)");
        screens.end();
        return;
    }
    const bool onWindow = into == Drawn::OnWindow;
    if (onWindow && !bench_window::show(screens.frameWidth(), screens.frameHeight())) {
        state.SkipWithError("the window could not be shown at the frame's size");
        bench_window::hide();
        screens.end();
        return;
    }
    const auto drawOne = [&] {
        if (onWindow) {
            screens.frameOnWindow();
        } else {
            screens.frame();
        }
    };
    for (int i = 0; i < warmUpFrames; ++i) {
        drawOne();
    }
    report(state, screen.title, msPerCall(state, drawOne));
    if (onWindow) {
        bench_window::hide();
        screens.end();
        return;
    }
    if (const char* depth = passesDepth()) {
        bench_passes::PassTimes times;
        int drawn = 0;
        while (drawn < profiledFrames && screens.profiledFrame(times, std::atoi(depth))) {
            ++drawn;
        }
        if (drawn > 0) {
            times.print(screen.title, drawn);
        }
    }
    if (const char* folder = shotsFolder()) {
        screens.frame();
        screens.saveFrame(std::string(folder) + "/" + screen.shot);
    }
    screens.end();
}

void battle(benchmark::State& state, const Screen& screen, const EffectSwitches& switches,
            Drawn into = Drawn::Offscreen) {
    engine::setLogMuted(true);
    BenchBattle battle;
    if (!battle.begin(switches, true)) {
        state.SkipWithError("no battle (is there an X display?)");
        battle.end();
        return;
    }
    if (into == Drawn::OnWindow) {
        if (bench_window::show(BenchBattle::frameWidth(), BenchBattle::frameHeight())) {
            for (int i = 0; i < warmUpFrames; ++i) {
                battle.frameOnWindow();
            }
            report(state, screen.title, msPerCall(state, [&] { battle.frameOnWindow(); }));
        } else {
            state.SkipWithError("the window could not be shown at the frame's size");
        }
        bench_window::hide();
        battle.end();
        return;
    }
    report(state, screen.title, msPerCall(state, [&] { battle.frame(); }));
    if (const char* depth = passesDepth()) {
        bench_passes::PassTimes times;
        for (int i = 0; i < profiledFrames; ++i) {
            battle.profiledFrame(times, std::atoi(depth));
        }
        times.print(screen.title, profiledFrames);
    }
    if (const char* folder = shotsFolder()) {
        battle.saveFrame(std::string(folder) + "/" + screen.shot + ".png");
    }
    battle.end();
}

void BM_UnitPass(benchmark::State& state) { unitPass(state, "unit pass (one blended full-screen quad)", true); }
void BM_MainMenu(benchmark::State& state) {
    menuScreen(state, {"main menu", "BM_MainMenu"}, [](BenchMenuScreens& s) { return s.showMainMenu(); });
}
void BM_MenuTransition(benchmark::State& state) {
    menuScreen(state, {"menu transition (options and main menu in turn)", "BM_MenuTransition"},
               [](BenchMenuScreens& s) { return s.showMenuTransition(); });
}
void BM_WavesDesignerTransition(benchmark::State& state) {
    menuScreen(state, {"waves window and designer in turn", "BM_WavesDesignerTransition"},
               [](BenchMenuScreens& s) { return s.showWavesDesignerTransition(); });
}
void BM_GalaxyMap(benchmark::State& state) {
    menuScreen(state, {"galaxy map, opening zoom", "BM_GalaxyMap"},
               [](BenchMenuScreens& s) { return s.showGalaxyMap(0.1f); });
}
void BM_GalaxyMapZoomedIn(benchmark::State& state) {
    menuScreen(state, {"galaxy map, zoomed in", "BM_GalaxyMapZoomedIn"},
               [](BenchMenuScreens& s) { return s.showGalaxyMap(0.6f); });
}
void BM_GalaxyMapZoomedOut(benchmark::State& state) {
    menuScreen(state, {"galaxy map, zoomed out", "BM_GalaxyMapZoomedOut"},
               [](BenchMenuScreens& s) { return s.showGalaxyMap(0.03f); });
}
void BM_GalaxyMapPanning(benchmark::State& state) {
    menuScreen(state, {"galaxy map, panning", "BM_GalaxyMapPanning"},
               [](BenchMenuScreens& s) { return s.showGalaxyMapPanning(); });
}
void BM_GalaxyMapWarpTarget(benchmark::State& state) {
    menuScreen(state, {"galaxy map, warp target chosen", "BM_GalaxyMapWarpTarget"},
               [](BenchMenuScreens& s) { return s.showGalaxyMapWarpTarget(); });
}
void BM_GalaxyMapMenu(benchmark::State& state) {
    menuScreen(state, {"galaxy map, in-game menu", "BM_GalaxyMapMenu"},
               [](BenchMenuScreens& s) { return s.showGalaxyMapMenu(); });
}
void BM_GalaxyMapSavePanel(benchmark::State& state) {
    menuScreen(state, {"galaxy map, save panel", "BM_GalaxyMapSavePanel"},
               [](BenchMenuScreens& s) { return s.showGalaxyMapMenu(true); });
}
void BM_DesignerPalette(benchmark::State& state) {
    menuScreen(state, {"designer, palette shown", "BM_DesignerPalette"},
               [](BenchMenuScreens& s) { return s.showDesigner(true); });
}
void BM_DesignerResearch(benchmark::State& state) {
    menuScreen(state, {"designer, research panel shown", "BM_DesignerResearch"},
               [](BenchMenuScreens& s) { return s.showDesigner(true, true); });
}
void BM_DesignerNoPalette(benchmark::State& state) {
    menuScreen(state, {"designer, palette hidden", "BM_DesignerNoPalette"},
               [](BenchMenuScreens& s) { return s.showDesigner(false); });
}
void BM_DesignerHelpArrows(benchmark::State& state) {
    menuScreen(state, {"designer, help arrows swaying", "BM_DesignerHelpArrows"},
               [](BenchMenuScreens& s) { return s.showDesignerHelpArrows(); });
}
void BM_DesignerButtonPulsing(benchmark::State& state) {
    menuScreen(state, {"designer, a menu button pulsing", "BM_DesignerButtonPulsing"},
               [](BenchMenuScreens& s) { return s.showDesignerButtonPulsing(); });
}
void BM_DesignerImportPanel(benchmark::State& state) {
    menuScreen(state, {"designer, import panel shown", "BM_DesignerImportPanel"},
               [](BenchMenuScreens& s) { return s.showDesignerImportPanel(); });
}
void BM_DesignerImportPreview(benchmark::State& state) {
    menuScreen(state, {"designer, import panel, a design previewed", "BM_DesignerImportPreview"},
               [](BenchMenuScreens& s) { return s.showDesignerImportPreview(); });
}
void BM_DesignerImportPanelSliding(benchmark::State& state) {
    menuScreen(state, {"designer, import panel sliding", "BM_DesignerImportPanelSliding"},
               [](BenchMenuScreens& s) { return s.showDesignerImportPanelSliding(); });
}
void BM_DesignerTipUnderImportPanel(benchmark::State& state) {
    menuScreen(state, {"designer, a tip sliding out under the import panel", "BM_DesignerTipUnderImportPanel"},
               [](BenchMenuScreens& s) { return s.showDesignerTipUnderImportPanel(); });
}
void BM_DesignerSquaresFading(benchmark::State& state) {
    menuScreen(state, {"designer, squares fading in", "BM_DesignerSquaresFading"},
               [](BenchMenuScreens& s) { return s.showDesignerSquaresFading(); });
}
void BM_DesignerReactorTurning(benchmark::State& state) {
    menuScreen(state, {"designer, a reactor turning", "BM_DesignerReactorTurning"},
               [](BenchMenuScreens& s) { return s.showDesignerReactorTurning(); });
}
void BM_FleetScreen(benchmark::State& state) {
    menuScreen(state, {"fleet screen", "BM_FleetScreen"}, [](BenchMenuScreens& s) { return s.showFleetScreen(); });
}
void BM_GalaxyLoading(benchmark::State& state) {
    menuScreen(state, {"galaxy loading (making the parts)", "BM_GalaxyLoading"},
               [](BenchMenuScreens& s) { return s.showGalaxyLoading(); });
}
void BM_ScoreScreen(benchmark::State& state) {
    menuScreen(state, {"score screen", "BM_ScoreScreen"}, [](BenchMenuScreens& s) { return s.showScoreScreen(); });
}
void BM_Options(benchmark::State& state) {
    menuScreen(state, {"options", "BM_Options"}, [](BenchMenuScreens& s) { return s.showOptions(); });
}
void BM_Credits(benchmark::State& state) {
    menuScreen(state, {"credits", "BM_Credits"}, [](BenchMenuScreens& s) { return s.showCredits(); });
}
void BM_NewFleetForm(benchmark::State& state) {
    menuScreen(state, {"fleet screen, new fleet form", "BM_NewFleetForm"},
               [](BenchMenuScreens& s) { return s.showNewFleetForm(); });
}
void BM_GameEndWindow(benchmark::State& state) {
    menuScreen(state, {"campaign end window", "BM_GameEndWindow"},
               [](BenchMenuScreens& s) { return s.showGameEndWindow(); });
}
void BM_TheEnd(benchmark::State& state) {
    menuScreen(state, {"end scene", "BM_TheEnd"}, [](BenchMenuScreens& s) { return s.showTheEnd(); });
}
void BM_Waves(benchmark::State& state) {
    menuScreen(state, {"waves window", "BM_Waves"}, [](BenchMenuScreens& s) { return s.showWaves(); });
}
void BM_WavesGameMenu(benchmark::State& state) {
    menuScreen(state, {"waves window, in-game menu", "BM_WavesGameMenu"},
               [](BenchMenuScreens& s) { return s.showWaves(true); });
}
void BM_WavesOptions(benchmark::State& state) {
    menuScreen(state, {"waves window, options", "BM_WavesOptions"},
               [](BenchMenuScreens& s) { return s.showWaves(false, true); });
}
void BM_WavesShipManager(benchmark::State& state) {
    menuScreen(state, {"waves window, ship manager", "BM_WavesShipManager"},
               [](BenchMenuScreens& s) { return s.showShipManager(); });
}
void BM_WavesOnWindow(benchmark::State& state) {
    menuScreen(
        state, {"waves window, on the window", "BM_WavesOnWindow"}, [](BenchMenuScreens& s) { return s.showWaves(); },
        Drawn::OnWindow);
}
void BM_DesignerPaletteOnWindow(benchmark::State& state) {
    menuScreen(
        state, {"designer, palette shown, on the window", "BM_DesignerPaletteOnWindow"},
        [](BenchMenuScreens& s) { return s.showDesigner(true); }, Drawn::OnWindow);
}
void BM_ScoreScreenOnWindow(benchmark::State& state) {
    menuScreen(
        state, {"score screen, on the window", "BM_ScoreScreenOnWindow"},
        [](BenchMenuScreens& s) { return s.showScoreScreen(); }, Drawn::OnWindow);
}
void BM_WavesShipManagerOnWindow(benchmark::State& state) {
    menuScreen(
        state, {"waves window, ship manager, on the window", "BM_WavesShipManagerOnWindow"},
        [](BenchMenuScreens& s) { return s.showShipManager(); }, Drawn::OnWindow);
}
void BM_MainMenuOnWindow(benchmark::State& state) {
    menuScreen(
        state, {"main menu, on the window", "BM_MainMenuOnWindow"},
        [](BenchMenuScreens& s) { return s.showMainMenu(); }, Drawn::OnWindow);
}
void BM_BattleEffectsOff(benchmark::State& state) {
    battle(state, {"battle, 1,000 ships, HUD, effects off", "BM_BattleEffectsOff"}, EffectSwitches{});
}
// Each effect alone, as conf.cfg switches it (shadows at detail 2, trails at
// quality 2).
void BM_BattleGlow(benchmark::State& state) {
    battle(state, {"battle, 1,000 ships, HUD, glow alone", "BM_BattleGlow"},
           EffectSwitches{true, false, false, false, 2, 0, false});
}
void BM_BattleShadows(benchmark::State& state) {
    battle(state, {"battle, 1,000 ships, HUD, shadows alone", "BM_BattleShadows"},
           EffectSwitches{false, true, false, false, 2, 0, false});
}
void BM_BattleGodRays(benchmark::State& state) {
    battle(state, {"battle, 1,000 ships, HUD, god rays alone", "BM_BattleGodRays"},
           EffectSwitches{false, false, true, false, 2, 0, false});
}
void BM_BattleLensFlare(benchmark::State& state) {
    battle(state, {"battle, 1,000 ships, HUD, lens flare alone", "BM_BattleLensFlare"},
           EffectSwitches{false, false, false, true, 2, 0, false});
}
void BM_BattleTrails(benchmark::State& state) {
    battle(state, {"battle, 1,000 ships, HUD, trails alone", "BM_BattleTrails"},
           EffectSwitches{false, false, false, false, 2, 2, false});
}
// What a new conf.cfg turns on under a software rasteriser: god rays and
// the lens flare.
void BM_BattleSoftwareStart(benchmark::State& state) {
    battle(state, {"battle, 1,000 ships, HUD, software start", "BM_BattleSoftwareStart"},
           EffectSwitches{false, false, true, true, 2, 0, false});
}
void BM_BattleAllOn(benchmark::State& state) {
    battle(state, {"battle, 1,000 ships, HUD, all effects on", "BM_BattleAllOn"}, EffectSwitches::allOn());
}
void BM_BattleEffectsOffOnWindow(benchmark::State& state) {
    battle(state, {"battle, effects off, on the window", "BM_BattleEffectsOffOnWindow"}, EffectSwitches{},
           Drawn::OnWindow);
}
void BM_BattleAllOnOnWindow(benchmark::State& state) {
    battle(state, {"battle, all effects on, on the window", "BM_BattleAllOnOnWindow"}, EffectSwitches::allOn(),
           Drawn::OnWindow);
}
void BM_UnitPassAgain(benchmark::State& state) { unitPass(state, "unit pass again, at the end", false); }

// The run's table: every screen's milliseconds and passes.
void printTable() {
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\n== frame cost in passes at 1920 x 1080 (LP_NUM_THREADS=%s)\n", threads != nullptr ? threads : "unset");
    std::printf("%-44s %9s %8s\n", "screen", "ms", "passes");
    for (const Row& row : rows()) {
        if (unitPassMs > 0.0) {
            std::printf("%-44s %9.1f %8.1f\n", row.screen.c_str(), row.ms, row.ms / unitPassMs);
        } else {
            std::printf("%-44s %9.1f %8s\n", row.screen.c_str(), row.ms, "-");
        }
    }
}

}  // namespace

BENCHMARK(BM_UnitPass)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_MainMenu)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
// Two whole transitions, one each way.
BENCHMARK(BM_MenuTransition)->Unit(benchmark::kMillisecond)->Iterations(90)->UseRealTime();
BENCHMARK(BM_WavesDesignerTransition)->Unit(benchmark::kMillisecond)->Iterations(90)->UseRealTime();
BENCHMARK(BM_FleetScreen)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GalaxyLoading)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GalaxyMap)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GalaxyMapZoomedIn)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GalaxyMapZoomedOut)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GalaxyMapPanning)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GalaxyMapWarpTarget)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GalaxyMapMenu)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GalaxyMapSavePanel)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerPalette)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerNoPalette)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerResearch)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerHelpArrows)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerButtonPulsing)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerReactorTurning)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerImportPanel)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerImportPreview)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerImportPanelSliding)->Unit(benchmark::kMillisecond)->Iterations(90)->UseRealTime();
BENCHMARK(BM_DesignerTipUnderImportPanel)->Unit(benchmark::kMillisecond)->Iterations(150)->UseRealTime();
BENCHMARK(BM_DesignerSquaresFading)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_ScoreScreen)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_Options)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_Credits)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_NewFleetForm)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_GameEndWindow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_TheEnd)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_Waves)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_WavesGameMenu)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_WavesOptions)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_WavesShipManager)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_WavesOnWindow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_DesignerPaletteOnWindow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_ScoreScreenOnWindow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_WavesShipManagerOnWindow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_MainMenuOnWindow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleEffectsOff)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleGlow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleShadows)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleGodRays)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleLensFlare)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleTrails)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleSoftwareStart)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleAllOn)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleEffectsOffOnWindow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_BattleAllOnOnWindow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();
BENCHMARK(BM_UnitPassAgain)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

int main(int argc, char** argv) {
    // The context's window takes the game's format, for the rows on it.
    bench_window::askGameFormat();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
