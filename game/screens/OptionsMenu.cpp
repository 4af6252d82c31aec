/*
 * Lets the player choose the resolution, full screen and volume, and stores the settings on apply.
 * The arrows and the switch change only this window's state: resolutionIndex, settingsChanged and
 * the switch itself. apply() copies that state into GameSettings, saves it, and ends the director
 * with a restart requested; when nothing was marked as changed, it only saves. init builds the
 * widgets before it shows the current size, because the label has to exist by then.
 */
#include "game/screens/OptionsMenu.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/VolumeAdjustDialog.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"

namespace game {

using engine::logMessage;

namespace {

constexpr float frameWidth = 240.0f;
constexpr float frameHeight = 40.0f;
constexpr int arrowSize = 40;
constexpr float messageSeconds = 3.0f;

void showResolution(engine::LabelBMFont* label, int width, int height) {
    engine::setLabelStringFormatted(label, 128, "%d x %d", width, height);
}

}  // namespace

// Returns the first entry whose width and height both differ from the wanted ones by less than 2,
// or -1. A wanted 1366 x 768 matches an entry of 1365 x 767, but not one of 1368 x 768.
int32_t findResolutionIndex(const std::vector<std::pair<float, float>>& resolutions, int32_t width,
                            int32_t height) {
    for (std::size_t i = 0; i < resolutions.size(); ++i) {
        if (std::fabs(resolutions[i].first - static_cast<float>(width)) < 2.0f &&
            std::fabs(resolutions[i].second - static_cast<float>(height)) < 2.0f) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

OptionsMenu* OptionsMenu::create() {
    auto* window = new OptionsMenu();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

bool OptionsMenu::init() {
    if (!MainMenuWindow::init()) {
        return false;
    }
    // Switches, sliders, labels and buttons: most frames show the picture
    // drawn before.
    setKeptWhileStill(true);
    titleLabel->setLabelText("OPTIONS");
    backWindowId = MenuWindowMainMenu;
    settingsChanged = false;
    switchSynced = false;
    const GameSettings& settings = GameSettings::instance();
    for (const auto& [width, height] : settings.availableResolutions) {
        resolutions.emplace_back(static_cast<float>(width), static_cast<float>(height));
    }
    buildWidgets();
    // The result is -1 when the configured size is not in the list. The label still shows the
    // configured size, and the index stays -1 until an arrow is used.
    resolutionIndex = findResolutionIndex(resolutions, settings.resWidth, settings.resHeight);
    showResolution(resolutionLabel, settings.resWidth, settings.resHeight);
    infoMessagePosition = engine::Point(190.0f, static_cast<float>(engine::designHeight) - 20.0f);
    return true;
}

// Most positions derive from centre or y0, so a hudScale above 0 shifts them together by 40; the
// apply button keeps its fixed height of 40. Widgets that cannot be made are left out, and the
// rest of the window is still built.
void OptionsMenu::buildWidgets() {
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    const float y0 = hudScale > 0.0f ? 40.0f : 0.0f;
    const engine::Point centre(width / 2.0f, height / 2.0f + y0 + 100.0f);

    // Z order 10 keeps the text in front of the frame, which is added after it at 5.
    resolutionLabel = createLabel("whiteGlowSmall.fnt", "-", engine::Point(0.5f, 0.5f), centre, windowMenu, 10, 1.0f);

    GuiWindow* frame = GuiWindow::createWithSize(0, 0, 0, 0, InterfaceColors::cyan, InterfaceColors::panelFill, 0.0f,
                                                 8, frameWidth, frameHeight, "");
    if (frame != nullptr) {
        frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
        frame->setPosition(centre);
        windowMenu->addChildWithZ(frame, 5);
        const engine::Size size = frame->getContentSize();
        createLabel("futurism_16p.fnt", "resolution", engine::Point(0.5f, 0.0f),
                    engine::Point(size.width / 2.0f, size.height + 5.0f), frame, noZOrder, 1.0f);
    }

    // The anchors set the arrows flush against the frame's sides. With the centre at 640 and a
    // frame 240 wide, the next arrow covers 760 to 800 and the previous one 480 to 520.
    const struct {
        int tag;
        float anchorX;
        float x;
        bool mirrored;
    } arrows[] = {
        {nextResolutionTag, 0.0f, centre.x + frameWidth / 2.0f, false},
        {previousResolutionTag, 1.0f, centre.x - frameWidth / 2.0f, true},
    };
    for (const auto& arrow : arrows) {
        GuiButton* button = GuiButton::create(arrow.tag, GuiButton::KindStandard, InterfaceColors::cyan, arrowSize,
                                              arrowSize, InterfaceColors::panelFill);
        if (button == nullptr) {
            continue;
        }
        button->setImage("build_direction_arrow.png");
        // One picture serves both directions: the previous arrow is the same image flipped. The
        // cast skips this step when the button's image is not a sprite.
        if (auto* image = dynamic_cast<engine::Sprite*>(button->getImage())) {
            image->useGlowProgram();
            image->setHorizontalFlip(arrow.mirrored);
        }
        button->setAnchorPoint(engine::Point(arrow.anchorX, 0.5f));
        button->setPosition(engine::Point(arrow.x, centre.y));
        windowMenu->addWidget(button);
        (arrow.tag == nextResolutionTag ? nextResolutionButton : previousResolutionButton) = button;
    }

    fullScreenSwitch = GuiSwitch::create(fullScreenTag, GuiSwitch::StyleSlide, InterfaceColors::amber, "full screen");
    if (fullScreenSwitch != nullptr) {
        fullScreenSwitch->setAnchorPoint(engine::Point(0.5f, 0.5f));
        fullScreenSwitch->setPosition(engine::Point(width / 2.0f, height / 2.0f + y0 + 190.0f));
        fullScreenSwitch->setDisabled(false);
        fullScreenSwitch->setOnInstant(GameSettings::instance().fullScreen);
        windowMenu->addWidget(fullScreenSwitch);
    }

    volumeDialog = VolumeAdjustDialog::create();
    if (volumeDialog != nullptr) {
        // Anchored at its top edge, so the dialog hangs down from 60 below the resolution frame's
        // centre, whatever its own height.
        volumeDialog->setAnchorPoint(engine::Point(0.5f, 1.0f));
        volumeDialog->setPosition(engine::Point(centre.x, centre.y - 60.0f));
        addChild(volumeDialog);
    }

    GuiButton* apply = GuiButton::create(applyTag, GuiButton::KindStandard, InterfaceColors::cyan, 120, 35,
                                         InterfaceColors::panelFill);
    if (apply != nullptr) {
        apply->setLabel("apply", "futurism_24p.fnt", 1.0f);
        apply->setAnchorPoint(engine::Point(0.5f, 0.0f));
        apply->setPosition(engine::Point(width / 2.0f, 40.0f));
        windowMenu->addWidget(apply);
    }
}

void OptionsMenu::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    // The full screen setting may have changed between building the window and showing it, so the
    // switch is set once more on the first shown update. Doing it on later updates as well would
    // undo the player's own toggling before apply reads it.
    if (isShown && !switchSynced) {
        if (fullScreenSwitch != nullptr) {
            fullScreenSwitch->setOnInstant(GameSettings::instance().fullScreen);
        }
        switchSynced = true;
    }
}

// Moves one entry and stops at the ends. With three entries, next at 2 stays at 2 and previous at
// 0 stays at 0; from -1 either arrow leads to 0. A step that stays where it was still marks the
// settings as changed, so apply will restart.
void OptionsMenu::stepResolution(int32_t step) {
    const auto count = static_cast<int32_t>(resolutions.size());
    if (step > 0) {
        // An empty list has no last entry to stop at.
        resolutionIndex = count > 0 ? std::min(resolutionIndex + 1, count - 1) : resolutionIndex + 1;
    } else {
        resolutionIndex = std::max(resolutionIndex - 1, 0);
    }
    settingsChanged = true;
    // Returns before the list is indexed. The index may have grown past an empty list by now,
    // which is why apply() checks its range again.
    if (resolutions.empty()) {
        logMessage("ERROR! NO AVAILABLE RESOLUTIONS!");
        return;
    }
    const auto& [width, height] = resolutions[static_cast<std::size_t>(resolutionIndex)];
    showResolution(resolutionLabel, static_cast<int>(width), static_cast<int>(height));
}

// Takes one of two ways. With nothing marked as changed it saves and stays in the window.
// Otherwise it saves the new size and mode and ends the program for a restart; if that save fails,
// settingsChanged stays set, so another press tries the whole change again.
void OptionsMenu::apply() {
    GameSettings& settings = GameSettings::instance();
    if (!settingsChanged) {
        if (settings.save()) {
            showInfoMessage("settings saved!", messageSeconds, infoSoundAutomatic);
        } else {
            showInfoMessage("settings could not be written!", messageSeconds, infoSoundAutomatic);
        }
        return;
    }
    // Without a listed entry (the configured size is not a display mode, or
    // there are none) the configured size stays.
    int32_t width = settings.resWidth;
    int32_t height = settings.resHeight;
    if (resolutionIndex >= 0 && resolutionIndex < static_cast<int32_t>(resolutions.size())) {
        width = static_cast<int32_t>(resolutions[static_cast<std::size_t>(resolutionIndex)].first);
        height = static_cast<int32_t>(resolutions[static_cast<std::size_t>(resolutionIndex)].second);
    }
    settings.useDefaultResolution = false;
    settings.resWidth = width;
    settings.resHeight = height;
    settings.fullScreen = fullScreenSwitch != nullptr && fullScreenSwitch->isOn();
    if (!settings.save()) {
        // A restart would come back with the old file: stay and say so.
        showInfoMessage("settings could not be written!", messageSeconds, infoSoundAutomatic);
        return;
    }
    GameState& state = GameState::instance();
    // Both flags are set before end(), so that whatever runs after the director stops finds the
    // restart requested.
    state.restartRequested = true;
    state.restartedByOptions = true;
    engine::Director::instance()->end();
}

// The switch is handled on the press, ahead of the release filter, and only marks a change; its
// value is read in apply(). Toggling it twice therefore still counts as a change.
void OptionsMenu::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (eventCode == GuiEventPressed && widgetTag == fullScreenTag) {
        settingsChanged = true;
        return;
    }
    if (eventCode != GuiEventReleased) {
        return;
    }
    switch (widgetTag) {
        case applyTag: apply(); break;
        case nextResolutionTag: stepResolution(1); break;
        case previousResolutionTag: stepResolution(-1); break;
        case BackButtonTag:
            // A refused back press leaves the window open. An accepted one drops a resolution or
            // full screen choice that was not applied, since GameSettings has not been given it.
            if (acceptBackPress()) {
                showMenuWindow(menuManager, MenuWindowMainMenu, defaultTransitionSeconds);
            }
            break;
        default: break;
    }
}

}  // namespace game

