#pragma once
// Scripted runs for the end-to-end tests, read from the TESSARY_AUTOMATION
// environment variable: comma-separated "action:frames" steps, one per
// start-up pass, in order. After the given number of frames of its pass a step
// logs "AUTOMATION PROBE: TITLE <title> SIZE <w>x<h> PIXEL <r> <g> <b>" (the
// window's title and client size and the colour at the centre of the last
// frame drawn) and then acts:
//   close    asks the window to close, as its close button does;
//   restart  asks for a restart of the start-up, as the options window does.
// Without the variable nothing happens. Main thread only.

#include <string>
#include <vector>

namespace engine {
class EGLView;
}

namespace game {

class StartupAutomation {
public:
    enum class Action { Close, Restart };
    struct Step {
        Action action = Action::Close;
        int frames = 0;
    };

    static StartupAutomation& instance();

    // Reads the script from the environment; a script that does not parse is
    // logged and ignored.
    void loadFromEnvironment();
    // False (logged, nothing kept) when the script does not parse.
    bool parse(const std::string& script);
    const std::vector<Step>& steps() const { return steps_; }

    // A start-up pass begins with its window: the next step starts counting.
    void beginPass(engine::EGLView* view);
    // After every frame of the pass.
    void afterFrame();

private:
    StartupAutomation() = default;
    void captureFrame();

    std::vector<Step> steps_;
    std::size_t nextStep_ = 0;
    bool stepActive_ = false;
    int framesDrawn_ = 0;
    unsigned char centrePixel_[4] = {};
};

}  // namespace game
