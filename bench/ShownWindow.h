#pragma once
// The GL context's own window as the game's: a benchmark that asks for the
// game's window format before its first context, then shows that window at
// the frame's size, draws into it and swaps it, pays what a frame costs on
// its way to the screen (the copies into the window's framebuffer and the
// swap's copy to the display), which an off-screen target does not show.
// Main thread, with the context current.

namespace bench_window {

// The window format the game asks for, for the windows made after it: call
// before the first GL context.
void askGameFormat();
// The current context's window resized to width x height and shown; false
// without a current window.
bool show(int width, int height);
// The frame drawn into the window shown on the display (the swap).
void present();
// Hidden again, as the benchmarks' other rows have it.
void hide();

}  // namespace bench_window
