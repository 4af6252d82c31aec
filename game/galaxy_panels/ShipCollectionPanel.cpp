/*
 * Shows the mother ship or one fleet slot in a sliding window where the ship can be repaired,
 * scuttled or replaced by a saved design. A FleetYard carries out the commands and holds the
 * resulting prices, while the panel turns button tags into yard calls and yard numbers into label
 * texts. open chooses the slot and fills the window; update then refreshes the ship's state and
 * the row for whatever is under the mouse. followProfile has to come before work with the yard,
 * since it replaces the yard when the profile changes. createDesignButtons must have run before an
 * open can show designs.
 */
#include "game/galaxy_panels/ShipCollectionPanel.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionTransforms.h"
#include "game/designer/DesignModel.h"
#include "game/designer/ShipBuilder.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/FleetSlotDisplay.h"
#include "game/galaxy_panels/GalaxyPanelSupport.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfilePictures.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float width = 600.0f;
constexpr float height = 480.0f;
constexpr float frameSide = 150.0f;
constexpr int designSide = 80;
constexpr int openSound = 8;
constexpr int closeSound = 9;
const engine::RgbColor white{255, 255, 255};
const engine::RgbColor yellow{255, 255, 0};
const engine::RgbColor green{0, 255, 0};
const engine::RgbColor red{255, 0, 0};
const char* const emptyPicture = "empty_symbol_64.png";

// Asked anew in each method and not stored, because the profile in use can be exchanged while the
// panel lives.
PlayerProfile* profile() { return GameState::instance().profile; }

void setText(engine::LabelBMFont* label, const std::string& text) {
    if (label != nullptr && label->getLabelText() != text) {
        label->setText(text.c_str(), true);
        // A new text has a new width, which can move a centred label off whole pixels, so it is
        // aligned after each change.
        alignToPixels(label);
    }
}

// The pattern must take exactly one int, as "slot %d" and "+%d" do.
std::string number(int value, const char* pattern = "%d") {
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

// The player's name becomes a directory of the path, so callers test it with isValidPlayerName
// first.
std::string shipFile(const PlayerProfile& player, const std::string& file) {
    return engine::resolveGamePath("/PLAYERS//" + player.name + "//SHIPS//" + file);
}

// The saved design of the designer's table in that kind's design slot.
std::optional<FleetDesignOffer> savedDesign(int32_t kind, int32_t designSlot) {
    // Without a designer there is no table to read; the design then counts as not offered and its
    // price stays "-".
    if (currentShipBuilder == nullptr) {
        return std::nullopt;
    }
    return designOfferFromTable(currentShipBuilder->model().slotDesigns(), kind, designSlot);
}

}  // namespace

ShipCollectionPanel::ShipCollectionPanel() = default;

// Destroying yard_ needs the complete FleetYard type, which is known here.
ShipCollectionPanel::~ShipCollectionPanel() = default;

ShipCollectionPanel* ShipCollectionPanel::create() {
    PlayerProfile* player = profile();
    // The yard works on a player by reference, so without a profile there is nothing to build the
    // panel on.
    if (player == nullptr) {
        return nullptr;
    }
    auto* panel = new ShipCollectionPanel();
    panel->yard_ = std::make_unique<FleetYard>(*player);
    panel->yard_->host.designOffer = savedDesign;
    panel->yardProfile_ = player;
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Returns false when there is no profile, and the caller must then stop. The yard is replaced only
// when the profile's address differs from the one it was built for, so repeated calls cost little.
bool ShipCollectionPanel::followProfile() {
    PlayerProfile* player = profile();
    if (player == nullptr) {
        return false;
    }
    if (player != yardProfile_) {
        // Another player's game: the shipyard works on the profile in use.
        const FleetYardHost kept = yard_->host;
        // This destroys the old yard, which is why its host callbacks were copied beforehand. The
        // new yard is then put on the slot the panel is showing, as it knows nothing of the
        // earlier choice.
        yard_ = std::make_unique<FleetYard>(*player);
        yard_->host = kept;
        yard_->showSlot(shownSlot_);
        yardProfile_ = player;
    }
    return true;
}

bool ShipCollectionPanel::init() {
    if (!Node::init()) {
        return false;
    }
    GuiWindow* frame = createPanelFrame(notchedPanelOutline(width, height, 100.0f), cornerDecorLines(width, height), 28.0f);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(width, height));
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    // Above the price boxes, which are added at 2, so the buttons are not covered by them.
    addChildWithZ(menu_, 5);
    createLabel("futurism_24p.fnt", "ship manager", Point(0.5f, 1.0f), Point(width / 2.0f, height - 8.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);

    // The current ship.
    const float left = 150.0f;
    title_ = createLabel("futurism_24p.fnt", "current ship", Point(0.5f, 0.0f), Point(left, height - 48.0f), this, 1, 0.8f);
    title_->setColor(InterfaceColors::amber);
    shipFrame_ = createValueBox(frameSide, frameSide);
    if (shipFrame_ == nullptr) {
        return false;
    }
    // Anchored at its top edge, so with a height of 480 the frame reaches from y 430 down to 280.
    shipFrame_->setAnchorPoint(Point(0.5f, 1.0f));
    shipFrame_->setPosition(Point(left, height - 50.0f));
    addChild(shipFrame_);
    // The lines under the frame hang from this one value: 480 - 50 - 150 - 30 = 250. That puts the
    // state at 258, its value at 233, the cost at 195 and the ship's value at 155.
    const float rowsTop = height - 50.0f - frameSide - 30.0f;
    auto caption = [this](const char* text, Point at) {
        return createLabel("futurism_19p.fnt", text, Point(0.0f, 0.5f), at, this, 1, 1.0f);
    };
    // The state ("under construction" is long) over its value, centred under the frame.
    state_ = createLabel("futurism_19p.fnt", "state", Point(0.5f, 0.5f), Point(left, rowsTop + 8.0f), this, 1, 1.0f);
    state_->setColor(yellow);
    stateValue_ = createLabel("futurism_19p.fnt", "100%", Point(0.5f, 0.5f), Point(left, rowsTop - 17.0f), this, 1, 1.0f);
    const float costY = rowsTop - 55.0f;
    const float valueY = rowsTop - 95.0f;
    caption("cost:", Point(left - 100.0f, costY))->setColor(InterfaceColors::cyan);
    repairPrice_ = caption("-", Point(left - 20.0f, costY));
    createGlowSymbol("resource_symbol_64.png", Point(0.5f, 0.5f), Point(left + 45.0f, costY), this, 1, 0.3f);
    caption("value:", Point(left - 100.0f, valueY))->setColor(InterfaceColors::cyan);
    value_ = caption("120", Point(left - 20.0f, valueY));
    createGlowSymbol("resource_symbol_64.png", Point(0.5f, 0.5f), Point(left + 45.0f, valueY), this, 1, 0.3f);
    // Each entry carries the address of the member that receives its button, so one loop can
    // create, place and store both.
    const struct {
        int tag;
        const char* image;
        const char* tooltip;
        Point at;
        GuiButton** button;
    } buttons[] = {
        {repairTag, "module_repair_symbol.png", "repair current ship", Point(left + 85.0f, costY), &repairButton_},
        {scuttleTag, "trash_can.png", "scuttle ship to free a fleet slot and to get resources",
         Point(left + 85.0f, valueY), &scuttleButton_},
    };
    for (const auto& b : buttons) {
        GuiButton* button = createIconButton(b.tag, 30, 30, b.image);
        // Fails the whole init, because the later methods use the repair and scuttle buttons
        // without asking whether they exist.
        if (button == nullptr) {
            return false;
        }
        button->setAnchorPoint(Point(0.5f, 0.5f));
        button->setPosition(b.at);
        button->tooltip = b.tooltip;
        menu_->addWidget(button);
        *b.button = button;
    }
    GuiButton* close = createCloseButton(closeTag);
    if (close == nullptr) {
        return false;
    }
    close->setAnchorPoint(Point(0.5f, 0.5f));
    close->setPosition(Point(width - 25.0f, height - 25.0f));
    menu_->addWidget(close);

    // The build rows.
    const float rowY = 70.0f;
    auto small = [this](const char* text, Point at) {
        createLabel("futurism_16p.fnt", text, Point(0.0f, 0.5f), at, this, 1, 1.0f)->setColor(InterfaceColors::cyan);
    };
    auto value = [this](Point at) { return createLabel("futurism_19p.fnt", "-", Point(0.0f, 0.5f), at, this, 1, 1.0f); };
    // The captions near the frame's edge and the three numbers of the price
    // row 62.5 apart after them: five digits each (and a difference of
    // "+10945") end clear of one another and of design button 5 at x 320.
    const float captionX = 25.0f;
    const float firstColumn = 115.0f;
    // The columns come out at x 115, 177.5 and 240.
    const float columnStep = 62.5f;
    small("build price", Point(captionX, rowY));
    // From left to right the row holds the current ship's value, the price of the design under the
    // mouse and the difference to pay or get back.
    valueRow_ = value(Point(firstColumn, rowY));
    designPrice_ = value(Point(firstColumn + columnStep, rowY));
    difference_ = value(Point(firstColumn + 2.0f * columnStep, rowY));
    small("build speed", Point(captionX, rowY - 25.0f));
    buildSpeed_ = value(Point(firstColumn, rowY - 25.0f));
    small("build time", Point(captionX, rowY - 50.0f));
    buildTime_ = value(Point(firstColumn, rowY - 50.0f));
    return true;
}

// Two columns, at x 360 and 480, and rows 150 apart. Position 4 falls in the third row, at y 480 -
// 50 - 300 - 40 = 90, and its left edge is at 360 - 40 = 320.
Point ShipCollectionPanel::designPosition(int position) const {
    const float column = position % 2 == 0 ? 0.75f * width - 90.0f : 0.75f * width + 30.0f;
    return Point(column, height - 50.0f - 150.0f * static_cast<float>(position / 2) - designSide / 2.0f);
}

// Design slots count from 1 and the arrays from 0. Kind 0 picks the mother ships and any other
// kind the frigates. The result is null for a slot out of range and for a button that could not be
// created, so callers have to test it.
GuiButton* ShipCollectionPanel::designButton(int kind, int designSlot) const {
    if (designSlot < 1 || designSlot > designSlots) {
        return nullptr;
    }
    return (kind == 0 ? motherButtons_ : frigateButtons_)[static_cast<std::size_t>(designSlot - 1)];
}

void ShipCollectionPanel::createDesignButtons() {
    const PlayerProfile* player = profile();
    if (player == nullptr) {
        logMessage("PLAYER IS NULL!");
        return;
    }
    // A second run would put another set of buttons into the menu and lose the pointers to the
    // first, so it is refused.
    if (buttonsMade_) {
        logMessage("BUTTONS ALREADY CREATED! %d %d", static_cast<int>(frigateButtons_.size()),
                   static_cast<int>(motherButtons_.size()));
        return;
    }
    buttonsMade_ = true;
    const struct {
        std::array<GuiButton*, designSlots>* buttons;
        const std::vector<int32_t>* saved;
        const char* pattern;
    } kinds[] = {{&frigateButtons_, &player->shipsDesigned, "frigate_ship_%d.png"},
                 {&motherButtons_, &player->motherShipsDesigned, "mother_ship_%d.png"}};
    for (const auto& kind : kinds) {
        for (int i = 1; i <= designSlots; ++i) {
            // Both kinds use the same tags for the same design slots. That works because only one
            // kind is on screen at a time and the yard knows which one it is building.
            GuiButton* button = GuiButton::create(firstDesignTag - 1 + i, GuiButton::KindStandard, InterfaceColors::cyan,
                                                  designSide, designSide, InterfaceColors::panelFill);
            // The entry stays null and the other buttons are still made; the loops over these
            // arrays skip nulls.
            if (button == nullptr) {
                continue;
            }
            button->setAnchorPoint(Point(0.5f, 0.5f));
            // Parked far outside the window until layoutDesignButtons brings in the kind to be
            // shown.
            button->setPosition(Point(-5000.0f, -5000.0f));
            // The profile lists the numbers of the design slots in use, so a picture is looked for
            // only where a design was saved.
            const bool saved = std::find(kind.saved->begin(), kind.saved->end(), i) != kind.saved->end();
            char file[48];
            std::snprintf(file, sizeof(file), kind.pattern, i);
            if (saved && isValidPlayerName(player->name)) {
                button->setImage(shipFile(*player, file));
            }
            // Tested on the button and not on saved, so a picture that failed to load also gets
            // the empty symbol.
            if (button->getImage() == nullptr) {
                button->setImage(emptyPicture);
                if (button->getImage() != nullptr) {
                    static_cast<engine::Sprite*>(button->getImage())->setColor(green);
                }
                button->tooltip = "design slot is empty";
            }
            menu_->addWidget(button);
            (*kind.buttons)[static_cast<std::size_t>(i - 1)] = button;
        }
    }
    // The price boxes belong to positions, not to kinds: frigates and mother ships share them, and
    // refreshDesignPrices rewrites them for the kind shown.
    for (int position = 0; position < designSlots; ++position) {
        GuiWindow* box = createValueBox(80.0f, 35.0f);
        if (box == nullptr) {
            continue;
        }
        const Point at = designPosition(position);
        box->setAnchorPoint(Point(0.5f, 1.0f));
        // The box's top edge lies 4 below its button: for position 0, centred at y 390, that is
        // 390 - 40 - 4 = 346.
        box->setPosition(at - Point(0.0f, designSide / 2.0f + 4.0f));
        addChildWithZ(box, 2);
        const engine::Size size = box->getContentSize();
        createLabel("futurism_16p.fnt", number(position + 1, "design %d"), Point(0.5f, 0.0f),
                    Point(size.width / 2.0f, size.height / 2.0f), box, 1, 0.8f)
            ->setColor(InterfaceColors::cyan);
        prices_[static_cast<std::size_t>(position)] = createLabel(
            "futurism_16p.fnt", "-", Point(0.0f, 1.0f), Point(size.width / 2.0f - 8.0f, size.height / 2.0f), box, 1, 1.0f);
        createGlowSymbol("resource_symbol_64.png", Point(0.5f, 0.5f),
                         Point(size.width / 2.0f - 18.0f, size.height / 2.0f - 8.0f), box, 1, 0.25f);
        captionFrames_[static_cast<std::size_t>(position)] = box;
    }
}

void ShipCollectionPanel::updateDesignButtonImage(int kind, int designSlot) {
    const PlayerProfile* player = profile();
    GuiButton* button = designButton(kind, designSlot);
    if (player == nullptr || button == nullptr || !isValidPlayerName(player->name)) {
        return;
    }
    char file[48];
    std::snprintf(file, sizeof(file), kind == 0 ? "mother_ship_%d.png" : "frigate_ship_%d.png", designSlot);
    const std::string path = shipFile(*player, file);
    // Leaves the button with its present picture and tooltip when the new picture was not written.
    if (!engine::FileUtils::instance()->isFileExist(path)) {
        logMessage("ERROR! PLAYER SHIP FILE DOES NOT EXIST: %s", path.c_str());
        return;
    }
    // A design saved again keeps its file name, so pictures held from earlier have to be dropped
    // before the path is loaded.
    forgetProfilePictures();
    button->setImage(path);
    // Takes away the "design slot is empty" text the button may have been created with.
    button->tooltip.clear();
}

void ShipCollectionPanel::layoutDesignButtons(int kind) {
    if (!buttonsMade_) {
        logMessage("NO FRIGATE BUTTONS!");
        return;
    }
    // Both kinds are moved out first, so the one not shown can be neither seen, clicked nor found
    // under the mouse by showPointedBuild.
    for (auto* list : {&frigateButtons_, &motherButtons_}) {
        for (GuiButton* button : *list) {
            if (button != nullptr) {
                button->setPosition(Point(-5000.0f, -5000.0f));
            }
        }
    }
    const auto& shown = kind == 0 ? motherButtons_ : frigateButtons_;
    for (int position = 0; position < designSlots; ++position) {
        if (GuiButton* button = shown[static_cast<std::size_t>(position)]) {
            button->setPosition(designPosition(position));
        }
        if (engine::Node* box = captionFrames_[static_cast<std::size_t>(position)]) {
            box->setVisible(true);
        }
    }
}

// Fills the price labels and the map from button to price that showPointedBuild reads. Labels and
// map are reset first, so nothing remains from the other kind or from a design no longer offered.
void ShipCollectionPanel::refreshDesignPrices() {
    designPrices_.clear();
    for (engine::LabelBMFont* label : prices_) {
        setText(label, "-");
        if (label != nullptr) {
            label->setColor(white);
        }
    }
    const PlayerProfile* player = profile();
    // The kind is derived as in open: 0 for a negative slot, the mother ship, and 5 for a fleet
    // slot.
    const int kind = shownSlot_ < 0 ? 0 : 5;
    for (int i = 1; i <= designSlots; ++i) {
        GuiButton* button = designButton(kind, i);
        if (button == nullptr) {
            continue;
        }
        const std::optional<FleetDesignOffer> offer = yard_->host.designOffer ? yard_->host.designOffer(kind, i)
                                                                               : std::nullopt;
        engine::LabelBMFont* label = prices_[static_cast<std::size_t>(i - 1)];
        if (!offer || player == nullptr) {
            // A price of 0 marks a button with nothing to build; showPointedBuild passes over it.
            designPrices_[button] = 0;
            continue;
        }
        setText(label, number(offer->price));
        // At least 1, so that an empty store does not lead to a division by zero.
        const float metal = std::max(player->resourceAmount, 1.0f);
        const float share = std::min(1.0f, static_cast<float>(offer->price) / metal);
        // The hue falls from green to red as the price nears the player's metal. With 400 metal a
        // price of 100 gives (1 - 0.25) * 120 = 90, and a price of 400 or more gives 0.
        label->setColor(colorFromHsl(static_cast<int>((1.0f - share) * 120.0f), 100, 50));
        designPrices_[button] = offer->price;
    }
}

void ShipCollectionPanel::showCurrentShip(int kind) {
    if (!followProfile()) {
        return;
    }
    PlayerProfile* player = profile();
    // The yard has to be on the shown slot before its repair price and values are read at the end.
    yard_->showSlot(shownSlot_);
    forgetProfilePictures();
    // The picture is a child of the frame, so the old one must be taken out before the new one is
    // added, and its pointer cleared because a load below may not replace it.
    if (picture_ != nullptr) {
        picture_->removeFromParent();
        picture_ = nullptr;
    }
    std::string file;
    // A name shorter than four characters counts as having no mother ship; showPointedBuild uses
    // the same limit.
    if (kind == 0 && player->currentShipName.size() >= 4) {
        file = player->currentShipName + ".png";
    } else if (kind != 0) {
        const auto found = player->fleetSlots.find(shownSlot_);
        // The stored file name only tells whether the slot holds a ship. The picture's own name
        // comes from the slot, counted from 1: slot 2 loads slot_ship_3.png.
        if (found != player->fleetSlots.end() && found->second.shipFileName.size() >= 5) {
            file = number(shownSlot_ + 1, "slot_ship_%d.png");
        }
    }
    const engine::Size box = shipFrame_->getContentSize();
    const Point centre(box.width / 2.0f, box.height / 2.0f);
    if (!file.empty() && isValidPlayerName(player->name)) {
        picture_ = engine::Sprite::createFromFile(shipFile(*player, file));
        if (picture_ != nullptr) {
            const engine::Size size = picture_->getContentSize();
            const float largest = std::max(size.width, size.height);
            // A mother ship is fitted by its longer side to 0.9 * 150 = 135, so one 270 long gets
            // a scale of 0.5. Other ships have the fixed scale 1.5. The test for 0 avoids dividing
            // by the size of an empty picture.
            picture_->setScale(kind == 0 ? (largest > 0.0f ? 0.9f * frameSide / largest : 1.0f) : 1.5f);
        }
    }
    // Reached with no ship, with a name that is not valid and with a file that did not load, so
    // the frame is not left blank while the symbol itself can be loaded.
    if (picture_ == nullptr) {
        picture_ = engine::Sprite::createFromFile("empty_symbol_128.png");
        if (picture_ != nullptr) {
            picture_->setScale(0.75f);
            picture_->useGlowProgram();
        }
    }
    if (picture_ != nullptr) {
        picture_->setAnchorPoint(Point(0.5f, 0.5f));
        picture_->setPosition(centre);
        shipFrame_->addChildWithZ(picture_, 10);
        // A negative time means nothing has been built yet. Only a view refreshed within 0.25 s of
        // a build fades in; opening the panel later shows the picture at once.
        if (yard_->lastBuildTime >= 0.0f && menuClock - yard_->lastBuildTime < 0.25f) {
            picture_->setOpacity(0);
            picture_->startAction(engine::FadeIn::create(0.5f));
            engine::Sprite* icon = fleetPanel != nullptr ? fleetPanel->motherShipIcon() : nullptr;
            // The mother ship's icon on the map is popped in together with the picture, but not in
            // the waves mode.
            if (kind == 0 && GameMode != gameModeWaves && icon != nullptr) {
                popIn(icon, 3.5f, icon->getScale(), 1.0f);
            }
        }
    }
    repairButton_->tooltip = "repair ship";
    // A negative price stands for none, shown as a dash, while 0 is shown as a number.
    setText(repairPrice_, yard_->repairPrice < 0 ? "-" : number(yard_->repairPrice));
    setText(value_, yard_->shipValue < 0 ? "-" : number(yard_->currentValue));
}

// A negative slot means the mother ship. The call may only arrange a later opening: with another
// slot while shown, or with force, the panel slides out and update opens it again.
void ShipCollectionPanel::open(int slot, bool force) {
    if (!followProfile()) {
        return;
    }
    const PlayerProfile* player = profile();
    if (host.gameEnded && host.gameEnded()) {
        showMapMessage("game has ended", 3.0f);
        return;
    }
    if (player->gameComplete) {
        showMapMessage("game completed!", 3.0f);
        return;
    }
    // everOpened_ keeps the guard from holding back the very first opening, when lastOpen_ has not
    // been set yet.
    if (everOpened_ && menuClock - lastOpen_ < reopenGuard) {
        return;
    }
    if ((shown_ && slot != shownSlot_) || force) {
        // Remembers the slot and the time for update. shownSlot_ stays as it is until the panel
        // really opens again.
        reopenTime_ = menuClock;
        reopenSlot_ = slot;
        hide(false);
        return;
    }
    if (host.closeOtherPanels) {
        host.closeOtherPanels();
    }
    lastOpen_ = menuClock;
    everOpened_ = true;
    shownSlot_ = slot;
    shown_ = true;
    slidePanel(this, shownPosition);
    playHudSound(openSound);
    // The wave's fleet panels make room while this one is open; hide brings them back.
    if (GameMode == gameModeWaves && host.showWaveFleetPanels) {
        host.showWaveFleetPanels(false);
    }
    setText(title_, slot < 0 ? "mother ship" : number(slot + 1, "slot %d"));
    // The mother ship cannot be scuttled from here.
    scuttleButton_->setDisabled(slot < 0);
    const int kind = slot < 0 ? 0 : 5;
    refreshDesignPrices();
    layoutDesignButtons(kind);
    showCurrentShip(kind);
    refreshDesignPrices();
}

// shownSlot_ is kept, so update and a later build notice still know the slot. The argument matters
// only in the waves mode, where true leaves the fleet panels hidden.
void ShipCollectionPanel::hide(bool keepWavePanelsHidden) {
    shown_ = false;
    slidePanel(this, hiddenPosition);
    playHudSound(closeSound);
    if (GameMode == gameModeWaves && !keepWavePanelsHidden && host.showWaveFleetPanels) {
        host.showWaveFleetPanels(true);
    }
}

// The price comes first among the arguments, but on screen the value stands to the left of it.
void ShipCollectionPanel::setBuildRow(const std::string& price, const std::string& value, const std::string& difference,
                                      const std::string& time) {
    setText(designPrice_, price);
    setText(valueRow_, value);
    setText(difference_, difference);
    setText(buildTime_, time);
}

// Runs on each update and writes the whole row anew, so the numbers vanish as soon as the mouse
// leaves a button. The first button found under the mouse wins.
void ShipCollectionPanel::showPointedBuild() {
    const PlayerProfile* player = profile();
    GuiButton* pointed = nullptr;
    for (auto* list : {&frigateButtons_, &motherButtons_}) {
        for (GuiButton* button : *list) {
            if (pointed == nullptr && button != nullptr && button->isMouseOver()) {
                pointed = button;
            }
        }
    }
    const auto price = pointed != nullptr ? designPrices_.find(pointed) : designPrices_.end();
    // The order of the tests matters: pointed is used only after its price was found, and the
    // yard's net price and build turns are read only after pointAtDesign has accepted the design.
    if (price != designPrices_.end() && price->second > 0 &&
        yard_->pointAtDesign(pointed->getTag() - firstDesignTag + 1)) {
        // The yard counts a payment as negative. A net price of -80 shows 80 in yellow, and one of
        // 30 shows "+30" in green for metal coming back.
        const int pay = -yard_->netPrice;
        setBuildRow(number(price->second), number(yard_->currentValue), pay >= 0 ? number(pay) : number(-pay, "+%d"),
                    number(yard_->buildTurns, "%d turns"));
        designPrice_->setColor(yellow);
        valueRow_->setColor(white);
        difference_->setColor(pay >= 0 ? yellow : green);
    } else {
        setBuildRow("-", "-", "-", "-");
    }
    if (player != nullptr) {
        const bool mother = player->currentShipName.size() >= 4;
        setText(buildSpeed_, number(mother ? static_cast<int>(player->shipConstructSpeed) : player->resourceCap));
    }
    // Comes last so that the repair price and its turns replace the dashes written above.
    if (repairButton_->isMouseOver() && yard_->repairPrice > 0 && player != nullptr) {
        setBuildRow("-", "-", number(yard_->repairPrice),
                    number(buildTurnsForPrice(*player, static_cast<float>(yard_->repairPrice)), "%d turns"));
        difference_->setColor(red);
    }
}

void ShipCollectionPanel::update(float /*dt*/) {
    if (reopenTime_ >= 0.0f && menuClock - reopenTime_ > retargetDelay) {
        // Cleared before the call so that it is made once. hide has set shown_ to false, so open
        // now runs through instead of sliding the panel out again.
        reopenTime_ = -1.0f;
        open(reopenSlot_, false);
    }
    if (!followProfile()) {
        return;
    }
    const PlayerProfile* player = profile();
    // The panel knows the mother ship by a negative number, while the profile keeps it under
    // motherShipSlot.
    const int profileSlot = shownSlot_ < 0 ? motherShipSlot : shownSlot_;
    const auto found = player->fleetSlots.find(profileSlot);
    // A slot the profile does not have is shown from a default FleetSlot.
    FleetSlot slot;
    if (found != player->fleetSlots.end()) {
        slot = found->second;
    }
    const SlotLabel label = fleetSlotLabel(slot, player->turnCount);
    setText(state_, slot.isUnderConstruction() ? "under construction" : "armor");
    state_->setColor(yellow);
    setText(stateValue_, label.text);
    stateValue_->setColor(label.color);
    showPointedBuild();
}

// Called after the yard has finished a build, to bring the map's icons, this window and the prices
// up to date with it.
void ShipCollectionPanel::showBuild(int designSlot) {
    const bool waves = GameMode == gameModeWaves;
    const int kind = yard_->kind();
    if (fleetPanel != nullptr) {
        const int slot = yard_->profileSlot();
        // In the waves mode the icon is only requested from the fleet panel, as this panel closes
        // itself at the end.
        if (waves) {
            fleetPanel->requestBuildIcon(slot, designSlot);
        } else if (yard_->showsMotherShip()) {
            // The new icon gives way to the pop-in the current-ship view starts.
            fleetPanel->updateMothershipIcon();
            if (engine::Sprite* icon = fleetPanel->motherShipIcon()) {
                icon->startAction(engine::FadeOut::create(0.2f));
            }
        } else {
            fleetPanel->playBuildIcon(slot, designSlot);
        }
    }
    // Has to follow updateMothershipIcon: it fetches the icon again and starts the pop-in on the
    // one now in place.
    showCurrentShip(kind);
    // A build changes the player's metal, and with it the colours of all the prices.
    refreshDesignPrices();
    if (waves) {
        hide(false);
    }
}

void ShipCollectionPanel::widgetEvent(int widgetTag, int eventCode, engine::Node* /*sender*/) {
    // Only the release of a button acts, so one click does not give a command twice.
    if (eventCode != GuiEventReleased || !followProfile()) {
        return;
    }
    switch (widgetTag) {
        case closeTag:
            hide(false);
            return;
        case scuttleTag:
            // Only a scuttling that was done changes the view, but the forced re-opening below is
            // asked for whatever the result.
            if (yard_->scuttleShip() == FleetCommandResult::Done) {
                // Shown at once: the re-opening below is ignored within 1.0 s of the last.
                showCurrentShip(yard_->kind());
                if (fleetPanel != nullptr) {
                    fleetPanel->refreshSlotButtons();
                }
            }
            open(shownSlot_, true);
            return;
        case repairTag:
            if (yard_->repair() == FleetCommandResult::Done) {
                showCurrentShip(yard_->kind());
                if (fleetPanel != nullptr) {
                    fleetPanel->refreshBuildLabels();
                }
            }
            // Repairing leaves the panel open on the same slot.
            return;
        default:
            break;
    }
    if (widgetTag >= firstDesignTag && widgetTag < firstDesignTag + designSlots) {
        // Undoes the numbering of createDesignButtons: the tag firstDesignTag + 2 is design slot
        // 3. Whether it means a frigate or a mother ship follows from the slot the yard is on.
        const int designSlot = widgetTag - firstDesignTag + 1;
        if (yard_->build(designSlot) == FleetCommandResult::Done) {
            showBuild(designSlot);
        }
    }
}

// Slot numbers above 999 all stand for the mother ship and are mapped to motherShipSlot before the
// comparison. A ship finished in another slot, or while the panel is closed, needs nothing here,
// because open reads the values anew.
void ShipCollectionPanel::onShipBuildComplete(int slot) {
    // The finished ship's value and repair price.
    if (followProfile() && shown_ && (slot > 999 ? motherShipSlot : slot) == yard_->profileSlot()) {
        showCurrentShip(yard_->kind());
    }
}

}  // namespace game
