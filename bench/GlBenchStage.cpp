/*
 * Keeps one graphics stage for the whole process, built by whichever function first asks for it,
 * so only that first request's size counts. Building it prepares a temporary game folder, then the
 * window, then the director's view, and marks the stage ready last. Callers check readiness before
 * drawing, because a failed window leaves the director without this view. The frame and teardown
 * helpers then work through the director and the pool, and both end by draining it.
 */
#include "GlBenchStage.h"

#include <GL/glew.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "game/shell/GameSettings.h"

namespace bench_support {

namespace {

namespace fs = std::filesystem;

struct Stage {
    engine::PlatformWindow window;
    std::string folder;
    bool ready = false;

    Stage(int viewWidth, int viewHeight) {
        engine::setHeadless(true);
        engine::setLogMuted(true);
        // The process id keeps benchmarks running side by side out of each other's folders.
        const fs::path root = fs::temp_directory_path() / ("tessary_bench_" + std::to_string(::getpid()));
        folder = root.string();
        fs::create_directories(root / "PLAYERS");
        if (std::FILE* conf = std::fopen((root / "PLAYERS" / "conf.cfg").c_str(), "w")) {
            std::fputs("{}", conf);
            std::fclose(conf);
        }
        // With an error code the copy reports failure without throwing, so setup goes on when the
        // shapes file cannot be copied.
        std::error_code error;
        fs::copy_file(fs::path(TESSARY_ASSETS_DIR) / "enemy_shapes.shp", root / "enemy_shapes.shp",
                      fs::copy_options::overwrite_existing, error);
        engine::setGameFolder(folder);
        // Returning here still completes the object: ready stays false, creation is not tried
        // again, and the destructor still removes the folder.
        if (!window.create("Tessary generated graphics benchmark", viewWidth, viewHeight, false)) {
            return;
        }
        engine::Director* director = engine::Director::instance();
        auto* view = new engine::EGLView();
        director->setView(view);
        view->setFrameSize(static_cast<float>(viewWidth), static_cast<float>(viewHeight));
        view->setDesignResolutionSize(static_cast<float>(viewWidth), static_cast<float>(viewHeight),
                                      engine::ResolutionExactFit);
        director->setProjectionMode(engine::Projection2D);
        engine::FileUtils::instance()->setSearchPaths({folder + "/", std::string(TESSARY_ASSETS_DIR) + "/"});
        game::GameSettings::instance();
        ready = true;
    }
    ~Stage() {
        std::error_code error;
        fs::remove_all(folder, error);
    }
};

Stage& stage(int width = 1280, int height = 720) {
    static Stage instance(width, height);
    return instance;
}

}  // namespace

bool glStageReady() { return stage().ready; }

bool glStageReadyAt(int width, int height) { return stage(width, height).ready; }

const std::string& stageFolder() { return stage().folder; }

void drainPool() {
    if (engine::AutoreleasePool* pool = engine::AutoreleasePoolStack::instance()->currentPool()) {
        pool->clear();
    }
}

void drawSceneFrame(engine::Node& scene, float seconds) {
    engine::Director::instance()->getScheduler()->update(seconds);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.visit();
    // Waits for the GPU, so a timer around this call covers the drawing itself and not just its
    // submission.
    glFinish();
    drainPool();
}

void leaveScene(engine::Node* scene) {
    scene->onExitStarting();
    scene->onExit();
    scene->cleanup();
    // Released last, as the calls above still use the scene; the caller must not touch it
    // afterwards.
    scene->release();
    drainPool();
}

}  // namespace bench_support
