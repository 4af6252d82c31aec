/*
 * Builds the save and load window, slides it between a point above the screen and the centre, and
 * turns button releases into saving or loading. init builds the frame, then the menu, then the
 * buttons, which need the menu to be added to. open stores the mode that widgetEvent later reads
 * to choose between saveToSlot and loadFromSlot. refreshSlots reads the slots again on opening and
 * after each attempt to save. Loading restores nothing here: it leaves the slot number in
 * GameState and calls the host.
 */
#include "game/galaxy_map/SaveLoadPanel.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/InterfaceMetrics.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/SaveSlots.h"

namespace game {

using engine::LabelBMFont;
using engine::logMessage;
using engine::Point;

namespace {

constexpr float slideSeconds = 0.5f;
constexpr int slotButtonWidth = 180;
constexpr int slotButtonHeight = 45;
constexpr float slotButtonTop = 315.0f;
constexpr float slotButtonStep = 85.0f;
constexpr int closeButtonSide = 30;
constexpr float savedMessageSeconds = 2.0f;
constexpr float problemMessageSeconds = 3.0f;
// Let the message line choose its sound from the text.
constexpr int messageSoundByText = -1;
// A saved slot's turn and time read as the buttons' own labels do: white
// on the button's deep blue (green there was hard to read against the rim).
const engine::RgbColor slotInfoColor{255, 255, 255};

const char* const buttonFont = "futurism_24p.fnt";
const char* const captionFont = "futurism_19p.fnt";
const char* const infoFont = "futurism_16p.fnt";

// The format must take exactly one int. Text beyond 31 characters is cut off, still terminated.
std::string slotText(const char* format, int slot) {
    char text[32];
    std::snprintf(text, sizeof text, format, slot);
    return text;
}

LabelBMFont* coloredLabel(const char* font, const std::string& text, const Point& anchor, const Point& position,
                          engine::Node* parent, const engine::RgbColor& color) {
    LabelBMFont* label = createLabel(font, text, anchor, position, parent, noZOrder, 1.0f);
    label->setColor(color);
    return label;
}

}  // namespace

SaveLoadPanel::SaveLoadPanel(SaveLoadPanelHost host) : host_(std::move(host)) {}

SaveLoadPanel* SaveLoadPanel::create(SaveLoadPanelHost host) {
    auto* panel = new SaveLoadPanel(std::move(host));
    if (panel->init()) {
        return engine::autoreleased(panel);
    }
    // A panel whose init failed is let go here, with whatever it had built so far, and the caller
    // gets null.
    panel->release();
    return nullptr;
}

bool SaveLoadPanel::init() {
    if (!Node::init()) {
        return false;
    }
    const auto w = static_cast<float>(engine::designWidth);
    const auto h = static_cast<float>(engine::designHeight);
    // The frame is 400 units tall and placed by its centre, so at h + 400 its lower edge rests 200
    // units above the top of the screen.
    hiddenPosition_ = Point(w / 2.0f, h + 400.0f);
    shownPosition_ = Point(w / 2.0f, h / 2.0f);
    // The positions are the panel's centre.
    setAnchorPoint(Point(0.5f, 0.5f));
    setPosition(hiddenPosition_);

    if (!buildWindow()) {
        return false;
    }
    titleLabel_ = createLabel(buttonFont, "SAVE", Point(0.5f, 1.0f), Point(150.0f, 380.0f), this, noZOrder, 1.0f);
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChild(menu_);
    for (int slot = 1; slot <= slotCount; ++slot) {
        if (!buildSlotButton(slot)) {
            return false;
        }
    }
    closeButton_ = GuiButton::create(closeTag, GuiButton::KindStandard, InterfaceColors::cyan, closeButtonSide,
                                     closeButtonSide, InterfaceColors::deepBlue);
    if (closeButton_ == nullptr) {
        return false;
    }
    closeButton_->setAnchorPoint(Point(1.0f, 1.0f));
    // Placed by its top right corner, so the 30-unit button covers x 250 to 280 and y 350 to 380
    // inside the 300 x 400 frame.
    closeButton_->setPosition(Point(280.0f, 380.0f));
    closeButton_->setImage("dismiss_x_25.png");
    menu_->addWidget(closeButton_);

    coloredLabel(infoFont, "NOTE:\ngame is auto saved before and\nafter battles, when you quit or go\nback to main menu",
                 Point(0.5f, 0.0f), Point(150.0f, 18.0f), this, InterfaceColors::cyan);
    return true;
}

// A 300 x 400 frame with a notch 120 units tall in the middle of each side,
// a decor point near each corner.
bool SaveLoadPanel::buildWindow() {
    std::vector<Point> outline = {{0, 0},     {0, 140},   {4, 140},   {4, 260},     {0, 260},     {0, 400},
                                  {300, 400}, {300, 260}, {296, 260}, {296, 140}, {300, 140}, {300, 0}};
    // The decor points are not arguments of GuiWindow::create but go through this shared style
    // object, so they are set before the window is made.
    NextWindowStyle& style = NextWindowStyle::instance();
    for (const Point& corner : {Point(10, 10), Point(10, 390), Point(290, 390), Point(290, 10)}) {
        style.decorPoints.push_back(corner);
    }
    style.decorPointRadius = guiDecorPointSize;
    window_ = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), guiSpacingSmall,
                                InterfaceColors::cyan, InterfaceColors::deepBlue, "");
    if (window_ == nullptr) {
        return false;
    }
    window_->setAnchorPoint(Point(0.0f, 0.0f));
    window_->setPosition(Point(0.0f, 0.0f));
    window_->setTag(GuiWindowFrameTag);
    addChild(window_);
    // The panel takes over the window's size because its centre anchor is reckoned from it; with
    // no size, the shown and hidden positions would place its lower left corner instead.
    setContentSize(window_->getContentSize());
    return true;
}

bool SaveLoadPanel::buildSlotButton(int slot) {
    // Slots count from 1 and tags from firstSlotTag: slots 1, 2 and 3 get 2500, 2501 and 2502,
    // which widgetEvent turns back into slot numbers.
    GuiButton* button = GuiButton::create(firstSlotTag + slot - 1, GuiButton::KindStandard, InterfaceColors::cyan,
                                          slotButtonWidth, slotButtonHeight, InterfaceColors::deepBlue);
    if (button == nullptr) {
        return false;
    }
    button->setAnchorPoint(Point(0.5f, 1.0f));
    // The button tops come to 315, 230 and 145. At 45 units tall they leave 40 between them, where
    // the next button's caption goes.
    button->setPosition(Point(150.0f, slotButtonTop - slotButtonStep * static_cast<float>(slot - 1)));
    button->setLabel(slotText("slot %d - empty", slot), buttonFont, 1.0f);
    const auto bw = static_cast<float>(slotButtonWidth);
    const auto bh = static_cast<float>(slotButtonHeight);
    // The button is the caption's parent, so the position counts from the button's lower left
    // corner; bh + 3 puts the text just above its top edge.
    coloredLabel(captionFont, slotText("slot %d", slot), Point(0.5f, 0.0f), Point(bw / 2.0f, bh + 3.0f), button,
                 InterfaceColors::cyan);
    SlotWidgets widgets;
    widgets.button = button;
    widgets.turnLabel = coloredLabel(infoFont, "", Point(0.5f, 1.0f), Point(bw / 2.0f, bh - 5.0f), button,
                                     slotInfoColor);
    widgets.timeLabel = coloredLabel(infoFont, "", Point(0.5f, 0.0f), Point(bw / 2.0f, 5.0f), button, slotInfoColor);
    menu_->addWidget(button);
    // Entered only once all the widgets exist, so refreshSlots never meets a half-filled entry.
    slots_[slot] = widgets;
    return true;
}

// While the panel is open a second call changes nothing, the mode included: open(true) during a
// save leaves it in save mode until close has run.
void SaveLoadPanel::open(bool loadMode) {
    if (isOpen_) {
        return;
    }
    loadMode_ = loadMode;
    titleLabel_->setLabelText(loadMode ? "LOAD" : "SAVE");
    // Calling an empty std::function throws, so each host entry is tested before use.
    if (host_.slideOutPanels) {
        host_.slideOutPanels();
    }
    if (host_.hideInGameMenu) {
        host_.hideInGameMenu();
    }
    // A slide still running would add its remaining distance to this one.
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, shownPosition_));
    refreshSlots();
    isOpen_ = true;
}

// isOpen_ turns false as the slide starts, not when it ends, so open may be called in mid-slide
// and takes the panel back from where it is.
void SaveLoadPanel::close() {
    if (!isOpen_) {
        return;
    }
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, hiddenPosition_));
    if (host_.slideInPanels) {
        host_.slideInPanels();
    }
    isOpen_ = false;
}

void SaveLoadPanel::refreshSlots() {
    const PlayerProfile* profile = GameState::instance().profile;
    for (auto& [slot, widgets] : slots_) {
        // With no profile chosen there is nothing to read, and a default SaveSlotInfo is used for
        // each slot.
        const SaveSlotInfo info = profile != nullptr ? readSaveSlotInfo(*profile, slot) : SaveSlotInfo{};
        if (!info.exists) {
            widgets.button->setLabel("empty", buttonFont, 1.0f);
            continue;
        }
        if (!info.readable) {
            continue;  // logged by the reader; the labels keep what they showed
        }
        char turn[32];
        std::snprintf(turn, sizeof turn, "TURN: %d", info.turn);
        widgets.turnLabel->setLabelText(turn);
        widgets.timeLabel->setLabelText(formatSlotTime(info.timeStamp));
        // The turn and time labels lie on the face of the button, so its own label is blanked to
        // keep the texts from overlapping.
        widgets.button->setLabel("", buttonFont, 1.0f);
    }
}

bool SaveLoadPanel::saveToSlot(int slot) {
    PlayerProfile* profile = GameState::instance().profile;
    bool saved = false;
    if (profile == nullptr) {
        logMessage("SAVING GAME TO SLOT: %d", slot);
        logMessage("NO PLAYER SELECTED: NOTHING TO SAVE");
    } else {
        // The slot gets a copy of the files on disk, so they are written first;
        // when that fails the slot keeps its previous save.
        saved = profile->save();
        if (host_.saveGalaxy) {
            // The call stands left of && so that the galaxy is written even when the player file
            // failed; swapped, a failure would skip it. Without this host entry the player file
            // alone decides.
            saved = host_.saveGalaxy() && saved;
        }
        if (saved) {
            // Reached only when every write before it worked, and its own result then decides
            // which message the player sees.
            saved = copyLiveGameToSlot(*profile, slot);
        } else {
            logMessage("SAVING GAME TO SLOT: %d", slot);
            logMessage("ERROR IN PLAYER SAVE FILE COPYING: %s", "the live game could not be written");
        }
    }
    if (saved) {
        showMessage("game saved", savedMessageSeconds);
    } else {
        showMessage("game could not be saved", problemMessageSeconds);
    }
    refreshSlots();
    return saved;
}

// The tests run in order: a profile, readable slot info, then sound files, and the first to fail
// ends them, so a null profile is never dereferenced. True means only that the loading window was
// asked for.
bool SaveLoadPanel::loadFromSlot(int slot) {
    logMessage("LOADING GAME FROM SLOT: %d", slot);
    const PlayerProfile* profile = GameState::instance().profile;
    // Only a save whose every file reads whole replaces the game being played.
    const bool holdsSave =
        profile != nullptr && readSaveSlotInfo(*profile, slot).readable && saveSlotIsSound(*profile, slot);
    if (!holdsSave) {
        showMessage("no save in this slot", problemMessageSeconds);
        return false;
    }
    // Checked before the slot is noted, so no pending slot is left behind when there is no window
    // to open.
    if (!host_.showBattleLoadingWindow) {
        logMessage("NO BATTLE LOADING WINDOW: SLOT %d NOT LOADED", slot);
        return false;
    }
    // Set before the host is called, so that whatever the call starts already finds the slot
    // number.
    GameState::instance().pendingSaveSlot = slot;
    host_.showBattleLoadingWindow();
    return true;
}

void SaveLoadPanel::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (eventCode != GuiEventReleased) {
        return;
    }
    if (widgetTag >= firstSlotTag && widgetTag < firstSlotTag + slotCount) {
        // Tag 2502 gives 2502 - 2500 + 1, slot 3. The results of the two calls below are dropped.
        const int slot = widgetTag - firstSlotTag + 1;
        if (loadMode_) {
            loadFromSlot(slot);
        } else {
            saveToSlot(slot);
        }
    } else if (widgetTag == closeTag) {
        close();
    }
}

void SaveLoadPanel::showMessage(const std::string& text, float seconds) const {
    // Without a message line the text goes to the log, so saving and loading also work when no
    // galaxy map is there to show it.
    if (const auto& message = profileServices().galaxyViewMessage) {
        message(text, seconds, messageSoundByText);
    } else {
        logMessage("MESSAGE NOT SHOWN (NO GALAXY MAP): %s", text.c_str());
    }
}

}  // namespace game
