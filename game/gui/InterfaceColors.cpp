#include "game/gui/InterfaceColors.h"

namespace game {

// The values are also the defaults, so code that runs before the start-up
// call (tests, tools) sees the same palette.
engine::RgbColor InterfaceColors::cyan{19, 217, 246};
engine::RgbColor InterfaceColors::panelFill{0, 68, 117};
engine::RgbColor InterfaceColors::amber{255, 193, 23};
engine::RgbColor InterfaceColors::deepBlue{0, 68, 117};
engine::RgbColor InterfaceColors::white{255, 255, 255};

void initInterfaceColors() {
    InterfaceColors::cyan = {19, 217, 246};
    InterfaceColors::panelFill = {0, 68, 117};
    InterfaceColors::amber = {255, 193, 23};
    InterfaceColors::deepBlue = {0, 68, 117};
    InterfaceColors::white = {255, 255, 255};
}

}  // namespace game
