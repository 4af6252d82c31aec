#pragma once
// The stage of the GL benchmarks: a hidden window (1280 x 720 unless the
// first use asks for another size) with a GL 4.1 compatibility context, the
// director that gives render targets their projection, and a game folder of
// its own (removed at exit) holding an empty conf.cfg and the enemy shapes,
// with the build's assets on the search path behind it. The log is muted.

#include <string>

namespace engine {
class Node;
}

namespace bench_support {

// Made on first use; false when no context could be had (no X display).
bool glStageReady();
// The same with a window and design size of width x height, when this is the
// first use (a program's benchmarks share one stage).
bool glStageReadyAt(int width, int height);
// The stage's game folder.
const std::string& stageFolder();
// What the director does after each frame: the current pool lets go of what
// was made during it.
void drainPool();
// One whole frame of a scene on the window: the scheduler's tick of
// `seconds`, the scene drawn into the window's framebuffer, glFinish, and the
// pool drained.
void drawSceneFrame(engine::Node& scene, float seconds);
// The scene leaves the stage as the director lets one go (exit, cleanup) and
// the bench's reference to it is released.
void leaveScene(engine::Node* scene);

}  // namespace bench_support
