/*
 * Builds the counter strip and keeps its texts, colours and pulses in step with the profile. A
 * scheduled update advances the panel's clock, copies the profile's amounts into the labels and
 * then moves the running pulses on. Changes come in through showResourceChangeOn, which picks the
 * counter. Starting a pulse only sets its text and place and records the clock, and later updates
 * work out opacity and scale from the time passed since then. With no profile the counters keep
 * their last text, so the panel can be built before a profile exists.
 */
#include "game/galaxy_panels/ResourcePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiHoverElement.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

// The counters are added at 1, so a growing pulse is drawn over them and their neighbours.
constexpr int pulseZ = 100;
constexpr float labelGap = 5.0f;
const engine::RgbColor green{0, 255, 0};
const engine::RgbColor white{255, 255, 255};

// The pattern must take exactly one double. Text beyond 47 characters is cut.
std::string format(const char* pattern, double value) {
    char text[48];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

// The cast drops the fraction: 99.9 reads 99, so a counter does not show a unit before it is
// complete.
std::string whole(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    return text;
}

// Holds only for sprites anchored at their left edge, as the icons in init are. An icon 64 wide at
// x 10 with scale 0.375 ends at 34, and its label then starts at 39.
float rightEdge(const engine::Sprite* sprite) {
    return sprite->getPosition().x + sprite->getContentSize().width * sprite->getScaleX();
}

// The counters pass through here on each update, so an unchanged text is skipped to spare laying
// the label out again.
void setText(engine::LabelBMFont* label, const std::string& text) {
    if (label != nullptr && label->getLabelText() != text) {
        label->setText(text.c_str(), true);
    }
}

}  // namespace

ResourcePanel::~ResourcePanel() {
    if (PlayerProfile* profile = GameState::instance().profile) {
        // The profile holds plain pointers, and one left behind would be used after the panel is
        // gone. The loop goes on after a match, so a panel entered twice is cleared twice.
        for (ResourcePanel*& panel : profile->resourcePanels) {
            if (panel == this) {
                panel = nullptr;
            }
        }
    }
}

ResourcePanel* ResourcePanel::create() {
    auto* panel = new ResourcePanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    // Only a finished panel goes to the pool; one whose init failed was deleted directly above.
    // The caller has to add or retain it to keep it.
    panel->autorelease();
    return panel;
}

bool ResourcePanel::init() {
    if (!Node::init()) {
        return false;
    }
    NextWindowStyle& style = NextWindowStyle::instance();
    // The points lie 8 in from the ends of the 380 wide strip and 10 from its top and bottom, so
    // they must be changed along with width_ and height_. The style has to be filled before the
    // frame is created.
    style.decorPoints = {{8.0f, 10.0f}, {8.0f, 30.0f}, {372.0f, 10.0f}, {372.0f, 30.0f}};
    style.decorPointRadius = 2.0f;
    GuiWindow* frame = createPanelFrame(makeRectPolygon(width_, height_), {}, 0.0f);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(width_, height_));
    const float middle = height_ / 2.0f;
    // Scales a 64 pixel image to the strip's height: 40 / 64 = 0.625. The further factor of 0.6
    // brings the metal icon to 0.375, which is 24 high.
    const float iconScale = height_ / 64.0f;

    rankStar_ = createGlowSymbol("rank_star_40.png", Point(0.0f, 0.5f), Point(300.0f, middle), this, 1, iconScale * 0.8f);
    researchSymbol_ =
        createGlowSymbol("research_symbol.png", Point(0.0f, 0.5f), Point(190.0f, middle), this, 1, iconScale * 0.6f);
    metalSymbol_ =
        createGlowSymbol("resource_symbol_64.png", Point(0.0f, 0.5f), Point(10.0f, middle), this, 1, iconScale * 0.6f);
    metalSymbol_->setColor(white);
    // Stands in the same place as the metal icon, so only one of the two can be visible.
    nukeSymbol_ = createGlowSymbol("nuke_symbol_64.png", Point(0.0f, 0.5f), Point(10.0f, middle), this, 1, iconScale * 0.6f);
    nukeSymbol_->setColor(white);
    nukeSymbol_->setVisible(false);

    // Anchored at the left so that longer numbers grow away from their icon. The icons must exist
    // before the labels, whose x is measured from them.
    const Point valueAnchor(0.0f, 0.5f);
    fuelLabel_ = createLabel("futurism_24p.fnt", "0", valueAnchor, Point(rightEdge(nukeSymbol_) + labelGap, middle), this, 1, 1.0f);
    metalLabel_ = createLabel("futurism_24p.fnt", "0", valueAnchor, Point(rightEdge(metalSymbol_) + labelGap, middle), this, 1, 1.0f);
    researchLabel_ =
        createLabel("futurism_24p.fnt", "0", valueAnchor, Point(rightEdge(researchSymbol_) + labelGap, middle), this, 1, 1.0f);
    rankLabel_ = createLabel("futurism_24p.fnt", "0", valueAnchor, Point(rightEdge(rankStar_) + labelGap, middle), this, 1, 1.0f);
    researchLabel_->setColor(green);
    rankLabel_->setColor(green);
    // The x of 0 is provisional: refreshCounters puts both cap labels behind their values.
    fuelCapLabel_ = createLabel("futurism_16p.fnt", "", valueAnchor, Point(0.0f, middle), this, 1, 1.0f);
    metalCapLabel_ = createLabel("futurism_16p.fnt", "", valueAnchor, Point(0.0f, middle), this, 1, 1.0f);
    fuelLabel_->setVisible(false);
    fuelCapLabel_->setVisible(false);

    // Anchored at the centre so that a pulse grows evenly around its counter instead of drifting
    // to one side.
    for (Pulse* pulse : {&fuel_, &metal_, &research_, &rank_}) {
        pulse->label = createLabel("futurism_24p.fnt", "", Point(0.5f, 0.5f), Point(), this, pulseZ, 1.0f);
        pulse->label->setColor(green);
        pulse->label->setVisible(false);
        smoothLabelFont(pulse->label);
    }

    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChild(menu_);
    const struct {
        engine::Sprite* icon;
        const char* text;
    } tips[] = {{metalSymbol_,
                 "Build extractors to resource systems to earn resource metal.\nYou also earn resources by killing "
                 "queens in battle."},
                {researchSymbol_, "You earn research points by killing queens\nin battle or with drones/fortifications"},
                {rankStar_, "You earn one rank point each time the XP meter fills up.\nEarn XP by winning battles."}};
    for (const auto& tip : tips) {
        // A tooltip that cannot be made is left out; the panel works without it.
        if (GuiHoverElement* hover = GuiHoverElement::create(tip.icon, tip.text)) {
            menu_->addWidget(hover);
        }
    }
    // Fills the labels now, so the first frame does not show the zeros they were created with.
    refreshCounters();
    scheduleRepeating(&ResourcePanel::update, updateInterval);
    return true;
}

// Linear, with t held between 0 and pulseSeconds: at 0.375 s the share is 0.5 and the opacity 127.
uint8_t ResourcePanel::pulseOpacity(float t) {
    const float share = std::min(std::max(t, 0.0f), pulseSeconds) / pulseSeconds;
    return static_cast<uint8_t>((1.0f - share) * 255.0f);
}

float ResourcePanel::pulseScale(float t) {
    const float share = std::min(std::max(t, 0.0f), pulseSeconds) / pulseSeconds;
    // A fifth-degree ease whose slope is 0 at both ends, so the growth starts and stops softly. At
    // half time it gives 0.125 * (0.5 * (3 - 15) + 10) = 0.5, a scale of 2.
    const float s = share * share * share * (share * (6.0f * share - 15.0f) + 10.0f);
    return 1.0f + 2.0f * s;
}

int ResourcePanel::fillHue(float value, float cap) {
    // Written as a negation so that a cap that is not a number ends here too, along with zero and
    // negative caps. Otherwise 50 of 200 gives 0.25 * 120 = 30.
    if (!(cap > 0.0f)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value / cap, 0.0f, 1.0f) * 120.0f);
}

void ResourcePanel::update(float dt) {
    // The clock moves first, so the pulses below are drawn for the time of this update.
    clock_ += dt;
    refreshCounters();
    // The fuel pulse never shows: it only keeps its time.
    animate(metal_, true);
    animate(research_, false);
    animate(rank_, false);
}

void ResourcePanel::refreshCounters() {
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        return;
    }
    metalLabel_->setColor(colorFromHsl(fillHue(profile->resourceAmount, static_cast<float>(profile->resourceCap)), 100, 50));
    fuelLabel_->setColor(colorFromHsl(fillHue(profile->fuelAmount, static_cast<float>(profile->fuelCap)), 100, 50));
    setText(fuelLabel_, format("%.1f", profile->fuelAmount));
    setText(metalLabel_, whole(profile->resourceAmount));
    setText(fuelCapLabel_, "/" + whole(static_cast<float>(profile->fuelCap)));
    setText(metalCapLabel_, "/" + whole(static_cast<float>(profile->resourceCap)));
    setText(researchLabel_, format("%.1f", profile->researchPoints));
    setText(rankLabel_, whole(static_cast<float>(profile->rankPoints)));
    // The cap labels are placed after the texts are set, because a value's width changes with its
    // digits.
    const float middle = height_ / 2.0f;
    for (auto [cap, value] : {std::pair{fuelCapLabel_, fuelLabel_}, std::pair{metalCapLabel_, metalLabel_}}) {
        cap->setPosition(Point(value->getPosition().x + value->getContentSize().width * value->getScaleX(), middle));
    }
}

void ResourcePanel::animate(Pulse& pulse, bool metal) {
    // The clock starts at 0, so 0 is a valid start and only a negative one means idle.
    if (pulse.start < 0.0f) {
        return;
    }
    const float t = clock_ - pulse.start;
    pulse.label->setOpacity(pulseOpacity(t));
    pulse.label->setScale(pulseScale(t));
    // Metal can be added while the pulse runs, so its text is written again on each update.
    if (metal) {
        setText(pulse.label, whole(runningMetal_));
    }
    if (t >= pulseSeconds) {
        pulse.start = -1.0f;
        pulse.label->setVisible(false);
    }
}

bool ResourcePanel::startPulse(Pulse& pulse, engine::LabelBMFont* over, const std::string& text, bool shown) {
    // The elapsed time is tested as well as the sign, so a pulse that has run out can start again
    // even if animate has not reset it. The fuel pulse depends on this.
    if (pulse.start >= 0.0f && clock_ - pulse.start < pulseSeconds) {
        return false;
    }
    setText(pulse.label, text);
    const engine::Size size = over->getContentSize();
    // Centres the pulse on the counter's scaled width: a label at x 39 that is 60 wide puts it at
    // 69.
    pulse.label->setPosition(Point(over->getPosition().x + size.width * over->getScaleX() / 2.0f, over->getPosition().y));
    pulse.label->setScale(1.0f);
    pulse.label->setOpacity(255);
    pulse.label->setVisible(shown);
    pulse.start = clock_;
    return true;
}

void ResourcePanel::showResourceChange(float amount) {
    // Makes startPulse's test first, so that metal is added where startPulse would drop it. The
    // sum keeps its fractions: 0.6 and 0.6 show as 1, not 0.
    if (metal_.start >= 0.0f && clock_ - metal_.start < pulseSeconds) {
        runningMetal_ += amount;
        return;
    }
    runningMetal_ = amount;
    startPulse(metal_, metalLabel_, whole(amount), true);
}

void ResourcePanel::showResearchChange(float amount) {
    startPulse(research_, researchLabel_, format("%.1f", amount), true);
}

void ResourcePanel::showRankChange(float amount) {
    if (GameMode == gameModeWaves) {
        return;
    }
    startPulse(rank_, rankLabel_, whole(amount), true);
}

void ResourcePanel::showFuelChange(float amount) {
    if (GameMode == gameModeWaves) {
        return;
    }
    // The fuel counter is not shown: its pulse gets its text and place only.
    startPulse(fuel_, fuelLabel_, whole(amount), false);
}

// Takes a null panel, so an empty entry of the profile can be passed straight in.
void showResourceChangeOn(ResourcePanel* panel, ResourceChange change, float amount) {
    if (panel == nullptr) {
        return;
    }
    switch (change) {
        case ResourceChange::Metal:
            panel->showResourceChange(amount);
            break;
        case ResourceChange::Fuel:
            panel->showFuelChange(amount);
            break;
        case ResourceChange::Research:
            panel->showResearchChange(amount);
            break;
        case ResourceChange::Rank:
            panel->showRankChange(amount);
            break;
    }
}

ResourcePanel* createDesignerResourcePanel() {
    ResourcePanel* panel = ResourcePanel::create();
    if (panel != nullptr) {
        // Without a profile the panel is still returned, but it is entered nowhere and gets no
        // changes from one.
        if (PlayerProfile* profile = GameState::instance().profile) {
            profile->resourcePanels[1] = panel;
        }
    }
    return panel;
}

}  // namespace game
