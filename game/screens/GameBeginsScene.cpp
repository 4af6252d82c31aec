/*
 * Sets up the start-up scene in one go and then drives it from a single repeating tick.
 * initWithVendor settles two flags, restarted and unsupportedGraphics, and they decide what is put
 * on screen; tick reads the same flags to choose between counting down to the program's end and
 * opening the menu through startMenu. The clock that tick adds up is the one measure of time for
 * both paths.
 */
#include "game/screens/GameBeginsScene.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Configuration.h"
#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInterval.h"
#include "engine/scene/ActionTransforms.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/shell/GameState.h"

namespace game {

using engine::logMessage;

namespace {

const char* const refusalText =
    "Tessary requires dedicated AMD or Nvidia GPU!\n\nIf you are using laptop with switchable graphics please check "
    "your settings.\n\nTessary is being developed by one person and I need to prioritize development.\nI will try to "
    "add Intel support later!\n\nSorry about that :(";

// Works on its own copy of the text. The lambda takes unsigned char because std::tolower is
// undefined for negative values, which a plain char can hold for bytes above 127.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

engine::Point screenCentre() {
    return {static_cast<float>(engine::designWidth) / 2.0f, static_cast<float>(engine::designHeight) / 2.0f};
}

}  // namespace

// Lowers the case itself, so a raw vendor string may be passed: "Intel Inc." becomes "intel inc."
// and matches. An empty string does not match and counts as supported.
bool isIntelVendor(const std::string& glVendor) { return lowerCase(glVendor).find("intel") != std::string::npos; }

GameBeginsScene* GameBeginsScene::create(const std::string& glVendor) {
    auto* scene = new GameBeginsScene();
    if (!scene->initWithVendor(glVendor)) {
        scene->release();
        return nullptr;
    }
    return engine::autoreleased(scene);
}

bool GameBeginsScene::initWithVendor(const std::string& glVendor) {
    if (!engine::Scene::init()) {
        return false;
    }
    // The flag is copied into the scene before it is cleared in the shared state, because tick
    // still needs it after init has returned.
    GameState& state = GameState::instance();
    restarted = state.restartedByOptions;
    // One restart skips one logo: a later start-up scene (the developer key)
    // shows it again.
    state.restartedByOptions = false;

    const std::string vendor = lowerCase(glVendor);
    logMessage("GPU_TYPE: %s", vendor.c_str());
    const engine::Point centre = screenCentre();
    if (isIntelVendor(vendor)) {
        logMessage("PLAYER USING INTEL GPU!");
        engine::LabelBMFont* message =
            createLabel("futurism_24p.fnt", refusalText, engine::Point(0.5f, 0.5f), centre, this, noZOrder, 1.0f);
        message->setAlignment(engine::LabelAlignmentLeft);
        // Left empty here; tick writes the remaining seconds into it.
        countdownLabel = createLabel("futurism_24p.fnt", "", engine::Point(0.5f, 0.0f),
                                     engine::Point(centre.x, 50.0f), this, noZOrder, 1.0f);
        unsupportedGraphics = true;
    } else {
        logMessage("PLAYER USING NVIDIA OR AMD GPU");
    }

    // With unsupported graphics neither branch runs, restarted or not, because the refusal already
    // fills the screen.
    if (!restarted && !unsupportedGraphics) {
        clearImageCaches();
        engine::logMessageToFile("GAME BEGINS SCENE TEXTURE CHACE CLEARED");
        logoSprite = createSprite("KemvorLogoEntCentTriang_50pc.png", engine::Point(0.5f, 0.5f), centre, this,
                                  noZOrder, 1.0f);
        // Starts invisible so that the logo cannot show at full strength before FadeIn takes its
        // first step.
        logoSprite->setOpacity(0);
        // The fades last 1 + 1.5 + 1 = 3.5 s and the growth 4 s, side by side. The logo is
        // therefore gone about a second before the menu is asked for at 4.5 s, and a longer
        // sequence would need menuAfterSeconds raised too.
        engine::FiniteTimeAction* fades = engine::Sequence::createFromList(
            {engine::FadeIn::create(1.0f), engine::DelayTime::create(1.5f), engine::FadeOut::create(1.0f)});
        logoSprite->startAction(engine::Spawn::createWithTwo(fades, engine::ScaleTo::create(4.0f, 1.05f)));
    } else if (restarted && !unsupportedGraphics) {
        createLabel("whiteGlowSmall.fnt", "LOADING...", engine::Point(0.5f, 0.5f), centre, this, noZOrder, 1.0f);
    }
    scheduleRepeating(&GameBeginsScene::tick, tickInterval);
    return true;
}

void GameBeginsScene::startMenu() {
    if (menuStarted) {
        return;
    }
    // Set before the menu is created: the condition in tick stays true on later ticks, and without
    // this latch each of them would build another menu and start another fade.
    menuStarted = true;
    MainMenuManager* menu = MainMenuManager::create(MenuWindowMainMenu);
    if (menu == nullptr) {
        logMessage("ERROR! THE MENU SCENE COULD NOT BE MADE");
        return;
    }
    menu->setShockwaveShader(false);
    engine::Director::instance()->replaceScene(engine::TransitionFade::create(menuFadeSeconds, menu));
}

void GameBeginsScene::tick(float dt) {
    clock += dt;
    // Tested first and left with a return, so a restart on unsupported graphics cannot reach
    // startMenu.
    if (unsupportedGraphics) {
        const float remaining = refusalSeconds - clock;
        if (remaining <= 0.0f) {
            engine::Director::instance()->end();
        } else if (countdownLabel != nullptr) {
            engine::setLabelStringFormatted(countdownLabel, 64, "EXITING IN: %.1f", static_cast<double>(remaining));
        }
        return;
    }
    if (restarted || clock > menuAfterSeconds) {
        startMenu();
    }
}

engine::Scene* createGameBeginsScene() {
    return GameBeginsScene::create(engine::Configuration::instance()->getCString("gl.vendor"));
}

}  // namespace game
