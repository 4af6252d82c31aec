/*
 * Runs a framed panel of picture slides that drops in from above the screen, shows one slide at a
 * time and moves out again. initWithSet builds the parts and leaves the slides hidden; open shows
 * the first and starts the move, widgetEvent turns button tags into paging or closing, and update
 * hides the panel some time after close. showSlide keeps currentSlide and the index toggles in
 * step, and update writes the page label from them. addStartButton holds back the dismissing
 * buttons and needs an initialised panel.
 */
#include "game/menus/TutorialPanel.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/menus/TutorialSlide.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float notchLength = 100.0f;
constexpr float frameCorner = 10.0f;
constexpr int pageButtonSide = 35;
constexpr int toggleWidth = 80;
constexpr int toggleHeight = 26;
constexpr float designerDrop = 30.0f;
constexpr int startButtonWidth = 120;
constexpr int startButtonHeight = 35;

engine::Size screenSize() {
    return engine::Size(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
}

}  // namespace

TutorialPanel::~TutorialPanel() = default;

TutorialPanel* TutorialPanel::create(int32_t set) {
    auto* panel = new TutorialPanel();
    if (!panel->initWithSet(set)) {
        panel->release();
        return nullptr;
    }
    return engine::autoreleased(panel);
}

bool TutorialPanel::initWithSet(int32_t set) {
    if (!engine::Node::init()) {
        return false;
    }
    slideSet = set;
    const float W = width;
    const float H = height;
    GuiWindow* frame = createPanelFrame(notchedPanelOutline(W, H, notchLength), cornerDecorLines(W, H), frameCorner);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(W, H));

    menu = GuiMenu::create(this);
    nextButton = createIconButton(nextTag, pageButtonSide, pageButtonSide, "parts_page_forward_arrow.png");
    previousButton = createIconButton(previousTag, pageButtonSide, pageButtonSide, "parts_page_back_arrow.png");
    dismissButton = createIconButton(dismissTag, pageButtonSide, pageButtonSide, "dismiss_x_25.png");
    // No button is touched before all are known to exist; a false here makes create release the
    // half-built panel and return null.
    if (menu == nullptr || nextButton == nullptr || previousButton == nullptr || dismissButton == nullptr) {
        return false;
    }
    menu->setPosition(Point(0.0f, 0.0f));
    addChildWithZ(menu, 1);
    nextButton->setAnchorPoint(Point(0.0f, 0.0f));
    nextButton->setPosition(Point(W - 60.0f, 20.0f));
    previousButton->setAnchorPoint(Point(1.0f, 0.0f));
    previousButton->setPosition(Point(W - 70.0f, 20.0f));
    dismissButton->setAnchorPoint(Point(1.0f, 1.0f));
    dismissButton->setPosition(Point(W - 20.0f, H - 20.0f));
    menu->addWidget(nextButton);
    menu->addWidget(previousButton);
    menu->addWidget(dismissButton);

    countdownLabel =
        createLabel("futurism_19p.fnt", "", Point(0.0f, 0.0f), Point(W - 170.0f, 20.0f), this, noZOrder, 1.0f);
    countdownLabel->setVisible(false);

    buildSlides();
    currentSlide = 0;
    if (!slides.empty()) {
        slides.front()->showSlide();
    }
    pageLabel = createLabel("futurism_24p.fnt", "", Point(0.0f, 1.0f), Point(20.0f, H - 20.0f), this, noZOrder, 1.0f);
    // The front slide is hidden again with the rest; open shows it through showSlide.
    for (TutorialSlide* slide : slides) {
        slide->hideSlide();
    }
    if (slideSet == SlideSetWaves) {
        nextButton->setDisabled(true);
        previousButton->setDisabled(true);
    }
    applyHudScale(this);
    return true;
}

TutorialSlide* TutorialPanel::makeSlide(int logNumber, const std::string& imagePath, const std::string& name) {
    TutorialSlide* slide = TutorialSlide::create();
    if (slide == nullptr) {
        logMessage("TUTORIAL SLIDE COULD NOT BE MADE: %s", name.c_str());
        return nullptr;
    }
    slide->logNumber = logNumber;
    // Under the labels: the annotations point into the picture.
    slide->image =
        createSprite(imagePath, Point(0.5f, 1.0f), Point(slide->width / 2.0f, slideImageTop), slide, -1, 1.0f);
    slide->name = name;
    engine::LabelBMFont* heading = slide->labels[TutorialSlide::HeadingLabel];
    heading->setLabelText(name);
    heading->setPosition(Point(slide->width / 2.0f, slideHeadingY));
    slide->setAnchorPoint(Point(0.5f, 0.5f));
    slide->setPosition(Point(width / 2.0f, height / 2.0f));
    addChild(slide);
    // The place in this list is the index that showSlide and the toggles' tags use, so the order
    // of successful makeSlide calls is the order of the pages.
    slides.push_back(slide);
    return slide;
}

// Needs the finished slide list and the content size, since it makes the toggles from the slides
// and places them from the panel's top.
void TutorialPanel::buildSlideIndex() {
    auto group = std::make_shared<GuiSwitchGroup>();
    const float top = getContentSize().height;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        GuiSwitch* toggle = GuiSwitch::createImageToggle(firstToggleTag + static_cast<int>(i), InterfaceColors::cyan,
                                                         toggleWidth, toggleHeight, "", slides[i]->name);
        if (toggle == nullptr) {
            continue;
        }
        fitLabelToWidth(toggle->getCaption(), static_cast<float>(toggleWidth) - 8.0f);
        toggle->setAnchorPoint(Point(1.0f, 1.0f));
        // Anchored by its right edge at x -10, the column stands outside the panel's left edge,
        // each toggle toggleSpacing below the place before it.
        toggle->setPosition(Point(-10.0f, top - toggleSpacing * static_cast<float>(i)));
        toggle->radio = true;
        toggle->group = group;
        group->push_back(toggle);
        menu->addWidget(toggle);
        indexToggles.push_back(toggle);
        if (hooks.addHitArea) {
            hooks.addHitArea(toggle);
        }
    }
    if (!indexToggles.empty()) {
        indexToggles.front()->setOn(true);
    }
}

void TutorialPanel::open() {
    if (isOpen) {
        return;
    }
    isOpen = true;
    logMessage("TUTORIAL SLIDES OPENED: SET %d", static_cast<int>(slideSet));
    showSlide(0);
    const engine::Size screen = screenSize();
    Point target(screen.width / 2.0f, screen.height / 2.0f);
    // A set position wins over both the screen's centre and the ship designer's drop of 30.
    if (shownPosition) {
        target = *shownPosition;
    } else if (slideSet == SlideSetShipDesigner && hudScale != 0.0f) {
        target.y -= designerDrop;
    }
    // Starts one panel height above the screen's top edge: with a screen of 720 and a panel of
    // 400, at y 1120.
    setPosition(Point(target.x, screen.height + height));
    setVisible(true);
    // A closing move may still be running and would pull against the new one.
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, target));
    if (hooks.onOpen) {
        hooks.onOpen();
    }
    // Calls off the hide that update would still do for a recent close.
    closedAt = -1.0f;
    openedAt = clock;
}

void TutorialPanel::close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    if (closedAt > -1.0f) {
        return;
    }
    const engine::Size screen = screenSize();
    cancelActions();
    const float x = shownPosition ? shownPosition->x : screen.width / 2.0f;
    startAction(MoveToNonLinear::create(slideSeconds, Point(x, screen.height + height)));
    closedAt = clock;
    // Start mode is noted and cleared before the hook, so code run by onClose already finds it off
    // and learns of it from the argument.
    const bool endedStartMode = startMode;
    startMode = false;
    if (hooks.onClose) {
        hooks.onClose(endedStartMode);
    }
}

// Gives seconds and hundredths, both cut and not rounded: 7.5 gives 07:50, 90.25 gives 90:25 and 0
// gives 00:00.
std::string TutorialPanel::countdownText(float remaining) {
    const int whole = static_cast<int>(remaining);
    const int hundredths = static_cast<int>((remaining - static_cast<float>(whole)) * 100.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d", whole, hundredths);
    return text;
}

void TutorialPanel::update(float dt) {
    clock += dt;
    // Closing only starts the move; the panel itself is hidden here, once more than
    // hideAfterCloseSeconds have passed. A closedAt of -1 means no hide is pending, so this runs
    // once for a close.
    if (closedAt > -1.0f && clock - closedAt > hideAfterCloseSeconds) {
        setVisible(false);
        closedAt = -1.0f;
        logMessage("HIDE TUTORIAL SLIDES");
        for (TutorialSlide* slide : slides) {
            slide->hideSlide();
        }
        currentSlide = 0;
    }
    // The test for a positive countdownSeconds also guards the division below.
    if (startMode && countdownSeconds > 0.0f) {
        const float remaining = std::max(0.0f, countdownSeconds - (gameTime - openedAt));
        countdownLabel->setLabelText(countdownText(remaining));
        // The hue runs from 0, red, with the whole countdown left to 120, green, with none; at
        // half it is 60, yellow.
        countdownLabel->setColor(colorFromHsl(static_cast<int>((1.0f - remaining / countdownSeconds) * 120.0f), 100, 50));
        const bool onLastSlide = currentSlide + 1 == static_cast<int32_t>(slides.size());
        // The countdown must be at zero and the last slide on show; the visibility test makes the
        // reveal happen once.
        if (remaining <= 0.0f && onLastSlide && !dismissButton->isVisible()) {
            dismissButton->setDisabled(false);
            dismissButton->setVisible(true);
            if (startButton != nullptr) {
                startButton->setDisabled(false);
                startButton->setVisible(true);
            }
        }
    }
    char page[32];
    std::snprintf(page, sizeof page, "%d/%d", currentSlide + 1, static_cast<int>(slides.size()));
    pageLabel->setLabelText(page);
}

// Only start mode can hold the arrows. widgetEvent asks this before paging; nextSlide,
// previousSlide and showSlide do not check it.
bool TutorialPanel::pagingHeld() const {
    return startMode && countdownSeconds > gameTime - openedAt;
}

void TutorialPanel::showSlide(int index) {
    // As unsigned, a negative index becomes a huge one, -1 turning into 4294967295, so this single
    // test rejects both ends.
    if (static_cast<unsigned>(index) >= slides.size()) {
        logMessage("INVALID SLIDE INDEX!");
        return;
    }
    for (TutorialSlide* slide : slides) {
        slide->hideSlide();
    }
    slides[static_cast<std::size_t>(index)]->showSlide();
    for (std::size_t i = 0; i < indexToggles.size(); ++i) {
        indexToggles[i]->setOn(static_cast<int>(i) == index);
    }
    currentSlide = index;
}

void TutorialPanel::nextSlide() {
    // Paging does not wrap round: with five slides, index 4 gives 5 against 5 and stays.
    if (currentSlide + 1 >= static_cast<int32_t>(slides.size())) {
        logMessage("NO MORE SLIDES!");
        return;
    }
    showSlide(currentSlide + 1);
}

void TutorialPanel::previousSlide() {
    if (currentSlide <= 0) {
        logMessage("NO MORE SLIDE!");
        return;
    }
    showSlide(currentSlide - 1);
}

void TutorialPanel::addStartButton() {
    startMode = true;
    countdownSeconds = startCountdownSeconds;
    countdownLabel->setOpacity(255);
    countdownLabel->setVisible(true);
    // Made once and reused by later calls. It carries dismissTag, so widgetEvent closes the panel
    // for it as for the dismiss button, and close then reports that start mode ended.
    if (startButton == nullptr) {
        startButton = GuiButton::create(dismissTag, GuiButton::KindStandard, InterfaceColors::cyan, startButtonWidth,
                                        startButtonHeight, InterfaceColors::panelFill);
        if (startButton != nullptr) {
            startButton->setAnchorPoint(Point(0.5f, 0.0f));
            startButton->setPosition(Point(width / 2.0f, 30.0f));
            startButton->setLabel("start", "futurism_24p.fnt", 1.0f);
            menu->addWidget(startButton);
        }
    }
    if (startButton != nullptr) {
        startButton->setDisabled(true);
        startButton->setVisible(false);
    }
    // With both buttons away neither can dismiss the panel until update shows them.
    dismissButton->setDisabled(true);
    dismissButton->setVisible(false);
}

void TutorialPanel::widgetEvent(int tag, int code, engine::Node*) {
    if (code != GuiEventReleased) {
        return;
    }
    // Toggle tags run upwards from firstToggleTag, so the fixed tags in the switch must stay below
    // it; firstToggleTag + 2 shows slide index 2.
    if (tag >= firstToggleTag) {
        showSlide(tag - firstToggleTag);
        return;
    }
    switch (tag) {
    case nextTag:
        if (!pagingHeld()) {
            logMessage("NEXT SLIDE");
            nextSlide();
        }
        break;
    case previousTag:
        if (!pagingHeld()) {
            logMessage("PREV SLIDE");
            previousSlide();
        }
        break;
    case dismissTag:
        logMessage("DISMISS");
        close();
        break;
    default:
        break;
    }
}

}  // namespace game
