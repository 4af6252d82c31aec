#pragma once
// The interface palette: panels and widgets read their colours from here
// instead of writing colour values. initInterfaceColors fills it once at
// start-up, before the first scene is built; afterwards it is only read.
// Main thread only.

#include "engine/base/Types.h"

namespace game {

struct InterfaceColors {
    // Outlines of windows and buttons, decor, gauge backgrounds, most labels.
    static engine::RgbColor cyan;
    // Fills of windows, buttons and image switches.
    static engine::RgbColor panelFill;
    // Highlights: the slider knob, the progress bar's frame, emphasised labels.
    static engine::RgbColor amber;
    // The panel fill again, under the name a few panels use.
    static engine::RgbColor deepBlue;
    static engine::RgbColor white;
    // The dark glass under the pointer's tooltips and hover boxes (at full
    // showing; a fading box scales its alpha).
    static constexpr engine::RgbaColorF tooltipGlass{0.01f, 0.01f, 0.01f, 0.65f};
};

void initInterfaceColors();

}  // namespace game
