/*
 * Captures the flagship's shape once and redraws its condition on every tick. Set-up maps the
 * hull, shield arcs, armour groups and turrets into panel coordinates and stores them in lists.
 * Each update clears the draw nodes, sets the bars from current health and shield strength, then
 * draws the stored shapes in colours taken from live values. Arcs and groups are matched to the
 * flagship's lists by index alone, so the order of those lists must not change while the panel
 * lives. The bars are updated before the picture because the hull outline borrows the hull bar's
 * colour.
 */
#include "game/hud/ShipStatePanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/ProgressBar.h"
#include "game/hud/GameHUDLayer.h"

namespace game {

using engine::Point;

namespace {

// Width of the drawn outline, on which the bars are centred. The panel's own width is 370 and
// places the switches.
constexpr float frameWidth = 240.0f;
constexpr float hullBarY = 40.0f;
constexpr float shieldBarY = 95.0f;
// Height of a bar's symbol and count above the bar's centre.
constexpr float symbolRise = 28.0f;
// The bar symbols are drawn at 64 pixels, twice the size they take here.
constexpr float symbolScale = 0.4f;

// Maps the ratio to a hue from 0 to 120 degrees: 0 is red, 0.25 gives 30, an orange, 0.5 gives 60,
// yellow, and 1 gives green.
engine::RgbaColorF healthColor(float ratio) {
    return floatColor(colorFromHsl(static_cast<int>(ratio * 120.0f), 100, 50));
}

// A maximum of zero or less yields 0 instead of a division by zero, so such an item shows as empty
// and red. The result is not capped at 1.
float ratioOf(float value, float maximum) {
    return maximum > 0.0f ? value / maximum : 0.0f;
}

// A bar's percentage stands in its middle: dark on the lit fill once the
// fill reaches it, white over the bar's dark empty part (an empty shield
// read dark blue on dark).
void colourPercent(const ProgressBar& bar) {
    // The bar may have no value label, in which case there is nothing to colour.
    if (engine::LabelBMFont* percent = bar.getValueLabel()) {
        percent->setColor(bar.displayedValue >= 0.5f ? InterfaceColors::panelFill : engine::RgbColor{255, 255, 255});
    }
}

}  // namespace

// On failure the half-built panel is deleted here, so the caller gets either a finished panel or
// null.
ShipStatePanel* ShipStatePanel::create(GameHUDLayer* hud) {
    auto* panel = new ShipStatePanel();
    if (panel->initWithHud(hud)) {
        return engine::autoreleased(panel);
    }
    delete panel;
    return nullptr;
}

// The flagship must already exist, because its shape is read here and not again. hud_ has to be
// set before the build steps, which register windows and switches with it, and miniViewCentre
// before the corner marks and the picture, which are placed by it.
bool ShipStatePanel::initWithHud(GameHUDLayer* hud) {
    auto* flagship = dynamic_cast<SpaceShip*>(getMotherShip());
    if (!Layer::init() || hud == nullptr || flagship == nullptr) {
        engine::logMessage("SHIP STATE PANEL NEEDS A HUD AND A FLAGSHIP");
        return false;
    }
    hud_ = hud;
    // With a height of 370 this is (125, 250).
    miniViewCentre = Point(125.0f, height - 240.0f + 120.0f);
    setContentSize(engine::Size(width, height));
    setAnchorPoint(Point(0.0f, 0.0f));
    buildFrame();
    if (frameWindow == nullptr) {
        return false;
    }
    // The four marks lie 80 units from the view's centre in both directions. They are fixed
    // numbers, so moving miniViewCentre means moving them and the frame's crosses too.
    for (const Point& corner : {Point(45.0f, 170.0f), Point(45.0f, 330.0f), Point(205.0f, 330.0f),
                                Point(205.0f, 170.0f)}) {
        engine::Sprite* mark = createGlowSymbol("ms_corner.png", Point(0.5f, 0.5f), corner, this, 20, 1.0f);
        // Each corner turns the mark's inner angle towards the view.
        mark->setHorizontalFlip(corner.x > miniViewCentre.x);
        mark->setVerticalFlip(corner.y < miniViewCentre.y);
    }
    createLabel("futurism_16p.fnt", "ship state", Point(0.0f, 0.0f), Point(5.0f, 380.0f), this, noZOrder, 1.0f);
    miniViewNode = engine::DrawNode::create();
    turretNode = engine::DrawNode::create();
    spareNode = engine::DrawNode::create();
    miniViewNode->installAntialiasProgram();
    spareNode->installAntialiasProgram();
    // The turret node lies above the mini view node, so the turret squares stay visible over the
    // hull, arcs and armour dots.
    addChildWithZ(miniViewNode, 5);
    addChildWithZ(turretNode, 6);
    addChildWithZ(spareNode, 100);
    buildMiniView(*flagship);
    buildSwitches();
    buildBars();
    return true;
}

// As the style is a shared instance, it is filled before the window is created. The outline bevels
// the upper right corner by 30 units and steps in by 5 at both sides between heights 200 and 290;
// the decor pairs cut across the three remaining corners.
void ShipStatePanel::buildFrame() {
    NextWindowStyle& style = NextWindowStyle::instance();
    setNextWindowDecor({{{240.0f, 28.0f}, {212.0f, 0.0f}, 0},
                        {{0.0f, 342.0f}, {28.0f, 370.0f}, 0},
                        {{28.0f, 0.0f}, {0.0f, 28.0f}, 0}},
                       InterfaceColors::cyan);
    style.lineWidth = 5.0f;
    // The crosses are placed in the window's own coordinates: past the margin.
    const Point m(windowFrameMargin, windowFrameMargin);
    // Six positions go with six kinds, entry for entry. Before the margin is added they are
    // symmetric about the view's centre: two lie 90 units to its left and right, four lie 65 units
    // off in both directions.
    style.crossPositions = {Point(35.0f, 250.0f) + m, Point(215.0f, 250.0f) + m, Point(60.0f, 315.0f) + m,
                            Point(190.0f, 315.0f) + m, Point(60.0f, 185.0f) + m, Point(190.0f, 185.0f) + m};
    style.crossKinds = {0, 0, 1, 1, 1, 1};
    style.gradientPosition = Point(0.01f, 0.0f);
    style.gradientRadius = 200.0f;
    std::vector<Point> outline = {{0, 0},     {0, 195},   {5, 200},   {5, 290},   {0, 295},
                                  {0, 370},   {210, 370}, {240, 340}, {240, 295}, {235, 290},
                                  {235, 200}, {240, 195}, {240, 0}};
    frameWindow = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f, InterfaceColors::cyan,
                                    InterfaceColors::panelFill, "");
    if (frameWindow == nullptr) {
        engine::logMessage("SHIP STATE PANEL FRAME COULD NOT BE MADE");
        return;
    }
    // The outline's (0, 0) on the panel's origin.
    frameWindow->setAnchorPoint(Point(0.0f, 0.0f));
    frameWindow->setPosition(Point(-windowFrameMargin, -windowFrameMargin));
    frameWindow->setTag(GuiWindowFrameTag);
    addChild(frameWindow);
    hud_->addBlurWindow(frameWindow);
    // The HUD's panel list receives the frame, not this layer; buildSwitches adds each switch to
    // the same list separately.
    hud_->panels.push_back(frameWindow);
}

// Each entry names the member it fills. A switch that cannot be made leaves its member null while
// the others are still built; without a menu all of them stay null.
void ShipStatePanel::buildSwitches() {
    GuiMenu* menu = GuiMenu::create(hud_);
    if (menu == nullptr) {
        engine::logMessage("SHIP STATE SWITCHES COULD NOT BE MADE");
        return;
    }
    addChild(menu);
    struct Entry {
        GuiSwitch** field;
        const char* caption;
        int tag;
        float y;
        const char* tooltip;
        bool on;
    };
    const Entry entries[] = {
        {&stopSwitch, "stop", stopTag, 205.0f, "", false},
        {&shieldSwitch, "shield", shieldTag, 265.0f, "", true},
        {&sectorsSwitch, "sectors", sectorsTag, 145.0f, "show firing sectors", false},
        {&rangesSwitch, "ranges", rangesTag, 215.0f, "show queen attack and spawn ranges", true},
    };
    for (const Entry& entry : entries) {
        GuiSwitch* toggle = GuiSwitch::create(entry.tag, GuiSwitch::StyleSlide, InterfaceColors::amber, entry.caption);
        if (toggle == nullptr) {
            engine::logMessage("SHIP STATE SWITCH COULD NOT BE MADE: %s", entry.caption);
            continue;
        }
        toggle->setAnchorPoint(Point(1.0f, 0.5f));
        // The anchor is the right edge, so the switches line up at x 350, beyond the 240 wide
        // frame.
        toggle->setPosition(Point(width - 20.0f, entry.y));
        toggle->tooltip = entry.tooltip;
        menu->addWidget(toggle);
        hud_->panels.push_back(toggle);
        toggle->setOnInstant(entry.on);
        *entry.field = toggle;
    }
    // The halt and shield switches of the flagship are not offered.
    for (GuiSwitch* hidden : {stopSwitch, shieldSwitch}) {
        if (hidden != nullptr) {
            hidden->setVisible(false);
            // Disabled as well as invisible, because the switch stays in the menu and in the HUD's
            // panel list.
            hidden->setDisabled(true);
        }
    }
}

// Builds both bars with one loop body. If a bar cannot be made, its label stays null as well,
// which is why updateState tests the two together. The label text is a placeholder until the first
// running tick.
void ShipStatePanel::buildBars() {
    const float x = frameWidth / 2.0f;
    hullBar = ProgressBar::create(1);
    shieldBar = ProgressBar::create(1);
    // std::tuple deduces the image names as plain character pointers, so both tuples have one type
    // despite names of different length, as the braced list requires.
    for (auto [bar, y, symbol, label] :
         {std::tuple{hullBar, hullBarY, "ship_health_symbol_ms.png", &hullLabel},
          std::tuple{shieldBar, shieldBarY, "shieldsymbol_ms.png", &shieldLabel}}) {
        if (bar == nullptr) {
            engine::logMessage("SHIP STATE BAR COULD NOT BE MADE");
            continue;
        }
        bar->setAnchorPoint(Point(0.5f, 0.5f));
        bar->setPosition(Point(x, y));
        bar->setValue(0.0f);
        addChild(bar);
        if (engine::LabelBMFont* percent = bar->getValueLabel()) {
            percent->setVisible(true);
        }
        // The symbol starts at the bar's left end, 28 above its centre: at height 68 for the hull
        // and 123 for the shield.
        const Point symbolAt(x - bar->width / 2.0f, y + symbolRise);
        engine::Sprite* icon = createGlowSymbol(symbol, Point(0.0f, 0.5f), symbolAt, this, noZOrder, symbolScale);
        // The content size is taken as unscaled, so the factor is applied by hand to find where
        // the text may begin; a width of 64 becomes 25.6.
        const float iconWidth = icon->getContentSize().width * symbolScale;
        *label = createLabel("futurism_16p.fnt", "123/123", Point(0.0f, 0.5f),
                             Point(symbolAt.x + iconWidth + 5.0f, symbolAt.y - 2.0f), this, noZOrder, 1.0f);
    }
}

// Fills the lists that drawMiniView and hoveredTurret read. Everything stored is already in panel
// coordinates, so no mapping is needed per tick.
void ShipStatePanel::buildMiniView(SpaceShip& flagship) {
    // Parts, groups and shields are kept in design coordinates; the hull in
    // outline coordinates, whose origin is the design outline's lowest corner.
    Point designToOutline;
    if (flagship.design != nullptr && !flagship.design->outline.empty()) {
        const std::vector<Point>& design = flagship.design->outline;
        // The negated lowest corner: if that corner is (-30, -50), a part at (0, 0) moves to (30,
        // 50). Without a design outline the shift stays zero.
        designToOutline = Point() - polygonMinCorner(design.data(), static_cast<int>(design.size()));
    }
    miniView = buildMiniShipView(flagship.outlinePoints, flagship.outlineCentre, miniViewCentre);
    // Without a view the lists stay empty, so nothing is drawn and no turret can be hovered, while
    // the bars keep working.
    if (!miniView) {
        return;
    }
    // Every emitter adds one entry, even if it has no outlines, so that index i here remains
    // emitter i when drawing.
    for (const ShieldEmitter* emitter : flagship.shieldEmitters) {
        std::vector<std::vector<Point>> arcs;
        for (const std::vector<Point>& polyline : emitter->outlines) {
            std::vector<Point> inOutline;
            for (const Point& p : polyline) {
                inOutline.push_back(p + designToOutline);
            }
            arcs.push_back(miniView->mapShieldPolyline(inOutline));
        }
        shieldArcs.push_back(std::move(arcs));
    }
    if (flagship.design != nullptr) {
        for (const auto& group : flagship.design->absorberGroups) {
            Point sum;
            for (const ShipDesignPart* member : group->members) {
                sum = sum + member->position;
            }
            // The group's place is the mean of its members: (10, 0) and (30, 0) give (20, 0). The
            // lower limit of 1 avoids a division by zero for an empty group, which still gets an
            // entry and so keeps the indices aligned.
            const float n = static_cast<float>(std::max<std::size_t>(group->members.size(), 1));
            groupPositions.push_back(miniView->mapPoint(sum * (1.0f / n) + designToOutline));
        }
    }
    // Both lists grow together, so one index serves turrets and turretPositions. The part pointers
    // are kept for later ticks and must stay valid as long as the panel draws.
    for (ShipPart* part : flagship.parts) {
        if (part->isTurret()) {
            turrets.push_back(part);
            turretPositions.push_back(miniView->mapPoint(part->mountPoint + designToOutline));
        }
    }
}

// The result also indexes turrets, since the two lists run in parallel.
int ShipStatePanel::hoveredTurret(Point panelPoint) const {
    return nearestWithin(turretPositions, panelPoint, hoverReach);
}

void ShipStatePanel::updateState(float dt) {
    // Returning before the nodes are cleared leaves the last picture standing while the battle is
    // stopped.
    if (currentGameLayer == nullptr || BattleState == battleStateStopped || currentGameLayer->battleStartTime <= 0.0f) {
        return;
    }
    auto* flagship = dynamic_cast<SpaceShip*>(getMotherShip());
    if (flagship == nullptr) {
        return;
    }
    // Shapes pile up in a draw node, so the last tick's must go before new ones are added.
    for (engine::DrawNode* node : {miniViewNode, turretNode, spareNode}) {
        node->clearShapes();
    }
    float strength = 0.0f;
    float strengthMax = 0.0f;
    int living = 0;
    // Strength is pooled over the emitters. Two emitters at 50 of 100 and 0 of 100 fill the bar to
    // a quarter and read 50/200, with 1/2 still up.
    for (const ShieldEmitter* emitter : flagship->shieldEmitters) {
        strength += emitter->strength;
        strengthMax += emitter->maxStrength;
        living += emitter->strength > 0.0f ? 1 : 0;
    }
    const float shieldRatio = flagship->shieldEmitters.empty() ? 0.0f : ratioOf(strength, strengthMax);
    char text[64];
    if (hullBar != nullptr && hullLabel != nullptr) {
        // The new value is set first, then the bar is advanced, and only then are its displayed
        // value and fill colour read for the texts.
        hullBar->setValue(ratioOf(flagship->health, flagship->maxHealth));
        hullBar->update(dt);
        colourPercent(*hullBar);
        // The casts cut off fractions, so a hull with 0.6 left reads 0.
        std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(flagship->health),
                      static_cast<int>(flagship->maxHealth));
        hullLabel->setLabelText(text);
        hullLabel->setColor(byteColor(hullBar->fillColor));
    }
    if (shieldBar != nullptr && shieldLabel != nullptr) {
        shieldBar->setValue(shieldRatio);
        shieldBar->update(dt);
        colourPercent(*shieldBar);
        std::snprintf(text, sizeof text, "%d/%d      %d/%d", static_cast<int>(strength), static_cast<int>(strengthMax),
                      living, static_cast<int>(flagship->shieldEmitters.size()));
        shieldLabel->setLabelText(text);
        shieldLabel->setColor(byteColor(shieldBar->fillColor));
    }
    if (miniView) {
        drawMiniView(*flagship);
    }
    // The cursor is brought into panel coordinates, the space of turretPositions.
    const Point pointer = toNodeSpace(currentGameLayer->cursorScreenPosition());
    const int hovered = hoveredTurret(pointer);
    if (hovered >= 0) {
        // The ring comes after the clearing and needs redrawing each tick; its radius of 6 leaves
        // the turret's square free inside it.
        miniViewNode->appendArc(turretPositions[static_cast<std::size_t>(hovered)], 6.0f, 30, 0.0f, 1.0f, 1.5f,
                                engine::RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f}, false);
    }
}

// Needs a miniView, which it uses untested; updateState checks that before the call.
void ShipStatePanel::drawMiniView(SpaceShip& flagship) {
    // Taking the bar's colour keeps outline and bar alike; without a bar the outline is plain
    // green.
    const engine::RgbaColorF hullColor = hullBar != nullptr ? hullBar->fillColor : healthColor(1.0f);
    miniViewNode->appendPolyline(miniView->outline.data(), static_cast<uint32_t>(miniView->outline.size()), 1.0f,
                                 hullColor, true);
    // Bounded by both lists, so a difference in length cannot read past either end.
    for (std::size_t i = 0; i < shieldArcs.size() && i < flagship.shieldEmitters.size(); ++i) {
        const ShieldEmitter* emitter = flagship.shieldEmitters[i];
        const engine::RgbaColorF color = healthColor(ratioOf(emitter->strength, emitter->maxStrength));
        for (const std::vector<Point>& arc : shieldArcs[i]) {
            // Starts at the second point, as each segment joins a point to the one before; an arc
            // of fewer than two points draws nothing.
            for (std::size_t k = 1; k < arc.size(); ++k) {
                miniViewNode->appendSegment(arc[k - 1], arc[k], 2.0f, color);
            }
        }
    }
    if (flagship.design != nullptr) {
        const auto& groups = flagship.design->absorberGroups;
        for (std::size_t i = 0; i < groups.size() && i < groupPositions.size(); ++i) {
            miniViewNode->appendDot(groupPositions[i], 5.0f,
                                    healthColor(ratioOf(groups[i]->healthLive, groups[i]->healthMax)));
        }
    }
    const float hullRatio = ratioOf(flagship.health, flagship.maxHealth);
    for (std::size_t i = 0; i < turrets.size(); ++i) {
        // The colour comes from the group of the armour linked to the turret. Armour that belongs
        // to no group falls back to the hull's ratio as well.
        const ShipPart* armour = turrets[i]->linkedArmour;
        const AbsorberGroup* group = armour != nullptr ? armour->absorberGroup : nullptr;
        // A turret without covering armour takes the hull's colour.
        const float h = group != nullptr ? ratioOf(group->healthLive, group->healthMax) : hullRatio;
        const Point p = turretPositions[i];
        // A square 4 units wide, centred on the turret's place.
        const Point square[] = {{p.x - 2.0f, p.y - 2.0f}, {p.x - 2.0f, p.y + 2.0f}, {p.x + 2.0f, p.y + 2.0f},
                                {p.x + 2.0f, p.y - 2.0f}};
        turretNode->appendPolygon(square, 4, healthColor(h), 0.0f, engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f});
    }
}

}  // namespace game
