/*
 * Builds the title screen, feeds its shader and turns buttons and keys into a new window, a new
 * scene or the end of the program. init makes the title before the buttons, whose column is placed
 * from the title's left edge. While the window is shown, updateWindow passes the clock, noise and
 * size to the title program and now and then starts an effect. The timing rests on lastEffectStart
 * and effectInterval, both measured on menuClock.
 */
#include "game/screens/MainMenu.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/screens/GameBeginsScene.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;

namespace {

constexpr int buttonWidth = 200;
constexpr int buttonHeight = 45;
// The button column stands midway between this x and the title's left edge.
constexpr float buttonColumnLeft = 188.0f;
constexpr float buttonColumnShift = 20.0f;
constexpr float replayFadeSeconds = 1.0f;

// One button of the column. The offsets order it as play, options, about, quit, whatever the order
// of making; neighbours stand 73 or 74 apart, which leaves a gap of 28 or 29 between buttons 45
// high.
struct ButtonPlace {
    int tag;
    const char* label;
    float yOffset;  // from half the window height
};

// In the order they are made.
constexpr ButtonPlace buttonPlaces[] = {
    {MainMenu::playTag, "play", 110.0f},
    {MainMenu::quitTag, "quit", -110.0f},
    {MainMenu::optionsTag, "options", 37.0f},
    {MainMenu::aboutTag, "about", -37.0f},
};

}  // namespace

MainMenu* MainMenu::create() {
    auto* window = new MainMenu();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

bool MainMenu::init() {
    effectInterval = 5.0f;
    lastEffectStart = 0.0f;
    if (!MainMenuWindow::init()) {
        return false;
    }
    setTag(nodeTag);
    windowId = MenuWindowMainMenu;
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    // The label is emptied because the title image takes its place.
    titleLabel->setLabelText("");
    titleLabel->setScale(2.0f);
    titleLabel->setPosition(engine::Point(width / 2.0f, height / 2.0f));
    if (backButton != nullptr) {
        backButton->setVisible(false);
        backButton->setDisabled(true);
    }
    // This order is required: buildButtons reads the position and width of titleSprite, which
    // buildTitle sets.
    buildTitle();
    buildButtons();
    return true;
}

void MainMenu::buildTitle() {
    const engine::Point centre(static_cast<float>(engine::designWidth) / 2.0f,
                               static_cast<float>(engine::designHeight) / 2.0f);
    titleSprite = createSprite("tessary_title.png", engine::Point(0.5f, 0.5f), centre, this, noZOrder, 1.0f);
    // Nearest filtering keeps the edges of the picture's pixels hard when it is drawn at another
    // size.
    if (engine::Texture2D* texture = titleSprite->getTexture()) {
        texture->useNearestFiltering();
    }
    // Without the program the title stays a plain picture: titleProgram remains null and
    // updateTitleEffect returns at once.
    engine::GLProgram* program = buildEffectProgram("title_effect_shader.fsh");
    if (program == nullptr) {
        return;
    }
    titleSprite->setShaderProgram(program);
    // OpenGL sets a uniform on the program in use, so the program has to be bound before the first
    // value is passed.
    engine::useProgram(program->getProgramHandle());
    program->setUniform1f("start_anim_time", 0.0f);
    // Gives up this method's own reference. titleProgram is then a bare pointer, usable only while
    // something else, here the sprite it was set on, keeps the program alive.
    program->release();
    titleProgram = program;
}

void MainMenu::buildButtons() {
    // Position minus half the width is the left edge only because buildTitle centres the anchor
    // and leaves the scale at 1. With the edge at 400, x becomes (400 + 188) / 2 + 20 = 314.
    const float titleLeft = titleSprite->getPositionX() - titleSprite->getContentSize().width / 2.0f;
    const float x = (titleLeft + buttonColumnLeft) / 2.0f + buttonColumnShift;
    // Cut to a whole number, so that an odd window height does not put the buttons on half pixels:
    // 765 gives 382, not 382.5.
    const auto halfHeight =
        static_cast<float>(static_cast<int>(engine::Director::instance()->getWinSize().height / 2.0f));
    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return;
    }
    for (const ButtonPlace& place : buttonPlaces) {
        GuiButton* button = GuiButton::create(place.tag, GuiButton::KindStandard, InterfaceColors::cyan, buttonWidth,
                                              buttonHeight, InterfaceColors::panelFill);
        if (button == nullptr) {
            continue;
        }
        button->setLabel(place.label, "whiteGlowSmall.fnt", 1.0f);
        button->setAnchorPoint(engine::Point(0.5f, 0.5f));
        button->setPosition(engine::Point(x, halfHeight + place.yOffset));
        menu->addWidget(button);
        if (place.tag == playTag || place.tag == quitTag) {
            addBlurWindow(button);
        }
    }
    addChild(menu);
}

// The order of the tests matters: quit and the back button are handled before the filter that lets
// only releases through, the three window buttons after it.
void MainMenu::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (inputDisabled) {
        return;
    }
    if (widgetTag == BackButtonTag) {
        logMessage("BACK BUTTON PRESS. CALLBACK: %d", eventCode);
        return;
    }
    if (widgetTag == quitTag) {
        engine::Director::instance()->end();
        return;
    }
    if (eventCode != GuiEventReleased) {
        return;
    }
    switch (widgetTag) {
        case playTag: showMenuWindow(menuManager, MenuWindowFleetCreation, defaultTransitionSeconds); break;
        case optionsTag: showMenuWindow(menuManager, MenuWindowOptions, defaultTransitionSeconds); break;
        case aboutTag: showMenuWindow(menuManager, MenuWindowCredits, defaultTransitionSeconds); break;
        default: break;
    }
}

// The setting is read on each key, so switching the developer keys on or off takes effect without
// rebuilding the window. A replay scene that cannot be made leaves the menu running.
void MainMenu::onKeyUp(int gameKeyCode) {
    if (!isShown) {
        return;
    }
    const bool developer = GameSettings::instance().devCheats;
    if (developer && (gameKeyCode == 'T' || gameKeyCode == 't')) {
        if (engine::Scene* replay = createGameBeginsScene()) {
            engine::Director::instance()->replaceScene(engine::TransitionFade::create(replayFadeSeconds, replay));
        }
    }
    logMessage("keypress: %d", gameKeyCode);
    // Hiding the only way forward is for developers (screenshots of the
    // background); a player would be left without a menu.
    if (developer && gameKeyCode == engine::KeySpace) {
        beginHide();
    }
}

// While the window is hidden no effect is started, so lastEffectStart falls behind menuClock;
// updateTitleEffect catches this as an effect seen late.
void MainMenu::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    if (isShown) {
        updateTitleEffect();
    }
}

void MainMenu::updateTitleEffect() {
    if (titleProgram == nullptr) {
        return;
    }
    engine::useProgram(titleProgram->getProgramHandle());
    titleProgram->setUniform1f("time", menuClock);
    titleProgram->setUniform1f("noise", menuNoiseFast);
    const engine::Size size = titleSprite->getContentSize();
    titleProgram->setUniform2f("resolution", size.width, size.height);
    if (menuClock - lastEffectStart <= effectInterval) {
        return;
    }
    // The effect starts when it was due, not at the frame that saw it due:
    // at 5 frames a second the effects follow at the same times, drawing
    // the same values, as at 60. Seen due much later (the menu was hidden
    // meanwhile), it starts now.
    const float due = lastEffectStart + effectInterval;
    // With the last start at 10 and an interval of 3, the effect is due at 13. Seen at 13.1 it is
    // dated 13; seen at 20 it is 7 s late and is dated 20.
    lastEffectStart = menuClock - due < lateEffectSeconds ? due : menuClock;
    titleProgram->setUniform1f("start_anim_time", lastEffectStart);
    // A random fraction of 0.5 gives a burst of 0.3 s and an interval of 3 s. The longest burst,
    // 0.5 s, is shorter than the shortest interval, 1 s, so a burst is over before the next one
    // begins.
    const float duration = 0.1f + 0.4f * engine::gameRandFraction();
    effectInterval = 1.0f + 4.0f * engine::gameRandFraction();
    titleProgram->setUniform1f("effect_duration", duration);
    logMessage("NEW TITLE ANIM INTERVAL: %f  effect_duration: %f", static_cast<double>(effectInterval),
               static_cast<double>(duration));
    const GameSettings& settings = GameSettings::instance();
    logMessage("RESTESTAILUA dw(): %d  dh(): %d  native_res_w: %d  native_res_h: %d", engine::designWidth,
               engine::designHeight, settings.desktopWidth, settings.resHeight);
}

}  // namespace game
