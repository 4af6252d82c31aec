/*
 * Shows the battle's goals, a countdown and the health of the defended planets in one panel. The
 * node starts empty; update waits for the battle clock, calls build once and from then on only
 * rewrites the clock and the percentages. build collects the planets first, because their number
 * sets the panel's height and the place of everything below the planet rows. protectionTargets and
 * targetLabels run in parallel: index i in one belongs to index i in the other.
 */
#include "game/hud/MissionInfoNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/GameLayer.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/hud/GameHUDLayer.h"

namespace game {

using engine::Point;

namespace {

constexpr float buildDelay = 0.5f;
constexpr float rowHeight = 20.0f;

// A planet without a maximum counts as 0 rather than dividing by zero.
float healthRatio(const BattlePlanet& planet) {
    return planet.defendedMaxHealth > 0.0f ? planet.defendedHealth / planet.defendedMaxHealth : 0.0f;
}

}  // namespace

MissionInfoNode* MissionInfoNode::create(GameHUDLayer* hud) {
    auto* node = new MissionInfoNode();
    if (node->initWithHud(hud)) {
        return engine::autoreleased(node);
    }
    delete node;
    return nullptr;
}

// Fails without a HUD, since build passes the HUD to the menu and registers the frame with it. The
// size set here is the default one; build sets it again once the height is known.
bool MissionInfoNode::initWithHud(GameHUDLayer* hud) {
    if (!Node::init() || hud == nullptr) {
        return false;
    }
    hud_ = hud;
    setContentSize(engine::Size(width, height));
    return true;
}

// Cuts the time down instead of rounding it: 125.5 seconds gives 2 minutes, 5 seconds and 50
// hundredths, "02:05:50". The clamp keeps float error in the last subtraction from printing
// anything outside 00 to 99.
std::string MissionInfoNode::clockText(float seconds) {
    const float d = std::max(seconds, 0.0f);
    const int m = static_cast<int>(d) / 60;
    const int s = static_cast<int>(d - 60.0f * static_cast<float>(m));
    const int hundredths = static_cast<int>(100.0f * (d - static_cast<float>(s) - 60.0f * static_cast<float>(m)));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", m, s, std::clamp(hundredths, 0, 99));
    return text;
}

int MissionInfoNode::clockHue(float seconds, float limitSeconds) {
    // Written as a negation so that a limit that is not a number also ends here, before the
    // division.
    if (!(limitSeconds > 0.0f)) {
        return 0;
    }
    // With 150 of 600 seconds left the share is 0.25 and the hue 30. The clamp holds the hue
    // within 0 to 120 if the time exceeds the limit or falls below 0.
    return static_cast<int>(std::clamp(seconds / limitSeconds, 0.0f, 1.0f) * 120.0f);
}

void MissionInfoNode::build() {
    // Set before anything is made, so the panel is built once even if a part of it cannot be
    // created.
    built = true;
    // The planets are gathered this one time; one that becomes defended later gets no row.
    for (GameObject* object : currentGameLayer->objects) {
        BattlePlanet* planet = object->asBattlePlanet();
        if (planet != nullptr && planet->defended && !isObjectGone(object)) {
            protectionTargets.push_back(planet);
        }
    }
    const int count = static_cast<int>(protectionTargets.size());
    engine::logMessage("NUM OF PROTECTION TARGETS: %d", count);
    // 210 is the height for one planet, and each further one adds a row of 20: three planets give
    // 250, none gives 190.
    height = 210.0f + rowHeight * static_cast<float>(count) - rowHeight;

    // The lower left corner is cut off by 28 points, the other three are square. This uses the new
    // height, so it has to come after the line above.
    std::vector<Point> outline = {{28.0f, 0.0f}, {0.0f, 28.0f}, {0.0f, height}, {width, height}, {width, 0.0f}};
    NextWindowStyle& style = NextWindowStyle::instance();
    setNextWindowDecor({{{width, 28.0f}, {width - 28.0f, 0.0f}, 0},
                        {{0.0f, height - 28.0f}, {28.0f, height}, 0},
                        {{width - 28.0f, height}, {width, height - 28.0f}, 0}},
                       InterfaceColors::cyan);
    // The decor and style are filled in before GuiWindow::create, which takes no such values as
    // arguments.
    style.lineWidth = 5.0f;
    style.decorPoints = {{14.0f, 27.0f}, {27.0f, 14.0f}};
    if (GuiWindow* frame = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f,
                                             InterfaceColors::cyan, InterfaceColors::panelFill, "")) {
        frame->setAnchorPoint(Point(0.0f, 0.0f));
        frame->setPosition(Point(-windowFrameMargin, -windowFrameMargin));
        frame->setTag(GuiWindowFrameTag);
        // Behind the labels, which are added to the same node with higher z.
        addChildWithZ(frame, -1);
        hud_->addBlurWindow(frame);
    } else {
        engine::logMessage("MISSION PANEL FRAME COULD NOT BE MADE");
    }
    setContentSize(engine::Size(width, height));

    if (GuiMenu* menu = GuiMenu::create(hud_)) {
        menu->setPosition(Point(0.0f, 0.0f));
        addChild(menu);
        pageArrow = GuiButton::create(pageArrowTag, GuiButton::KindStandard, InterfaceColors::cyan, 30, 30,
                                      InterfaceColors::panelFill);
        // Without the button the panel still works; pageArrow then stays null.
        if (pageArrow != nullptr) {
            pageArrow->setAnchorPoint(Point(1.0f, 1.0f));
            // The button's right edge is 10 points left of the panel's own left edge, so it sits
            // outside the frame.
            pageArrow->setPosition(Point(-10.0f, height - 5.0f));
            pageArrow->setImage("parts_page_forward_arrow.png");
            if (auto* arrow = dynamic_cast<engine::Sprite*>(pageArrow->getImage())) {
                arrow->setScale(0.6f);
                arrow->useGlowProgram();
            }
            menu->addWidget(pageArrow);
        }
    }

    const float x = width / 2.0f;
    // Every target past the first moves the clock down a row (none up one).
    const float shift = rowHeight * static_cast<float>(count - 1);
    createLabel("futurism_16p.fnt", "mission", Point(0.5f, 1.0f), Point(x, height - 15.0f), this, noZOrder, 1.0f);
    objectiveLabel = createLabel("futurism_19p.fnt", "defend planet", Point(0.5f, 1.0f), Point(x, height - 35.0f),
                                 this, noZOrder, 1.0f);
    objectiveLabel->setColor(engine::RgbColor{0, 255, 0});
    engine::LabelBMFont* queens = createLabel("futurism_19p.fnt", "kill queens", Point(0.5f, 1.0f),
                                              Point(x, height - 55.0f), this, noZOrder, 1.0f);
    queens->setColor(engine::RgbColor{255, 0, 0});
    timeCaption = createLabel("futurism_16p.fnt", "time remaining", Point(0.5f, 1.0f),
                              Point(x, height - 135.0f - shift), this, noZOrder, 1.0f);
    timeLabel = createLabel("futurism_24p.fnt", "00:00:00", Point(0.0f, 1.0f), Point(x, height - 155.0f - shift), this,
                            10, 1.0f);
    // The placeholder text is measured to centre the clock, and the left anchor then keeps its
    // start in place while digits of differing width change.
    const engine::Size timeSize = timeLabel->getContentSize();
    timeLabel->setPosition(Point(x - timeSize.width / 2.0f + 5.0f, height - 155.0f - shift));
    if (GuiWindow* box = createValueBox(100.0f, 25.0f)) {
        // Level with the middle of the clock text. Its z of 9 puts it under the clock's 10.
        box->setPosition(Point(x + 5.0f, height - 155.0f - shift - timeSize.height / 2.0f));
        addChildWithZ(box, 9);
    }
    const float stateY = height - 85.0f;
    createLabel("futurism_16p.fnt", "planet state", Point(0.5f, 1.0f), Point(x, stateY), this, noZOrder, 1.0f);
    // One label for each target, in the same order, which update relies on. With two planets the
    // rows are at height - 105 and height - 125, and the caption of the clock follows at height -
    // 155.
    for (std::size_t i = 0; i < protectionTargets.size(); ++i) {
        targetLabels.push_back(createLabel("futurism_19p.fnt", "100%", Point(0.5f, 1.0f),
                                           Point(x, stateY - rowHeight - rowHeight * static_cast<float>(i)), this,
                                           noZOrder, 1.0f));
    }
}

void MissionInfoNode::update(float) {
    if (currentGameLayer == nullptr) {
        return;
    }
    if (!built) {
        // Keeps waiting until the battle clock has passed half a second. After build the same
        // update goes on to fill in the real values, so the placeholders are replaced at once.
        if (!(battleClock > buildDelay)) {
            return;
        }
        build();
    }
    const float left = currentGameLayer->remainingBattleSeconds();
    // The limit is kept in minutes and the time left in seconds: 10 minutes become 600.
    const float limit = currentGameLayer->system.planetProtectionMinutes * 60.0f;
    if (limit > 0.0f) {
        timeLabel->setLabelText(clockText(left));
        timeLabel->setColor(colorFromHsl(clockHue(left, limit), 100, 50));
    } else {
        // A battle without a limit.
        timeLabel->setLabelText("--:--:--");
    }
    for (std::size_t i = 0; i < protectionTargets.size() && i < targetLabels.size(); ++i) {
        const float ratio = healthRatio(*protectionTargets[i]);
        char text[16];
        // The percentage is cut, not rounded, so 99.6 percent reads "99%" and full health alone
        // reads "100%". A ratio of 0.5 shows "50%" in hue 60, halfway between red and green.
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(100.0f * ratio));
        targetLabels[i]->setLabelText(text);
        targetLabels[i]->setColor(colorFromHsl(static_cast<int>(ratio * 120.0f), 100, 50));
    }
}

}  // namespace game
