/*
 * Plays a script of close and restart steps, one per pass, each at a given frame. parse fills the
 * list, and beginPass arms the next step and hooks the buffer swap. From then on captureFrame
 * counts frames and samples the centre pixel before the swap, and afterFrame logs that pixel and
 * carries the step out.
 */
#include "game/shell/StartupAutomation.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/scene/Director.h"
#include "game/shell/GameState.h"

namespace game {

using engine::logMessage;

StartupAutomation& StartupAutomation::instance() {
    static StartupAutomation automation;
    return automation;
}

void StartupAutomation::loadFromEnvironment() {
    const char* script = std::getenv("TESSARY_AUTOMATION");
    if (script != nullptr && script[0] != '\0') {
        parse(script);
    }
}

// Steps gather in a local list and replace steps_ only when the whole script is good, so a bad
// item leaves the earlier script in force. With "restart:3,close:5" one pass restarts at frame 3
// and the next closes at frame 5.
bool StartupAutomation::parse(const std::string& script) {
    std::vector<Step> steps;
    std::istringstream in(script);
    std::string item;
    while (std::getline(in, item, ',')) {
        const std::size_t colon = item.find(':');
        // Without a colon the whole item is the name, so a bare "close" gets past the name test
        // and fails on its empty count.
        const std::string name = item.substr(0, colon);
        Step step;
        if (name == "close") {
            step.action = Action::Close;
        } else if (name == "restart") {
            step.action = Action::Restart;
        } else {
            logMessage("AUTOMATION SCRIPT IGNORED, UNKNOWN STEP: %s", item.c_str());
            return false;
        }
        char* end = nullptr;
        const std::string count = colon == std::string::npos ? "" : item.substr(colon + 1);
        const long frames = std::strtol(count.c_str(), &end, 10);
        // For "5x" strtol leaves `end` on the x; a number too large for long comes back as
        // LONG_MAX and fails the upper limit.
        if (count.empty() || *end != '\0' || frames < 1 || frames > 1000000) {
            logMessage("AUTOMATION SCRIPT IGNORED, BAD FRAME COUNT: %s", item.c_str());
            return false;
        }
        step.frames = static_cast<int>(frames);
        steps.push_back(step);
    }
    steps_ = std::move(steps);
    nextStep_ = 0;
    return true;
}

void StartupAutomation::beginPass(engine::EGLView* view) {
    framesDrawn_ = 0;
    stepActive_ = nextStep_ < steps_.size();
    if (stepActive_ && view != nullptr) {
        view->setBeforeSwapCallback([this] { captureFrame(); });
    }
}

void StartupAutomation::captureFrame() {
    ++framesDrawn_;
    engine::EGLView* view = engine::EGLView::current();
    if (!stepActive_ || framesDrawn_ != steps_[nextStep_].frames || view == nullptr ||
        view->platformWindow() == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    view->platformWindow()->clientSize(width, height);
    // Read before the swap, since the back buffer's content cannot be relied on afterwards;
    // afterFrame uses the stored value.
    view->platformWindow()->readBackBufferPixel(width / 2, height / 2, centrePixel_);
}

void StartupAutomation::afterFrame() {
    if (!stepActive_ || framesDrawn_ < steps_[nextStep_].frames) {
        return;
    }
    // Advancing and disarming come before the window check, so a step is used up even without a
    // window and cannot fire twice in a pass.
    const Step step = steps_[nextStep_++];
    stepActive_ = false;
    engine::EGLView* view = engine::EGLView::current();
    if (view == nullptr || view->platformWindow() == nullptr) {
        return;
    }
    engine::PlatformWindow* window = view->platformWindow();
    int width = 0;
    int height = 0;
    window->clientSize(width, height);
    logMessage("AUTOMATION PROBE: TITLE %s SIZE %dx%d PIXEL %d %d %d", window->title().c_str(), width, height,
               centrePixel_[0], centrePixel_[1], centrePixel_[2]);
    if (step.action == Action::Close) {
        window->pushCloseRequest();
    } else {
        GameState& state = GameState::instance();
        state.restartRequested = true;
        state.restartedByOptions = true;
        engine::Director::instance()->end();
    }
}

}  // namespace game
