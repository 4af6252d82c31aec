#include "game/menus/MainMenuWindow.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/TransitionProgram.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;

bool plainProgramAtRest = true;
bool transitionDrawnOverReachedRows = !engine::environmentSwitchedOff("TESSARY_TRANSITION_REACHED_ROWS");
bool fadeOutDrawnNearItsPanels = !engine::environmentSwitchedOff("TESSARY_FADE_OUT_NEAR_PANELS");
bool guiBlurWaitsForBackdrop = true;
bool transitionFrontReachExact = !engine::environmentSwitchedOff("TESSARY_TRANSITION_FRONT_EXACT");
bool pictureLentWhereFadeShows = !engine::environmentSwitchedOff("TESSARY_LENT_PICTURE_WHERE_SHOWN");

namespace {

// The ways of building a transition program other than the default: read
// at rest first, values worked out per pixel, or both.
constexpr std::size_t readingAtRestFirst = 1;
constexpr std::size_t workingOutRows = 2;

// Whether the texture is shown through the index-th transition program
// (any way of it: `otherWays` holds the others, null until made).
bool shownThroughTransitionProgram(const std::vector<engine::GLProgram*>& programs,
                                   const std::vector<std::array<engine::GLProgram*, 3>>& otherWays,
                                   const engine::RenderTexture* texture, std::size_t index = 0) {
    if (index >= programs.size() || texture == nullptr) {
        return false;
    }
    const engine::GLProgram* shown = texture->getSprite()->getShaderProgram();
    return shown == programs[index] ||
           (index < otherWays.size() && shown != nullptr &&
            std::find(otherWays[index].begin(), otherWays[index].end(), shown) != otherWays[index].end());
}

// How far (a fraction of the height) ahead of the rows it shows a fade-in
// at `ratio` lights rows with its scan front by half a level or more: the
// front adds 0.45 x exp(-30 x distance) x (1 - ratio) of 255 levels
// (menu_transition_shader.fsh).
float frontReachAt(float ratio) {
    const float strongest = 0.45f * 255.0f * (1.0f - ratio);
    constexpr float halfLevel = 0.5f;
    if (!transitionFrontReachExact) {
        // At most a third of a level beyond it, at any ratio.
        return 0.2f;
    }
    return strongest > halfLevel ? std::log(strongest / halfLevel) / 30.0f : 0.0f;
}

constexpr float backButtonSize = 60.0f;
constexpr float backButtonMargin = 15.0f;
constexpr float titleDrop = 50.0f;
// A message fades in over this long and out over infoFadeOutSeconds.
constexpr float infoFadeInSeconds = 0.5f;
constexpr float infoFadeOutSeconds = 0.25f;
// inTransition stays set this long after a fade starts.
constexpr float transitionFlagSeconds = 1.0f;
constexpr engine::RgbColor infoColor{255, 255, 0};

engine::Size designSize() {
    return {static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight)};
}

bool mentionsSave(const std::string& text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("save") != std::string::npos;
}

}  // namespace

MainMenuWindow::MainMenuWindow() : rowTable_(std::make_unique<TransitionRowTable>()) {}

MainMenuWindow::~MainMenuWindow() {
    logMessage("RELEASING MAIN MENU WINDOW");
    for (engine::GLProgram* program : transitionPrograms) {
        program->release();
    }
    for (const std::array<engine::GLProgram*, 3>& ways : otherWays_) {
        for (engine::GLProgram* program : ways) {
            engine::releaseReference(program);
        }
    }
    for (engine::Sprite* sprite : transitionSprites_) {
        sprite->release();
    }
}

bool MainMenuWindow::init() {
    if (!engine::Layer::init() || !TexturedLayer::init()) {
        return false;
    }
    const engine::Size design = designSize();
    getLayerTexture()->getSprite()->setBlendFunc(engine::blendPremultiplied);
    addTransitionShader(getLayerTexture());
    registerMouseLayer();
    setPostProcessBypass(true);
    setContentSize(design);
    hideStartedAt = 0.0f;

    titleLabel = createLabel("futurism_24p.fnt", "TEMP_STRING", engine::Point(0.5f, 0.5f),
                             engine::Point(design.width / 2.0f, design.height - titleDrop), this, noZOrder, 1.0f);

    const bool smallInfo = hudScale > 0.0f || engine::designWidth < 1600;
    infoLabel = createLabel(smallInfo ? "futurism_19p.fnt" : "futurism_24p.fnt", "", engine::Point(0.5f, 0.5f),
                            engine::Point(0.0f, 0.0f), this, noZOrder, 1.0f);
    infoLabel->setOpacity(0);
    infoLabel->setColor(InterfaceColors::cyan);
    if (engine::Texture2D* texture = infoLabel->getTexture()) {
        texture->useLinearFiltering();
    }
    // The message hangs from its top-left corner (showInfoMessage): its top
    // one line of the info font above the bottom edge keeps the line 10
    // above it, on the screen.
    infoLabel->setLabelText("Ag");
    const float lineHeight = infoLabel->getContentSize().height;
    infoLabel->setLabelText("");
    infoMessagePosition = engine::Point(120.0f, 10.0f + lineHeight);

    backButton = GuiButton::create(BackButtonTag, GuiButton::KindGradientImages, InterfaceColors::cyan,
                                   static_cast<int>(backButtonSize), static_cast<int>(backButtonSize),
                                   InterfaceColors::panelFill);
    windowMenu = GuiMenu::create(this);
    if (backButton != nullptr && windowMenu != nullptr) {
        backButton->setGradientImages("menu_back_arrow_active.png", "menu_back_arrow_neutral.png");
        backButton->setAnchorPoint(engine::Point(0.0f, 1.0f));
        backButton->setPosition(engine::Point(backButtonMargin, design.height - backButtonMargin));
        windowMenu->addWidget(backButton);
    }
    if (windowMenu != nullptr) {
        addChild(windowMenu);
    }
    if (backButton != nullptr) {
        addBlurWindow(backButton);
    }
    return true;
}

engine::GLProgram* MainMenuWindow::addTransitionShader(engine::RenderTexture* node) {
    if (!GameSettings::instance().renderGuiBlur || node == nullptr) {
        return nullptr;
    }
    rowTableReady_ = rowTable_->readyFor(menuClock);
    engine::GLProgram* program = buildTransitionProgram(true, rowTableReady_);
    madeFromTable_ = rowTableReady_;
    if (program == nullptr) {
        return nullptr;
    }
    node->getSprite()->setShaderProgram(program);
    // A texture kept the window's way is read top row first.
    rowsTopFirst_.push_back(node->keptWindowWay());
    transitionPrograms.push_back(program);
    otherWays_.push_back({nullptr, nullptr, nullptr});
    feedTransitionProgram(transitionPrograms.size() - 1, program, 0.0f, 0.0f, 0.0f);
    transitionAtRest = false;
    // Held here too: a later program on the same sprite must not leave a
    // dangling entry.
    engine::Sprite* sprite = node->getSprite();
    sprite->retain();
    transitionSprites_.push_back(sprite);
    return program;
}

float MainMenuWindow::fadeRatio(float start) const {
    if (start <= 0.0f) {
        return -1.0f;
    }
    const float duration = transitionDuration > 0.0f ? transitionDuration : 1.0f;
    return smootherstep(std::min(menuClock - start, duration) / duration);
}

bool MainMenuWindow::partlyShown() const {
    // The fade-in reveals rows where ratio x 1.4 - 0.2 passes their distance
    // from the top (menu_transition_shader.fsh): the top row from 0.2 / 1.4.
    constexpr float topRowShownRatio = 0.2f / 1.4f;
    return isShown &&
           (transitionOver || transitionPrograms.empty() || fadeRatio(fadeInStartTime) > topRowShownRatio);
}

void MainMenuWindow::feedTransitionProgram(std::size_t index, engine::GLProgram* program, float time, float fadeIn,
                                           float fadeOut) const {
    engine::useProgram(program->getProgramHandle());
    const engine::Size design = designSize();
    program->setUniform2f("resolution", design.width, design.height);
    program->setUniform1f("time", time);
    program->setUniform1f("fade_in_ratio", fadeIn);
    program->setUniform1f("fade_out_ratio", fadeOut);
    program->setUniform1f("rows_top_first", rowsTopFirst_[index] ? 1.0f : 0.0f);
}

void MainMenuWindow::updateTransitionShader() {
    if (transitionRowsFromTable && !transitionPrograms.empty()) {
        rowTableReady_ = rowTable_->readyFor(menuClock);
    }
    for (std::size_t i = 0; i < transitionPrograms.size(); ++i) {
        const float fadeIn = fadeRatio(fadeInStartTime);
        if (fadeIn >= 1.0f) {
            markTransitionOver();
        }
        const float fadeOut = fadeRatio(fadeOutStartTime);
        feedTransitionProgram(i, transitionPrograms[i], menuClock, fadeIn, fadeOut);
        for (engine::GLProgram* program : otherWays_[i]) {
            if (program != nullptr) {
                feedTransitionProgram(i, program, menuClock, fadeIn, fadeOut);
            }
        }
        givenTime_ = menuClock;
        givenFadeIn_ = fadeIn;
        givenFadeOut_ = fadeOut;
        // The program's own test for showing the window as it is.
        transitionAtRest = (fadeIn < 0.0f || fadeIn >= 1.0f) && fadeOut < 0.0f;
    }
    chooseTransitionPrograms();
}

engine::GLProgram* MainMenuWindow::transitionProgramAsAsked(std::size_t index) {
    // The default program reads the table when the table could be had at
    // its making and still can.
    const bool fromTable = transitionRowsFromTable && madeFromTable_ && rowTableReady_;
    const std::size_t way = (transitionProgramReadsOnce ? 0 : readingAtRestFirst) + (fromTable ? 0 : workingOutRows);
    if (way == 0) {
        return transitionPrograms[index];
    }
    engine::GLProgram*& program = otherWays_[index][way - 1];
    if (program == nullptr) {
        program = buildTransitionProgram(transitionProgramReadsOnce, fromTable);
        if (program == nullptr) {
            return transitionPrograms[index];
        }
        feedTransitionProgram(index, program, givenTime_, givenFadeIn_, givenFadeOut_);
    }
    return program;
}

void MainMenuWindow::chooseTransitionPrograms() {
    for (std::size_t i = 0; i < transitionSprites_.size() && i < transitionPrograms.size(); ++i) {
        engine::Sprite* sprite = transitionSprites_[i];
        // At rest the transition program shows the texel as it is, as the
        // plain program does for a white, opaque sprite.
        const bool plain = transitionAtRest && plainProgramAtRest && sprite->getDisplayedOpacity() == 255 &&
                           sprite->getDisplayedColor() == engine::RgbColor{255, 255, 255};
        if (plain) {
            sprite->setShaderProgram(engine::ShaderCache::instance()->programByName("ShaderPositionTextureColor"));
        } else {
            sprite->setShaderProgram(transitionProgramAsAsked(i));
        }
    }
}

bool MainMenuWindow::bottomProgramShowsTexels() const { return transitionPrograms.empty() || transitionAtRest; }

bool MainMenuWindow::programDrawsOnlyIn(engine::Rect& box) const {
    if (!transitionDrawnOverReachedRows ||
        !shownThroughTransitionProgram(transitionPrograms, otherWays_, getLayerTexture()) || givenFadeOut_ >= 0.0f ||
        givenFadeIn_ < 0.0f || givenFadeIn_ >= 1.0f) {
        return false;
    }
    // The program's fade-in shows a row once ratio x 1.4 - 0.2 passes its
    // distance from the top (a fraction of the height), and lights the rows
    // ahead with a front fading with the distance and the ratio.
    const float reached = std::clamp(givenFadeIn_ * 1.4f - 0.2f + frontReachAt(givenFadeIn_), 0.0f, 1.0f);
    if (reached >= 1.0f) {
        return false;
    }
    const engine::Size size = designSize();
    box = engine::Rect(0.0f, size.height * (1.0f - reached), size.width, size.height * reached);
    return true;
}

void MainMenuWindow::drawThroughTransition(engine::RenderTexture& picture) {
    // The rows a fade-in shows, in the window's points: the picture is in
    // place with the window (its sprite laid as the layer texture's) and
    // the program moves texels sideways only, so it draws nothing below
    // them (a point more for filtered reads).
    engine::Rect rows;
    std::size_t index = 0;
    while (index < transitionSprites_.size() && transitionSprites_[index] != picture.getSprite()) {
        ++index;
    }
    lentInRows_ = pictureLentWhereFadeShows && glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE &&
                  getPosition() == engine::Point(0.0f, 0.0f) && getScale() == 1.0f &&
                  picture.getPosition() == getLayerTexture()->getPosition() &&
                  shownThroughTransitionProgram(transitionPrograms, otherWays_, &picture, index) &&
                  programDrawsOnlyIn(rows);
    engine::pushMatrix();
    picture.applyAncestorTransforms();
    if (!lentInRows_) {
        picture.visit();
    } else if (!isEmptyBox(rows)) {
        const engine::Size size = designSize();
        drawInBoxes({engine::Rect(0.0f, rows.getMinY() - 1.0f, size.width, rows.size.height + 2.0f)}, size,
                    [&picture] { picture.visit(); });
    }
    engine::popMatrix();
}

bool MainMenuWindow::programMovesTexelsAtMost(float& sideways) const {
    if (!fadeOutDrawnNearItsPanels ||
        !shownThroughTransitionProgram(transitionPrograms, otherWays_, getLayerTexture()) || givenFadeIn_ >= 0.0f ||
        givenFadeOut_ < 0.0f) {
        return false;
    }
    // A fade-out alone lights no front: each row shows its texels dimmed,
    // shifted sideways by up to 0.03 x ratio of the width, its red and blue
    // half that again further; a point more for the filtered reads.
    constexpr float largestShift = 0.03f * 1.5f;
    sideways = largestShift * std::min(givenFadeOut_, 1.0f) * designSize().width + 1.0f;
    return true;
}

void MainMenuWindow::markTransitionOver() {
    if (!transitionOver) {
        transitionOver = true;
        logMessage("MENU WND: %d  TRANSITION OVER: %f", windowId, static_cast<double>(menuClock));
    }
}

void MainMenuWindow::startFadeIn() {
    fadeInStartTime = menuClock;
    fadeOutStartTime = -1.0f;
    inTransition = true;
    // A transition takes its program at once, not at the next update.
    transitionAtRest = false;
    chooseTransitionPrograms();
    playInterfaceSound(SoundId::MenuTransition);
}

void MainMenuWindow::startFadeOut() {
    fadeOutStartTime = menuClock;
    fadeInStartTime = -1.0f;
    inTransition = true;
    // A transition takes its program at once, not at the next update.
    transitionAtRest = false;
    chooseTransitionPrograms();
    playInterfaceSound(SoundId::MenuTransition);
}

void MainMenuWindow::clearBlurTexture() {
    if (engine::RenderTexture* blur = getMergeTexture()) {
        blur->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        blur->endCapture();
    } else {
        logMessage("NO BLUR TEXTURE!");
    }
}

void MainMenuWindow::showWindow() {
    if (openedAt > 0.0f) {
        return;
    }
    isShown = true;
    transitionOver = false;
    setVisible(true);
    inputDisabled = false;
    openedAt = menuClock;
    if (getMergeTexture() != nullptr) {
        setBlurFrozen(false);
    }
    clearBlurTexture();
    hideStartedAt = 0.0f;
    lastVisibilityChange = 0.0f;
}

void MainMenuWindow::beginHide() {
    if (hideStartedAt > 0.0f) {
        return;
    }
    lastVisibilityChange = menuClock;
    openedAt = 0.0f;
    setPosition(engine::Point(0.0f, 0.0f));
    inputDisabled = true;
    releaseHeldMouseButtons();
    setBlurFrozen(true);
    clearBlurTexture();
    hideStartedAt = menuClock;
}

void MainMenuWindow::hideNow() {
    isShown = false;
    setVisible(false);
    inputDisabled = true;
    releaseHeldMouseButtons();
    lastVisibilityChange = menuClock;
}

void MainMenuWindow::updateInfoMessage() {
    if (infoLabel == nullptr) {
        return;
    }
    if (infoMessageStart <= 0.0f) {
        infoLabel->setOpacity(0);
        return;
    }
    const float elapsed = menuClock - infoMessageStart;
    const float s = smootherstep(std::min(elapsed, infoFadeInSeconds) / infoFadeInSeconds);
    infoLabel->setOpacity(opacityFromFraction(s));
    infoLabel->setScale((1.0f - s) * 0.5f + 1.0f);
    if (elapsed >= infoMessageDuration + s) {
        const float u = std::min(elapsed - (infoMessageDuration + s), infoFadeOutSeconds) / infoFadeOutSeconds;
        infoLabel->setOpacity(opacityFromFraction(1.0f - u));
        if (u >= 1.0f) {
            infoMessageStart = -1.0f;
            infoMessageDuration = -1.0f;
        }
    }
}

void MainMenuWindow::updateWindow(float dt) {
    windowClock += dt;
    if (hideStartedAt > 0.0f && menuClock - hideStartedAt > transitionDuration) {
        setPosition(engine::Point(0.0f, 2.0f * static_cast<float>(engine::designHeight)));
        isShown = false;
        setVisible(false);
        hideStartedAt = 0.0f;
    }
    updateInfoMessage();

    const bool fadingOut = fadeOutStartTime > 0.0f && fadeInStartTime < 0.0f &&
                           menuClock - fadeOutStartTime < transitionFlagSeconds;
    const bool fadingIn = fadeInStartTime > 0.0f && fadeOutStartTime < 0.0f &&
                          menuClock - fadeInStartTime < transitionFlagSeconds;
    inTransition = fadingOut || fadingIn;

    if (isVisible()) {
        renderGuiBlur(blurSeconds(dt));
        updateTransitionShader();
        // Without a transition shader (or for a window opened at the scene's
        // first instant) the fade-in still ends after its time.
        if (isShown && fadeInStartTime >= 0.0f && menuClock - fadeInStartTime >= transitionDuration) {
            markTransitionOver();
        }
    }
}

float MainMenuWindow::blurSeconds(float dt) {
    const BackgroundLayer* backdrop = menuManager != nullptr ? menuManager->getBackgroundLayer() : nullptr;
    blurTimedByBackdrop_ = guiBlurWaitsForBackdrop && blurWaitsForBackdrop && backdrop != nullptr &&
                           backdrop->stepsWithFog() && getCaptureTexture() != nullptr && guiBlurRefreshSeconds > 0.0f;
    blurRefreshedForAge_ = false;
    if (!blurTimedByBackdrop_) {
        return dt;
    }
    // The scene turns the clouds after its windows' updates, by this frame's
    // time.
    blurWait_ += dt;
    if (!backdrop->fogPictureDueIn(dt) || blurWait_ < 0.5f * guiBlurRefreshSeconds) {
        return 0.0f;
    }
    blurWait_ = 0.0f;
    blurRefreshedForAge_ = true;
    return guiBlurRefreshSeconds;
}

void MainMenuWindow::showInfoMessage(const std::string& text, float seconds, int32_t sound) {
    // Logged too, so that a scripted run can wait for what the player reads.
    engine::logMessage("INFO MESSAGE: %s", text.c_str());
    infoMessageStart = menuClock;
    infoMessageDuration = seconds;
    if (infoLabel != nullptr) {
        infoLabel->setAnchorPoint(engine::Point(0.0f, 1.0f));
        infoLabel->setLabelText(text);
        infoLabel->setPosition(infoMessagePosition);
        infoLabel->setOpacity(0);
        infoLabel->setScale(1.0f);
        infoLabel->setColor(infoColor);
    }
    if (sound == infoSoundSilent) {
        return;
    }
    if (sound == infoSoundAutomatic) {
        playInterfaceSound(mentionsSave(text) ? SoundId::PopupMessage : SoundId::TextNotification);
        return;
    }
    playInterfaceSound(static_cast<SoundId>(sound));
}

bool MainMenuWindow::acceptBackPress() {
    if (lastBackPressTime >= 0.0f && menuClock - lastBackPressTime < backPressInterval) {
        return false;
    }
    lastBackPressTime = menuClock;
    return true;
}

void MainMenuWindow::onKeyUp(int gameKeyCode) {
    if (!isShown || !isVisible() || gameKeyCode != engine::KeyEscape) {
        return;
    }
    if (backWindowId >= 0 && windowId != MenuWindowMainMenu && menuManager != nullptr) {
        showMenuWindow(menuManager, backWindowId, defaultTransitionSeconds);
    }
}

}  // namespace game
