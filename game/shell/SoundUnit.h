#pragma once
// What the audio manager needs from a battle unit that a sound follows: its
// position in the battle layer, its radius (0 until the unit's first update)
// and the link to the sound object of its engine or flight sound. The battle's
// GameObject derives from this; the manager clears `soundObject` when it
// deletes that object, and the unit clears it when it stops the sound.
//
// The manager asks for the position between battle ticks too, while the
// physics thread may be moving the unit's body: soundPosition answers with a
// position the main thread keeps, never with the live body.

#include "engine/base/Geometry.h"

namespace game {

struct SoundObject;

class SoundUnit {
public:
    virtual ~SoundUnit() = default;
    virtual engine::Point soundPosition() const = 0;

    float radius = 0.0f;
    SoundObject* soundObject = nullptr;

protected:
    SoundUnit() = default;
    SoundUnit(const SoundUnit&) = default;
    SoundUnit& operator=(const SoundUnit&) = default;
};

}  // namespace game
