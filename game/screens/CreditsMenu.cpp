/*
 * Lays out a fixed column of centred labels from the top of the design area downwards, then fills
 * the last block with text loaded from a file. Most positions are taken from the label above, so
 * moving an upper one carries those below along with it. The base window's init must succeed
 * first, since the title label it works on belongs to the base class.
 */
#include "game/screens/CreditsMenu.h"

#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/screens/CreditsText.h"

namespace game {

namespace {

const char* const makersLine = "the Tessary team";
const char* const soundLines = "effects synthesised by the game's own tools\nfrom recipes written for Tessary";
const char* const bottomLine = "Tessary - a game of designed ships, alien queens and a galaxy to take back";

}  // namespace

CreditsMenu* CreditsMenu::create() {
    auto* window = new CreditsMenu();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

bool CreditsMenu::init() {
    if (!MainMenuWindow::init()) {
        return false;
    }
    titleLabel->setLabelText("");
    backWindowId = MenuWindowMainMenu;
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    // Anchoring at the top centre makes each label's y its upper edge. The offsets below are
    // therefore distances between upper edges and do not depend on text height; text of several
    // lines grows downwards.
    const engine::Point top(0.5f, 1.0f);

    engine::LabelBMFont* designTitle = createLabel("futurism_19p.fnt", "DESIGN / PROGRAMMING / GRAPHICS", top,
                                                   engine::Point(width / 2.0f, height - 90.0f), this, noZOrder, 1.0f);
    designTitle->setColor(InterfaceColors::cyan);
    engine::Point at = designTitle->getPosition() - engine::Point(0.0f, 20.0f);
    engine::LabelBMFont* makers = createLabel("futurism_24p.fnt", makersLine, top, at, this, noZOrder, 1.0f);
    at = makers->getPosition() - engine::Point(0.0f, 90.0f);
    engine::LabelBMFont* soundTitle = createLabel("futurism_19p.fnt", "SOUND", top, at, this, noZOrder, 1.0f);
    soundTitle->setColor(InterfaceColors::cyan);
    at = soundTitle->getPosition() - engine::Point(0.0f, 20.0f);
    engine::LabelBMFont* sound = createLabel("futurism_24p.fnt", soundLines, top, at, this, noZOrder, 1.0f);
    sound->setAlignment(engine::LabelAlignmentCenter);

    // The steps of 20, 90, 20 and 160 add up from the first heading at height - 90, which puts
    // this block's upper edge at height - 380.
    const engine::Point creditsAt(width / 2.0f, sound->getPositionY() - 160.0f);
    additionalCreditsLabel = createLabel("futurism_19p.fnt", "", top, creditsAt, this, noZOrder, 1.0f);
    additionalCreditsLabel->setAlignment(engine::LabelAlignmentCenter);
    // This heading is anchored at its bottom centre, so its lower edge stays 15 above the credits
    // whatever the font's height. It is created even when the credits turn out empty.
    additionalCreditsTitle = createLabel("futurism_19p.fnt", "ADDITIONAL CREDITS", engine::Point(0.5f, 0.0f),
                                         engine::Point(width / 2.0f, creditsAt.y + 15.0f), this, noZOrder, 1.0f);
    additionalCreditsTitle->setColor(InterfaceColors::cyan);
    createLabel("futurism_16p.fnt", bottomLine, engine::Point(0.5f, 0.0f), engine::Point(width / 2.0f, 15.0f), this,
                noZOrder, 1.0f);

    // The label is created empty and filled here; a file that cannot be read gives an empty
    // string, and the window still opens.
    additionalCreditsLabel->setLabelText(loadCreditsText(creditsFile));
    return true;
}

void CreditsMenu::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    // The order of the tests matters: acceptBackPress is asked only once the event is known to be
    // a release of the back button, so other widgets' events never reach it.
    if (widgetTag == BackButtonTag && eventCode == GuiEventReleased && acceptBackPress()) {
        showMenuWindow(menuManager, MenuWindowMainMenu, defaultTransitionSeconds);
    }
}

}  // namespace game
