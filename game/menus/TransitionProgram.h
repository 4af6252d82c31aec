#pragma once
// The menu windows' transition program (menu_transition_shader.fsh on the
// effect programs' vertex stage), in the way the switch below asks for.

namespace engine {
class GLProgram;
}

namespace game {

// On (the default): while a transition runs, the program reads the window's
// texture only for the transition's own pixel. Off: it reads it once more
// first for the window at rest, as it used to (a software rasteriser runs
// that read on every pixel whether the program keeps it or not; the
// pictures are the same). TESSARY_TRANSITION_READS_ONCE=0 in the game.
extern bool transitionProgramReadsOnce;

// A new reference to the program, its read at rest left out when
// `readsOnce`; null (logged) when it does not build.
engine::GLProgram* buildTransitionProgram(bool readsOnce);

}  // namespace game
