#pragma once
// The game's sound effects as synthesis recipes, one per file the game loads
// from SOUNDS/. Interface sounds are short and clean; battle sounds are noise
// based; the ambience and the engine sounds are seamless loops.

#include <string>
#include <vector>

#include "Synth.h"

namespace synth {

struct SoundFile {
    std::string name;
    std::vector<Samples> channels;  // one buffer per channel, equal lengths
};

std::vector<SoundFile> makeGameSounds();

}  // namespace synth
