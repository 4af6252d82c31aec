/*
 * Draws the mothership panel with its glowing icon, builds the separate window of fleet slot
 * buttons, and leads from both to the ship collection panel. reloadShipImages rebuilds the
 * pictures and slots and makes the collection panel if there is none; update then keeps the glow,
 * the build labels and a delayed build icon current. The host's callbacks decide where windows go
 * and how messages appear, with fallbacks for an owner that sets none. The slot window and the
 * collection panel normally hang under another node, so this panel holds references to them and
 * releases them in its destructor.
 */
#include "game/galaxy_panels/FleetManagerPanel.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy_panels/FleetSlotDisplay.h"
#include "game/galaxy_panels/GalaxyPanelSupport.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfilePictures.h"

namespace game {

// While true, the glow is rendered again only when the icon's key has changed; false makes
// renderIconGlow redraw it on each call that has an icon to blur.
bool fleetIconGlowKept = true;

using engine::logMessage;
using engine::Point;

namespace {

constexpr float downScale = 4.0f;
constexpr float glowArea = 280.0f;
// A 70 unit target drawn at downScale 4 covers 280 units, so this value, downScale and the covered
// area have to change together.
constexpr int glowSide = 70;
constexpr int healthZ = 21;
constexpr int iconZ = 50;
const engine::RgbColor green{0, 255, 0};
const char* const emptySymbol = "empty_symbol_64.png";

PlayerProfile* profile() { return GameState::instance().profile; }

bool hasMotherShip(const PlayerProfile& player) { return player.currentShipName.size() > 3; }

std::string shipsFolder(const PlayerProfile& player) {
    return engine::resolveGamePath("/PLAYERS//" + player.name + "//SHIPS//");
}

// Makes a small render target whose sprite carries the blur program. The blur therefore takes
// effect when that sprite is drawn, not while something is captured into the target. If the
// program cannot be built, the target is still returned and its sprite is drawn without the blur.
engine::RenderTexture* blurTarget(const char* fragment) {
    engine::RenderTexture* target = engine::RenderTexture::createWithSize(glowSide, glowSide);
    if (target == nullptr) {
        return nullptr;
    }
    engine::Sprite* sprite = target->getSprite();
    sprite->setAnchorPoint(Point(0.5f, 0.5f));
    sprite->setScale(downScale);
    if (engine::Texture2D* texture = sprite->getTexture()) {
        texture->useLinearFiltering();
    }
    if (engine::GLProgram* program = buildEffectProgram(fragment)) {
        // One texel of the target in texture coordinates, 1/70, which is the step between
        // neighbouring samples.
        program->setUniform1f("pixel_size", 1.0f / static_cast<float>(glowSide));
        sprite->setShaderProgram(program);
        program->release();
    }
    return target;
}

// A picture of the player's SHIPS folder, or the empty symbol when it is missing.
engine::Sprite* shipPicture(const PlayerProfile& player, const std::string& file) {
    engine::Sprite* sprite = nullptr;
    // The name becomes part of a path, so it is checked before the folder is put together; an
    // invalid name goes straight to the empty symbol. The result can still be null when that
    // symbol cannot be loaded either.
    if (isValidPlayerName(player.name)) {
        sprite = engine::Sprite::createFromFile(shipsFolder(player) + file);
    }
    if (sprite == nullptr) {
        sprite = engine::Sprite::createFromFile(emptySymbol);
        if (sprite != nullptr) {
            sprite->setColor(green);
        }
    }
    return sprite;
}

// Live panels, newest last.
std::vector<FleetManagerPanel*>& livePanels() {
    static std::vector<FleetManagerPanel*> panels;
    return panels;
}

}  // namespace

FleetManagerPanel::FleetManagerPanel() { livePanels().push_back(this); }

// Searches from the newest panel back, so if two panels of one mode exist for a while, the later
// one is returned. The comparison uses the mode recorded in init, which does not follow later
// changes of GameMode.
FleetManagerPanel* FleetManagerPanel::ofMode(int gameMode) {
    const auto& panels = livePanels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if ((*it)->gameMode_ == gameMode) {
            return *it;
        }
    }
    return nullptr;
}

FleetManagerPanel::~FleetManagerPanel() {
    auto& panels = livePanels();
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
    // The slot window's menu reports here: it goes with the panel.
    if (slotWindowHost_ != nullptr) {
        slotWindowHost_->removeFromParent();
        slotWindowHost_->release();
    }
    if (across_ != nullptr) {
        across_->release();
    }
    if (shipManager_ != nullptr) {
        // Cleared before the release, because someone else may still hold the collection panel,
        // which would then outlive this one with a pointer to it.
        shipManager_->fleetPanel = nullptr;
        shipManager_->removeFromParent();
        shipManager_->release();
    }
}

FleetManagerPanel* FleetManagerPanel::create() {
    auto* panel = new FleetManagerPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool FleetManagerPanel::init() {
    if (!Node::init()) {
        return false;
    }
    gameMode_ = GameMode;
    const bool waves = GameMode == gameModeWaves;
    const float w = width_;
    const float h = height_;
    const float cut = 28.0f;
    // The points run clockwise from the bottom left corner, with a notch 4 units deep in both
    // sides between heights 83 and 163. In waves mode the top right corner is cut like the left
    // one; otherwise it stays square and a decor line is drawn across it.
    std::vector<Point> outline = {{0.0f, 0.0f}, {0.0f, 83.0f}, {4.0f, 87.0f}, {4.0f, 159.0f}, {0.0f, 163.0f},
                                  {0.0f, h - cut}, {cut, h}};
    if (waves) {
        outline.insert(outline.end(), {{w - cut, h}, {w, h - cut}});
    } else {
        outline.push_back({w, h});
    }
    outline.insert(outline.end(), {{w, 163.0f}, {w - 4.0f, 159.0f}, {w - 4.0f, 87.0f}, {w, 83.0f}, {w, 0.0f}});
    std::vector<WindowDecorLine> decor = {{{cut, 0.0f}, {0.0f, cut}, 1}, {{w, cut}, {w - cut, 0.0f}, 1}};
    if (!waves) {
        decor.push_back({{w - cut, h}, {w, h - cut}, 1});
    }
    outline_ = createPanelFrame(outline, decor, cut);
    if (outline_ == nullptr) {
        return false;
    }
    addChildWithZ(outline_, -5);
    setContentSize(engine::Size(w, h));
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChild(menu_);
    if (waves) {
        createLabel("futurism_24p.fnt", "fleet", Point(0.5f, 0.0f), Point(w / 2.0f, h + 15.0f), this, 1, 1.0f);
    }
    GuiWindow* healthFrame = createValueBox(90.0f, 25.0f);
    if (healthFrame != nullptr) {
        // The box is 25 high and the label's bottom lies at 9, so adding half the height puts the
        // box's centre at 21.5 and its lower edge level with the label.
        healthFrame->setPosition(Point(w / 2.0f, 9.0f + 12.5f));
        addChildWithZ(healthFrame, 20);
    }
    healthLabel_ = createLabel("futurism_24p.fnt", "100%", Point(0.5f, 0.0f), Point(w / 2.0f, 9.0f), this, healthZ, 0.8f);
    healthLabel_->setColor(green);
    glow_ = blurTarget("BlurGlow_vert.fsh");
    across_ = blurTarget("BlurGlow_horz.fsh");
    if (glow_ != nullptr && across_ != nullptr) {
        // glow_ becomes a child below and is kept by the panel, but across_ is not added to any
        // node, so it needs this reference to outlive the call. If either target is missing, both
        // pointers are dropped and the panel works on without a glow.
        across_->retain();
        const engine::Size screen = engine::Director::instance()->getWinSize();
        across_->getSprite()->setPosition(Point(screen.width / 2.0f, screen.height / 2.0f));
        glow_->getSprite()->setPosition(Point(w / 2.0f, h / 2.0f));
        // The blurred light is added to the panel behind the icon.
        glow_->getSprite()->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});
        addChildWithZ(glow_, 0);
    } else {
        logMessage("FLEET PANEL: THE ICON GLOW COULD NOT BE BUILT");
        glow_ = nullptr;
        across_ = nullptr;
    }
    return true;
}

void FleetManagerPanel::reloadShipImages() {
    // Comes first because the icon and the slot pictures are then loaded from the player's folder,
    // where the files may have been rewritten under the same names.
    forgetProfilePictures();
    updateMothershipIcon();
    refreshSlotButtons();
    createShipCollectionPanel();
}

void FleetManagerPanel::createShipCollectionPanel() {
    if (shipManager_ != nullptr) {
        return;
    }
    shipManager_ = ShipCollectionPanel::create();
    if (shipManager_ == nullptr) {
        return;
    }
    shipManager_->retain();
    const engine::Size screen = engine::Director::instance()->getWinSize();
    const float managerHeight = shipManager_->getContentSize().height;
    shipManager_->setAnchorPoint(Point(0.5f, 0.5f));
    // Half the panel's height is added because it is anchored at its centre. On a screen 768 high,
    // a panel 600 high is parked at 768 + 80 + 300 = 1148, its lower edge 80 above the screen.
    shipManager_->hiddenPosition = Point(screen.width / 2.0f, screen.height + 80.0f + managerHeight / 2.0f);
    shipManager_->shownPosition = Point(screen.width / 2.0f, screen.height / 2.0f);
    shipManager_->setPosition(shipManager_->hiddenPosition);
    shipManager_->fleetPanel = this;
    // At this point the collection panel has its positions and its way back to this panel, but no
    // parent yet and no design buttons.
    if (host.onShipManagerMade) {
        host.onShipManagerMade(*shipManager_);
    }
    // The host's window comes first, then this panel's own parent; if both are null, the
    // collection panel becomes a child of this one.
    engine::Node* window = host.window ? host.window() : getParent();
    (window != nullptr ? window : this)->addChildWithZ(shipManager_, 30);
    if (host.addPanelArea) {
        host.addPanelArea(shipManager_);
    }
    shipManager_->createDesignButtons();
    // Parked above the screen it is not drawn.
    shipManager_->enableOffscreenHiding();
}

// The slot counts from 0; -1 comes from a click on the panel itself and not on a slot button.
void FleetManagerPanel::openShipManager(int slot) {
    if (host.openShipManager) {
        host.openShipManager(slot);
    } else if (shipManager_ != nullptr) {
        shipManager_->open(slot, false);
    }
}

void FleetManagerPanel::updateMothershipIcon() {
    PlayerProfile* player = profile();
    if (player == nullptr) {
        return;
    }
    // With a mothership the icon is loaded anew on each call, since its picture may have changed,
    // and the tutorial arrow goes. Without one, the empty symbol is made only if there is no icon
    // yet.
    if (hasMotherShip(*player)) {
        forgetProfilePictures();
        if (icon_ != nullptr) {
            icon_->removeFromParent();
            icon_ = nullptr;
        }
        if (tutorialArrow != nullptr) {
            tutorialArrow->removeFromParent();
            tutorialArrow = nullptr;
        }
        icon_ = shipPicture(*player, "players_ship.png");
        if (icon_ == nullptr) {
            return;
        }
        const engine::Size size = icon_->getContentSize();
        const float scale = motherShipIconScale(size.width, size.height);
        logMessage("ms_icon_scale: %f", static_cast<double>(scale));
        icon_->setScale(scale);
        icon_->setAnchorPoint(Point(0.5f, 0.5f));
        icon_->setPosition(Point(width_ / 2.0f, height_ / 2.0f + 10.0f));
        addChildWithZ(icon_, iconZ);
        if (host.showWarpIcon && isValidPlayerName(player->name)) {
            host.showWarpIcon(shipsFolder(*player) + "warp_icon.png");
        }
    } else if (icon_ == nullptr) {
        icon_ = createSprite(emptySymbol, Point(0.5f, 0.5f), Point(width_ / 2.0f, height_ / 2.0f), this, iconZ, 1.0f);
        icon_->setColor(green);
    }
}

// Expects a profile to exist, which refreshSlotButtons checks first. A slot with a ship shows it
// even if the slot is locked; the lock appears on slots without one. The map's keys count from 0,
// the lock test and the picture files from 1: key 2 belongs to slot_ship_3.png. The result may be
// null, and the button then goes without a picture.
engine::Sprite* FleetManagerPanel::slotPicture(int slot) const {
    const PlayerProfile* player = profile();
    const auto found = player->fleetSlots.find(slot);
    const bool hasShip = found != player->fleetSlots.end() && found->second.shipFileName.size() >= 4;
    if (!hasShip) {
        if (isFleetSlotLocked(*player, slot + 1)) {
            engine::Sprite* lock = engine::Sprite::createFromFile("slot_lock_symbol.png");
            if (lock != nullptr) {
                lock->useGlowProgram();
            }
            return lock;
        }
        engine::Sprite* empty = engine::Sprite::createFromFile(emptySymbol);
        if (empty != nullptr) {
            empty->setColor(green);
        }
        return empty;
    }
    return shipPicture(*player, "slot_ship_" + std::to_string(slot + 1) + ".png");
}

void FleetManagerPanel::refreshSlotButtons() {
    PlayerProfile* player = profile();
    if (player == nullptr) {
        return;
    }
    const bool waves = GameMode == gameModeWaves;
    const float side = waves ? 65.0f : 45.0f;
    const float windowHeight = waves ? 110.0f : 80.0f;
    // Gives 6 * 65 + 150 = 540 in waves mode and 6 * 45 + 100 = 370 otherwise; the floor of 200
    // would matter only for smaller buttons.
    const float windowWidth = std::max(200.0f, 6.0f * side + (waves ? 150.0f : 100.0f));
    // The old buttons go with the old window.
    for (int i = 0; i < slotCount; ++i) {
        SlotButton& record = slots_[static_cast<std::size_t>(i)];
        if (record.button != nullptr) {
            logMessage("REMOVING SLOT BTN: %d NODE_URI: %d", i, record.button->getWidgetId());
        }
        // The pointers in a record belong to the old window's tree. Clearing them before that tree
        // goes means the early return further down leaves null pointers, not dangling ones.
        record = SlotButton{};
    }
    if (slotWindow_ != nullptr) {
        // The area is registered under the frame, which is a child of the holder, so it has to be
        // taken back while the holder still keeps the frame alive.
        if (host.removePanelArea) {
            host.removePanelArea(slotWindow_);
        }
        slotWindowHost_->removeFromParent();
        slotWindowHost_->release();
        slotWindow_ = nullptr;
        slotWindowHost_ = nullptr;
    }
    const float cut = 15.0f;
    std::vector<Point> outline = {{0.0f, 0.0f}, {0.0f, windowHeight - cut}, {cut, windowHeight}};
    if (!waves) {
        const float middle = windowWidth / 2.0f;
        outline.insert(outline.end(), {{middle - 50.0f, windowHeight}, {middle - 46.0f, windowHeight + 8.0f},
                                       {middle + 46.0f, windowHeight + 8.0f}, {middle + 50.0f, windowHeight}});
    }
    outline.insert(outline.end(), {{windowWidth - cut, windowHeight}, {windowWidth, windowHeight - cut},
                                   {windowWidth, 0.0f}});
    const std::vector<WindowDecorLine> decor = {{{18.0f, 0.0f}, {0.0f, 18.0f}, 1},
                                                {{windowWidth, 18.0f}, {windowWidth - 18.0f, 0.0f}, 1}};
    GuiWindow* frame = createPanelFrame(outline, decor, cut);
    if (frame == nullptr) {
        return;
    }
    // The frame lies at the holder's origin; the holder is what the window places.
    auto* holder = engine::Node::create();
    holder->setContentSize(engine::Size(windowWidth, windowHeight));
    holder->addChild(frame);
    slotWindow_ = frame;
    slotWindowHost_ = holder;
    // Held here as well as by its parent, so the pointer stays valid for the destructor and the
    // next rebuild even if the parent drops its children first.
    holder->retain();
    engine::Node* window = host.window ? host.window() : getParent();
    // A host that gives a position gets the window hung by the middle of its top edge. Otherwise
    // it is anchored at its bottom right corner and placed by the remembered slotWindowIn_, so a
    // rebuild does not bring a window back that had been slid out.
    if (host.slotWindowPosition) {
        holder->setAnchorPoint(Point(0.5f, 1.0f));
        holder->setPosition(host.slotWindowPosition());
    } else {
        holder->setAnchorPoint(Point(1.0f, 0.0f));
        holder->setPosition(slotWindowPlace(slotWindowIn_));
    }
    if (window != nullptr) {
        window->addChild(holder);
    } else {
        addChild(holder);
    }
    if (host.addPanelArea) {
        host.addPanelArea(frame);
    }
    engine::LabelBMFont* title = createLabel(waves ? "futurism_19p.fnt" : "futurism_16p.fnt", "fleet",
                                             Point(0.5f, 1.0f), Point(windowWidth / 2.0f, windowHeight + 4.0f),
                                             holder, 2, 1.0f);
    title->setTag(125167);
    title->setColor(InterfaceColors::cyan);
    title->setVisible(!waves);
    GuiMenu* menu = GuiMenu::create(this);
    holder->addChildWithZ(menu, 3);
    for (int i = 0; i < slotCount; ++i) {
        SlotButton& record = slots_[static_cast<std::size_t>(i)];
        GuiButton* button = GuiButton::create(firstSlotTag + i, GuiButton::KindStandard, InterfaceColors::cyan,
                                              static_cast<int>(side), static_cast<int>(side), InterfaceColors::panelFill);
        if (button == nullptr || menu == nullptr) {
            continue;
        }
        button->setAnchorPoint(Point(0.5f, 0.5f));
        logMessage("CREATING SLOT BTN: %d  NODE_URI: %d", i, button->getWidgetId());
        // Slots run from right to left. In a window 370 wide, slot 0 lies at 6 * 370 / 7 = 317,
        // slot 1 at 264 and slot 2 at 211.
        button->setPosition(Point(static_cast<float>(6 - i) * windowWidth / 7.0f, windowHeight - side / 2.0f - 16.0f));
        button->tooltip = "slot " + std::to_string(i + 1);
        menu->addWidget(button);
        record.button = button;
        record.number = i + 1;
        record.label = createLabel("futurism_16p.fnt", "-", Point(0.5f, 1.0f), Point(side / 2.0f, -2.0f), button, 2, 1.0f);
        if (engine::Sprite* picture = slotPicture(i)) {
            const engine::Size size = picture->getContentSize();
            const float largest = std::max(size.width, size.height);
            // Fits the longer side into 80 percent of the button: on a 45 unit button a 128 x 64
            // picture gets 36 / 128, about 0.28. A picture without a size keeps the scale 1.
            picture->setScale(largest > 0.0f ? 0.8f * side / largest : 1.0f);
            picture->setAnchorPoint(Point(0.5f, 0.5f));
            picture->setPosition(Point(side / 2.0f, side / 2.0f));
            button->addChildWithZ(picture, 1);
            record.picture = picture;
        }
    }
    // Replaces the dashes the new labels start with, unless a turn is running; then a later update
    // does it.
    refreshBuildLabels();
}

Point FleetManagerPanel::slotWindowPlace(bool in) const {
    const engine::Size screen = engine::Director::instance()->getWinSize();
    // Out: the top of the title tab a little below the screen's edge.
    const float outY = slotWindowHost_ != nullptr ? -slotWindowHost_->getContentSize().height - 40.0f : -200.0f;
    return Point(screen.width - width_ - 20.0f, in ? 10.0f : outY);
}

void FleetManagerPanel::slideSlotWindow(bool in, float seconds) {
    // A host that places the window itself keeps it where it is; neither the position nor the
    // remembered state changes.
    if (host.slotWindowPosition) {
        return;
    }
    // Stored even when there is no window yet, so that refreshSlotButtons builds it in the right
    // place.
    slotWindowIn_ = in;
    if (slotWindowHost_ != nullptr) {
        // A slide still under way would compete with the new one for the position.
        slotWindowHost_->cancelActions();
        slotWindowHost_->startAction(MoveToNonLinear::create(seconds, slotWindowPlace(in)));
    }
}

void FleetManagerPanel::updateShipBuilding() {
    if (PlayerProfile* player = profile(); player != nullptr) {
        // The qualifier is needed: inside this method the plain name finds the member of the same
        // name, which takes no argument.
        game::updateShipBuilding(*player);
        refreshBuildLabels();
    }
}

void FleetManagerPanel::refreshBuildLabels() {
    const PlayerProfile* player = profile();
    // The labels keep their last text while a turn is running.
    if (player == nullptr || (host.turnRunning && host.turnRunning())) {
        return;
    }
    for (const auto& [number, slot] : player->fleetSlots) {
        if (!slot.open) {
            continue;
        }
        engine::LabelBMFont* label = nullptr;
        // The mothership shares the map with the fleet slots, but its state goes to the health
        // label. Other numbers outside the button range have no label and are passed over, as are
        // slots that are not open.
        if (number == motherShipSlot) {
            label = healthLabel_;
        } else if (number >= 0 && number < slotCount) {
            label = slots_[static_cast<std::size_t>(number)].label;
        }
        if (label == nullptr) {
            continue;
        }
        const SlotLabel shown = fleetSlotLabel(slot, player->turnCount);
        // This runs on each update, so the text is set and aligned again only when it differs. The
        // colour is set regardless, as it can change while the text stays the same.
        if (label->getLabelText() != shown.text) {
            label->setText(shown.text.c_str(), true);
            alignToPixels(label);
        }
        label->setColor(shown.color);
    }
}

// Blurs in two passes. The icon is drawn at a quarter of its size into across_; the sprite of
// across_ is then drawn through its own blur program into glow_. The sprite of glow_ adds the
// second blur when the panel is drawn, enlarged four times. The key is taken before the icon is
// moved, so it describes the icon at rest.
void FleetManagerPanel::renderIconGlow() {
    if (icon_ == nullptr || tutorialArrow != nullptr || glow_ == nullptr || across_ == nullptr) {
        // Forgetting the key makes the glow render afresh once the icon is back or the arrow is
        // gone.
        iconGlowKeyValid_ = false;
        return;
    }
    // The same icon blurs into the same glow.
    PictureKey key;
    key.addNode(*icon_);
    if (fleetIconGlowKept && iconGlowKeyValid_ && key == iconGlowKey_) {
        return;
    }
    // Has to be read before the key is moved away on the next statement. When tellsAll is false,
    // the stored key does not count and the next call renders again.
    iconGlowKeyValid_ = key.tellsAll();
    iconGlowKey_ = std::move(key);
    const Point position = icon_->getPosition();
    const float scaleX = icon_->getScaleX();
    const float scaleY = icon_->getScaleY();
    const Point centre(glowSide / 2.0f, glowSide / 2.0f);
    // The icon is still a child of the panel and is only borrowed for the capture, so its position
    // and both scales are put back afterwards; otherwise the panel would draw it small and out of
    // place.
    icon_->setPosition(centre);
    icon_->setScaleX(scaleX / downScale);
    icon_->setScaleY(scaleY / downScale);
    across_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    icon_->visit();
    across_->endCapture();
    icon_->setPosition(position);
    icon_->setScaleX(scaleX);
    icon_->setScaleY(scaleY);

    engine::Sprite* acrossSprite = across_->getSprite();
    const Point saved = acrossSprite->getPosition();
    acrossSprite->setPosition(centre);
    // At scale 1 the 70 unit picture fills the 70 unit target exactly; left at 4, only its middle
    // would land there.
    acrossSprite->setScale(1.0f);
    glow_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    acrossSprite->visit();
    glow_->endCapture();
    acrossSprite->setScale(downScale);
    acrossSprite->setPosition(saved);
}

void FleetManagerPanel::update(float dt) {
    if (shipManager_ != nullptr) {
        shipManager_->update(dt);
    }
    renderIconGlow();
    if (tutorialArrow != nullptr) {
        const float lift = GameMode == gameModeWaves ? 45.0f : 30.0f;
        // The arrow floats above the panel and swings 10 units up and down, one full swing taking
        // 2 * pi / 3, about 2.1 units of menuClock.
        tutorialArrow->setPosition(Point(width_ / 2.0f, height_ + lift + 10.0f * std::sin(3.0f * menuClock)));
    }
    refreshBuildLabels();
    if (buildIconPending() && menuClock - pendingIconTime_ > wavesBuildDelay) {
        playDelayedBuildIcon();
    }
}

void FleetManagerPanel::playBuildIcon(int slot, int designSlot) {
    logMessage("DELAYED BUILD ICON ANIM FOR SLOT: %d  FROM_DESING_SLOT: %d", slot, designSlot);
    const PlayerProfile* player = profile();
    if (player == nullptr) {
        return;
    }
    // A negative slot or one from motherShipSlot upwards means the mothership, whose icon is
    // loaded again and popped in. Below that, the slot must have a button, or nothing happens.
    if (slot < 0 || slot >= motherShipSlot) {
        updateMothershipIcon();
        if (icon_ != nullptr) {
            popIn(icon_, 3.5f, icon_->getScale(), 1.0f);
        }
        return;
    }
    if (slot >= slotCount) {
        return;
    }
    SlotButton& record = slots_[static_cast<std::size_t>(slot)];
    if (record.button == nullptr) {
        return;
    }
    engine::Sprite* picture = shipPicture(*player, "frigate_ship_" + std::to_string(designSlot) + ".png");
    if (picture == nullptr) {
        return;
    }
    const engine::Size button = record.button->getContentSize();
    const engine::Size size = picture->getContentSize();
    const float largest = std::max(size.width, size.height);
    picture->setAnchorPoint(Point(0.5f, 0.5f));
    picture->setPosition(Point(button.width / 2.0f, button.height / 2.0f));
    record.button->addChildWithZ(picture, 1);
    popIn(picture, 5.0f, largest > 0.0f ? 0.8f * button.width / largest : 1.0f, 0.5f);
    // The old picture goes only after the new one has been loaded and added, so a failed load
    // leaves the button as it was.
    if (record.picture != nullptr) {
        record.picture->removeFromParent();
    }
    record.picture = picture;
}

void FleetManagerPanel::requestBuildIcon(int slot, int designSlot) {
    // There is room for one request: a second one made before the first has played replaces it and
    // starts the wait again.
    pendingIconSlot_ = slot;
    pendingIconDesign_ = designSlot;
    pendingIconTime_ = menuClock;
}

void FleetManagerPanel::playDelayedBuildIcon() {
    // Cleared before playing, so that one request leads to one animation and not to another on the
    // next update.
    pendingIconTime_ = -1.0f;
    playBuildIcon(pendingIconSlot_, pendingIconDesign_);
}

void FleetManagerPanel::showMessage(const char* text) const {
    if (host.showMessage) {
        host.showMessage(text, 2.0f);
    } else {
        showMapMessage(text, 2.0f);
    }
}

void FleetManagerPanel::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    if (eventCode != GuiEventReleased || widgetTag < firstSlotTag || widgetTag >= firstSlotTag + slotCount) {
        return;
    }
    const PlayerProfile* player = profile();
    if (player == nullptr) {
        return;
    }
    const auto* button = dynamic_cast<GuiWidget*>(sender);
    logMessage("SLOT BTN NODE_URI: %d", button != nullptr ? button->getWidgetId() : -1);
    const int slot = widgetTag - firstSlotTag;
    // The mothership is asked for first, so without one a locked slot also reports the missing
    // mothership. The lock test counts slots from 1, the collection panel from 0.
    if (!hasMotherShip(*player)) {
        showMessage("build mothership first");
    } else if (isFleetSlotLocked(*player, slot + 1)) {
        showMessage("slot is locked!");
    } else {
        openShipManager(slot);
    }
}

void FleetManagerPanel::handleMapClick() {
    // Without a way to ask for the mouse position there is nothing to test the click against, so
    // it is ignored.
    if (profile() == nullptr || !host.mousePosition) {
        return;
    }
    const Point at = host.mousePosition();
    if (!isPointInsideNode(this, at.x, at.y)) {
        return;
    }
    if (tutorialArrow != nullptr && tutorialArrow->isVisible()) {
        // The arrow is hidden but stays a child, and renderIconGlow goes on skipping the glow
        // until updateMothershipIcon removes it for a player with a mothership.
        tutorialArrow->setVisible(false);
    }
    openShipManager(-1);
}

}  // namespace game
