#pragma once
// The volume block of the options: three vertical sliders (master, sfx,
// ambience), each a channel group's volume from 0 (silent) to 1 (full) with
// its "<n>%" value under it, and a "mute" switch. Releasing a slider stores
// its volume in the settings (the other two stay as stored) and applies the
// volumes to the audio manager at once; releasing the sfx slider also plays a
// sample (sound 54) at the new level. The mute switch stores and applies the mute setting. The dialog never
// writes conf.cfg itself; its owner saves the settings.
//
// For its first 3 s the sliders show 0.5; then the stored volumes are put
// into them once (a slider released before that brings back its own value).
// Main thread only.

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiMenu;
class GuiSlider;
class GuiSwitch;

class VolumeAdjustDialog : public engine::Node {
public:
    static constexpr int sfxTag = 159;
    static constexpr int ambienceTag = 160;
    static constexpr int masterTag = 161;
    static constexpr int muteTag = 162;
    static constexpr float updateInterval = 1.0f / 60.0f;
    // The stored volumes are shown from this long after creation.
    static constexpr float loadAfterSeconds = 3.0f;

    ~VolumeAdjustDialog() override;

    static VolumeAdjustDialog* create();
    bool init() override;

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    // The scheduled update: the delayed load and the value labels.
    void update(float dt) override;

    GuiSlider* sfxSlider = nullptr;
    GuiSlider* ambienceSlider = nullptr;
    GuiSlider* masterSlider = nullptr;
    GuiMenu* menu = nullptr;
    engine::LabelBMFont* sfxValueLabel = nullptr;
    engine::LabelBMFont* ambienceValueLabel = nullptr;
    engine::LabelBMFont* masterValueLabel = nullptr;
    GuiSwitch* muteSwitch = nullptr;
    bool loaded = false;
    float elapsed = 0.0f;

private:
    GuiSlider* sliderOf(int tag) const;
    // The setting a slider's tag stands for (null for other tags).
    static float* volumeOf(int tag);
    GuiSlider* addSlider(const char* name, int tag, float x, engine::LabelBMFont*& valueLabel);
};

}  // namespace game
