#pragma once
// The program's start-up sequence and its restart loop. One pass reads the
// settings, chooses the display mode, builds the application delegate, the
// window and the director, sets the screen geometry, starts the achievement
// store and runs the engine's loop until the window is gone. When the options
// asked for a restart (a new resolution or screen mode), the whole pass runs
// again in the same process: settings, game state and the audio manager live
// on, everything else is built anew.

#include <cstdint>

namespace game {

// Completed restarts in this process.
extern int32_t restartCount;

// Runs the game; the process's exit code: 0 after a normal end, non-zero when
// the settings cannot be used or no window can be made.
int runProgram();

}  // namespace game
