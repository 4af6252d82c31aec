#pragma once
// Registers what the battle asks of this folder's world objects: the set-up's
// makers of the warp gate and the escape point, and the sprites of whole
// picture files (the image, or an empty sprite when it does not load, so the
// unit keeps its place). The game does it once at start-up, with a GL
// context; headless battles leave the picture sprites out.

namespace game {

void registerWorldObjectServices();
// Takes them out again: the set-up goes on without gate and escape point.
void clearWorldObjectServices();

}  // namespace game
