/*
 * Builds the three volume sliders and the mute switch, and moves values between them and the
 * shared GameSettings. Settings flow into the sliders once, from update after the delay; after
 * that values flow only the other way, when widgetEvent handles a released slider. The widget tag
 * ties the two sides together: sliderOf finds the control and volumeOf the setting for the same
 * tag. The percent labels are refreshed from the sliders on each update, so no event has to touch
 * them.
 */
#include "game/menus/VolumeAdjustDialog.h"

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;

namespace {

constexpr float dialogWidth = 100.0f;
constexpr float dialogHeight = 360.0f;
constexpr float sliderY = 200.0f;

// The fraction is cut off, not rounded: 0.456 gives 45.
int percentOf(float value) { return static_cast<int>(100.0f * value); }

void showValue(engine::LabelBMFont* label, const GuiSlider* slider) {
    if (label != nullptr && slider != nullptr) {
        engine::setLabelStringFormatted(label, 16, "%d%%", percentOf(slider->getValue()));
    }
}

}  // namespace

VolumeAdjustDialog::~VolumeAdjustDialog() = default;

// Null for the mute tag and unknown tags, which widgetEvent uses to ignore releases that aren't a
// slider's. A new slider needs a case both here and in volumeOf, or its releases are dropped.
GuiSlider* VolumeAdjustDialog::sliderOf(int tag) const {
    switch (tag) {
    case sfxTag:
        return sfxSlider;
    case ambienceTag:
        return ambienceSlider;
    case masterTag:
        return masterSlider;
    default:
        return nullptr;
    }
}

// The pointer leads straight into the shared settings, so writing through it changes the setting
// at once.
float* VolumeAdjustDialog::volumeOf(int tag) {
    GameSettings& settings = GameSettings::instance();
    switch (tag) {
    case sfxTag:
        return &settings.volumeSfx;
    case ambienceTag:
        return &settings.volumeAmbience;
    case masterTag:
        return &settings.volumeMaster;
    default:
        return nullptr;
    }
}

VolumeAdjustDialog* VolumeAdjustDialog::create() {
    auto* dialog = new VolumeAdjustDialog();
    dialog->elapsed = 0.0f;
    dialog->loaded = false;
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    return engine::autoreleased(dialog);
}

// Needs menu to exist already, since the slider is added to it. The value label is handed back
// through the reference and is left unchanged when the slider can't be made. It hangs by its top
// edge 10 below the slider: a slider 200 high, centred at y 200, ends at 100 and its label starts
// at 90. The slider's own value label and caption are hidden because this dialog draws its own
// number.
GuiSlider* VolumeAdjustDialog::addSlider(const char* name, int tag, float x, engine::LabelBMFont*& valueLabel) {
    GuiSlider* slider = GuiSlider::create(name, tag, 0, 0.5f);
    if (slider == nullptr) {
        return nullptr;
    }
    slider->setAnchorPoint(engine::Point(0.5f, 0.5f));
    slider->setPosition(engine::Point(x, sliderY));
    if (slider->getValueLabel() != nullptr) {
        slider->getValueLabel()->setVisible(false);
    }
    if (slider->getBar() != nullptr && slider->getBar()->captionLabel != nullptr) {
        slider->getBar()->captionLabel->setVisible(false);
    }
    menu->addWidget(slider);
    const float height = slider->getContentSize().height;
    valueLabel = createLabel("futurism_16p.fnt", "-", engine::Point(0.5f, 1.0f),
                             engine::Point(x, sliderY - height / 2.0f - 10.0f), this, noZOrder, 1.0f);
    return slider;
}

bool VolumeAdjustDialog::init() {
    if (!engine::Node::init()) {
        return false;
    }
    setContentSize(engine::Size(dialogWidth, dialogHeight));
    menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return false;
    }
    menu->setAnchorPoint(engine::Point(0.0f, 0.0f));
    menu->setPosition(engine::Point(0.0f, 0.0f));
    addChild(menu);

    // The sliders stand 60 apart around x 50, the middle of the 100 wide dialog, with master on
    // the left, sfx in the middle and ambience on the right. The outer two are centred at -10 and
    // 110, outside the content size.
    sfxSlider = addSlider("sfx", sfxTag, 50.0f, sfxValueLabel);
    ambienceSlider = addSlider("ambience", ambienceTag, 110.0f, ambienceValueLabel);
    masterSlider = addSlider("master", masterTag, -10.0f, masterValueLabel);
    // All three sliders are required, because update calls setValue on them without a check. The
    // mute switch below may be missing; widgetEvent tests for that.
    if (sfxSlider == nullptr || ambienceSlider == nullptr || masterSlider == nullptr) {
        return false;
    }
    createLabel("futurism_24p.fnt", "volume", engine::Point(0.5f, 1.0f), engine::Point(50.0f, dialogHeight), this,
                noZOrder, 1.0f);

    muteSwitch = GuiSwitch::create(muteTag, GuiSwitch::StyleSlide, InterfaceColors::amber, "mute");
    if (muteSwitch != nullptr) {
        muteSwitch->setAnchorPoint(engine::Point(0.5f, 0.0f));
        muteSwitch->setPosition(engine::Point(50.0f, 0.0f));
        menu->addWidget(muteSwitch);
        // The mute state is taken from the settings right away, unlike the volumes, which wait for
        // update.
        muteSwitch->setOnInstant(GameSettings::instance().muteSounds);
    }
    scheduleRepeating(&VolumeAdjustDialog::update, updateInterval);
    return true;
}

void VolumeAdjustDialog::update(float dt) {
    elapsed += dt;
    // The loaded flag makes this a single copy, so a volume changed elsewhere later doesn't move
    // the sliders. At 60 steps a second it comes after about 180 updates; until then an untouched
    // slider's label reads 50%.
    if (elapsed > loadAfterSeconds && !loaded) {
        const GameSettings& settings = GameSettings::instance();
        sfxSlider->setValue(settings.volumeSfx);
        ambienceSlider->setValue(settings.volumeAmbience);
        masterSlider->setValue(settings.volumeMaster);
        loaded = true;
    }
    showValue(sfxValueLabel, sfxSlider);
    showValue(ambienceValueLabel, ambienceSlider);
    showValue(masterValueLabel, masterSlider);
}

// Sliders act on release and the mute switch on press. A release of the mute switch enters the
// first branch too, finds no volume for its tag and returns. Without an audio manager the new
// value is still stored, just not applied.
void VolumeAdjustDialog::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    GameSettings& settings = GameSettings::instance();
    AudioManager* audio = AudioManager::current();
    if (eventCode == GuiEventReleased) {
        // Only the released slider's volume is stored: the others may still
        // show 0.5 (before the stored volumes are put into them) or an older
        // value than another options panel stored since.
        float* volume = volumeOf(widgetTag);
        const GuiSlider* slider = sliderOf(widgetTag);
        if (volume == nullptr || slider == nullptr) {
            return;
        }
        *volume = slider->getValue();
        logMessage("UPDATE AUDIO STATE: MASTER %d%% SFX %d%% AMBIENCE %d%%", percentOf(settings.volumeMaster),
                   percentOf(settings.volumeSfx), percentOf(settings.volumeAmbience));
        if (audio != nullptr) {
            audio->applyVolumeSettings();
            // Played after applyVolumeSettings so that the sample is heard at the volume just
            // chosen.
            if (widgetTag == sfxTag) {
                audio->playSound(SoundId::BigBulletHit, AudioChannel::Explosion);
            }
        }
        return;
    }
    if (eventCode == GuiEventPressed && widgetTag == muteTag && muteSwitch != nullptr) {
        // The setting is copied from the switch rather than flipped, so the two can't drift apart.
        settings.muteSounds = muteSwitch->isOn();
        if (audio != nullptr) {
            audio->applyVolumeSettings();
        }
        logMessage("MUTE STATE SET: %d", settings.muteSounds ? 1 : 0);
    }
}

}  // namespace game
