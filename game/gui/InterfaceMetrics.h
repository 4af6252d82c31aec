#pragma once
// The interface's geometry constants: the spacings the toolkit's windows and
// the panels lay themselves out with, and the size of each decor point of a
// window's style. The application delegate sets them at every start-up pass
// (initInterfaceMetrics); they hold the same values before, for tests and
// tools. Main thread only.

namespace game {

extern float guiSpacingLarge;
extern float guiSpacingMedium;
extern float guiSpacingSmall;
extern float guiDecorPointSize;

void initInterfaceMetrics();

}  // namespace game
