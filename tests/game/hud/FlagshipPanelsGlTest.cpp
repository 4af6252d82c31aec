// The flagship's panels over the sheet battle with four heavy weapons on the
// flagship: the ship state panel's view and counts, the power panel's core,
// reminder and flow dot, the fleet buttons, the heavy-weapon strip's keys and
// charges, and the mission panel's size and clock. Each case shares one
// battle set-up between several behaviours, so the program stays short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HudBattleGl.h"
#include "engine/base/Random.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/gui/CircleProgressBar.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/ProgressBar.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/hud/HintArrow.h"
#include "game/hud/MissionInfoNode.h"
#include "game/hud/SelectedUnitsPanel.h"
#include "game/hud/ShipPowerPanel.h"
#include "game/hud/ShipStatePanel.h"
#include "game/hud/UnitCommandPanel.h"
#include "game/hud/WeaponSystemPanel.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/MotherShip.h"
#include "support/DesignFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;
using testing_support::LogCapture;

bool sameColour(engine::RgbColor a, engine::RgbColor b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class FlagshipPanelsGlTest : public hud_test::HudBattleGlTest {
protected:
    void SetUp() override {
        HudBattleGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        design_fixture::armWithHeavyWeapons(player->catalogue(), *player->profile().fleetShips[game::motherShipSlot]);
    }

    // The battle running with the HUD shown.
    void startRunning() {
        ASSERT_NE(startHudBattle(), nullptr);
        pressEnter();
        runTicks(*layer_, 130);
        ASSERT_NE(hud_->shipStatePanel, nullptr);
        ASSERT_NE(hud_->powerPanel, nullptr);
        ASSERT_NE(hud_->weaponPanel, nullptr);
        ASSERT_NE(hud_->fleetPanel, nullptr);
        ASSERT_NE(hud_->missionPanel, nullptr);
    }

    game::MotherShip* flagship() const { return dynamic_cast<game::MotherShip*>(game::getMotherShip()); }

    // A ship's health comes from its armour groups, in the design's order.
    static void setGroupHealth(game::SpaceShip& ship, const std::vector<float>& healths) {
        ASSERT_NE(ship.design, nullptr);
        auto& groups = ship.design->absorberGroups;
        ASSERT_EQ(groups.size(), healths.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            for (game::ShipDesignPart* member : groups[i]->members) {
                member->groupHealthLive = healths[i];
            }
        }
    }

    // The fleet buttons' menu poll.
    static void pollButtons(game::SelectedUnitsPanel& fleet) {
        for (game::SelectUnitButton* button : fleet.buttons) {
            button->update(1.0f / 60.0f);
        }
    }

    // Key down and up as the player types them, each replayed by a tick.
    void keyDown(int key) {
        layer_->onKeyDown(key);
        runTicks(*layer_, 1);
    }
    void keyUp(int key) {
        layer_->onKeyUp(key);
        runTicks(*layer_, 1);
    }
};

TEST_F(FlagshipPanelsGlTest, ShipStateAndPowerPanels) {
    startRunning();
    game::ShipStatePanel* state = hud_->shipStatePanel;
    hud_->createShipStatePanel();
    EXPECT_EQ(hud_->shipStatePanel, state) << "a second call makes nothing";
    ASSERT_TRUE(state->miniView.has_value());
    const auto& outline = state->miniView->outline;
    const Point centroid = game::polygonCentroid(outline.data(), static_cast<int>(outline.size()));
    EXPECT_NEAR(centroid.x, 125.0f, 0.01f);
    EXPECT_NEAR(centroid.y, 250.0f, 0.01f);
    EXPECT_EQ(state->turrets.size(), 5u);

    // Health is the armour groups' (100 each): 99.9 and 100 read 199/200.
    game::MotherShip* mother = flagship();
    setGroupHealth(*mother, {99.9f, 100.0f});
    runTicks(*layer_, 1);
    EXPECT_EQ(state->hullLabel->getLabelText(), "199/200");
    ASSERT_FALSE(mother->shieldEmitters.empty());
    mother->shieldEmitters[0]->strength = 0.0f;
    runTicks(*layer_, 1);
    EXPECT_EQ(state->shieldLabel->getLabelText().substr(0, 2), "0/");
    // The percentages read on their bars: dark on the near-full hull's fill,
    // white over the empty shield bar.
    for (game::ShieldEmitter* emitter : mother->shieldEmitters) {
        emitter->strength = 0.0f;
    }
    state->shieldBar->showValueAtOnce(0.0f);
    runTicks(*layer_, 1);
    EXPECT_LT(state->shieldBar->displayedValue, 0.1f);
    EXPECT_TRUE(sameColour(state->shieldBar->getValueLabel()->getColor(), engine::RgbColor{255, 255, 255}));
    EXPECT_TRUE(sameColour(state->hullBar->getValueLabel()->getColor(), game::InterfaceColors::panelFill));

    // The core's percentage and colour.
    game::ShipPowerPanel* power = hud_->powerPanel;
    mother->lastCoreCommandTime = -1.0f;
    mother->coreChargeRate = 0.0f;
    mother->coreCharge = 0.999f;
    runTicks(*layer_, 1);
    EXPECT_EQ(power->chargeLabel->getLabelText(), "99%");
    EXPECT_TRUE(sameColour(power->chargeLabel->getColor(), engine::RgbColor{255, 0, 0}));
    EXPECT_EQ(power->powerSymbol->getOpacity(), 255);
    mother->coreCharge = 1.0f;
    runTicks(*layer_, 1);
    EXPECT_EQ(power->chargeLabel->getLabelText(), "100%");
    EXPECT_TRUE(sameColour(power->chargeLabel->getColor(), engine::RgbColor{0, 255, 0}));
    const int firstOpacity = power->powerSymbol->getOpacity();
    runTicks(*layer_, 30);
    EXPECT_NE(power->powerSymbol->getOpacity(), firstOpacity) << "a full core pulses";

    // The reminder: checked past 30 s of a full core, then every 30 s.
    const float clockNow = game::battleClock;
    power->coreReadyTime = 100.0f;
    power->lastReminderCheck = -1.0f;
    LogCapture log;
    for (const auto& [clock, checkedAt] : {std::pair{130.0f, -1.0f}, std::pair{130.01f, 130.01f},
                                           std::pair{160.0f, 130.01f}, std::pair{160.02f, 160.02f}}) {
        game::battleClock = clock;
        power->update();
        EXPECT_FLOAT_EQ(power->lastReminderCheck, checkedAt) << "at " << clock;
    }
    EXPECT_EQ(log.count("WEAPON NOT CHARDGED"), 2);
    EXPECT_TRUE(power->reminder.isShown()) << "a shield below its maximum";
    game::battleClock = clockNow;

    // The shield button with a full core: shields full, core empty, the
    // reminder gone, the dot down the shield line for 2 s.
    hud_->deferredWidgetEvent(power->shieldButton, game::ShipPowerPanel::shieldTag, game::GuiEventReleased);
    for (const game::ShieldEmitter* emitter : mother->shieldEmitters) {
        EXPECT_EQ(emitter->strength, emitter->maxStrength);
    }
    EXPECT_EQ(mother->coreCharge, 0.0f);
    EXPECT_FALSE(power->reminder.isShown());
    EXPECT_EQ(power->flowPath, 1);
    runTicks(*layer_, 120);
    EXPECT_GT(power->flowDot->getOpacity(), 200) << "halfway down the line";
    EXPECT_LT(power->flowDot->getPosition().x, power->corePosition.x) << "the shield line is the left one";
    runTicks(*layer_, 121);
    EXPECT_EQ(power->flowDot->getOpacity(), 0);
    EXPECT_EQ(power->flowStartTime, -1.0f);
}

TEST_F(FlagshipPanelsGlTest, FleetButtonsAndHeavyWeapons) {
    ASSERT_NE(startHudBattle(), nullptr);
    pressEnter();
    runTicks(*layer_, 2);
    // Slots 0 and 1 fly; slot 2 has no health, slot 3 is being built.
    game::SelectedUnitsPanel* fleet = hud_->fleetPanel;
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->buttons.size(), 3u);
    const int tags[] = {9506, 9500, 9501};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fleet->buttons[i]->getTag(), tags[i]);
        EXPECT_EQ(fleet->buttons[i]->getPosition().x, 100.0f * static_cast<float>(i));
        EXPECT_NE(fleet->buttons[i]->ship, nullptr);
    }
    pollButtons(*fleet);
    EXPECT_EQ(fleet->buttons[1]->healthLabel->getLabelText(), "8%") << "the first second";
    const std::string picture = game::SelectUnitButton::pictureFile(3);
    EXPECT_EQ(picture.substr(picture.size() - 22), "/SHIPS/slot_ship_4.png");

    runTicks(*layer_, 130);
    game::SpaceShip* destroyer = fleet->buttons[1]->ship;
    // One armour group of 80: a third of it reads 33% in hue 39.
    setGroupHealth(*destroyer, {0.333f * 80.0f});
    runTicks(*layer_, 1);
    pollButtons(*fleet);
    EXPECT_EQ(fleet->buttons[1]->healthLabel->getLabelText(), "33%");
    EXPECT_TRUE(sameColour(fleet->buttons[1]->healthLabel->getColor(), game::colorFromHsl(39, 100, 50)));

    // Releasing a button: only its ship, with Ctrl one more, again deselects.
    hud_->selectShip(ship(0));
    hud_->deferredWidgetEvent(fleet->buttons[1], 9500, game::GuiEventReleased);
    ASSERT_EQ(hud_->selectedShips.size(), 1u);
    EXPECT_EQ(hud_->selectedShips[0], destroyer);
    layer_->keyPressTimes[engine::KeyCtrl] = 1.0f;
    hud_->deferredWidgetEvent(fleet->buttons[0], 9506, game::GuiEventReleased);
    layer_->keyPressTimes[engine::KeyCtrl] = 0.0f;
    EXPECT_EQ(hud_->selectedShips.size(), 2u);
    hud_->deferredWidgetEvent(fleet->buttons[1], 9500, game::GuiEventReleased);
    EXPECT_FALSE(destroyer->selected);
    EXPECT_EQ(hud_->selectedShips.size(), 1u);
    hud_->clearSelection();

    // Four heavy weapons: 400 wide, cells at 50 to 350.
    game::WeaponSystemPanel* weapons = hud_->weaponPanel;
    ASSERT_EQ(weapons->cells.size(), 4u);
    // Its hint and the power panel's reminder are the HUD's help arrows,
    // which the options' tips switch shows and hides.
    EXPECT_EQ(hud_->helpArrows,
              (std::vector<engine::Node*>{hud_->powerPanel->reminder.arrow(), weapons->hint.arrow()}));
    EXPECT_EQ(weapons->width, 400.0f);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(weapons->cells[i]->chargeLabel->getPosition().x, 50.0f + 100.0f * static_cast<float>(i));
        EXPECT_EQ(weapons->cells[i]->weapon->chargeDisplay, weapons->cells[i].get());
    }
    identityView();
    keyDown('5');
    EXPECT_FALSE(weapons->isAiming()) << "no fifth weapon";

    // Out of range: nothing fires, the charge stays.
    game::ShipPart* first = weapons->cells[0]->weapon;
    pointAt(hud_->toScreen(first->getWorldPosition() + Point(first->range + 2000.0f, 0.0f)));
    keyDown('1');
    ASSERT_TRUE(weapons->isAiming());
    keyDown('2');
    EXPECT_EQ(weapons->aimingCell, weapons->cells[0].get()) << "2 while 1 is held";
    keyUp('2');
    EXPECT_TRUE(weapons->isAiming()) << "releasing 2 does nothing";
    runTicks(*layer_, 1);
    EXPECT_TRUE(weapons->outOfRange);
    LogCapture log;
    keyUp('1');
    EXPECT_FALSE(weapons->isAiming());
    EXPECT_TRUE(first->commandReady) << "nothing commanded";
    EXPECT_EQ(first->charges, 1);
    EXPECT_EQ(hud_->notificationPanel->messageLabel->getLabelText(), "out of range");

    // Over a swarm ship within reach: its whole swarm is commanded.
    game::EnemyStrain* strain = nullptr;
    for (const auto& record : records) {
        for (const auto& child : record->childStrains) {
            if (strain == nullptr && child->enemyClass != static_cast<int32_t>(game::EnemyClass::Supply)) {
                strain = child.get();
            }
        }
    }
    ASSERT_NE(strain, nullptr);
    const Point near = first->getWorldPosition() + Point(first->range * 0.5f, 0.0f);
    game::AIObject* enemy = game::objectPool->acquireEnemyShip(strain, near);
    ASSERT_NE(enemy, nullptr);
    enemy->setPositionAndAngle(near, 0.0f);
    pointAt(hud_->toScreen(near));
    runTicks(*layer_, 2);
    ASSERT_EQ(game::hoveredObject, enemy);
    keyDown('1');
    runTicks(*layer_, 1);
    EXPECT_FALSE(weapons->outOfRange);
    EXPECT_FALSE(weapons->aimedSwarm.empty()) << "the swarm under the pointer";
    keyUp('1');
    EXPECT_FALSE(first->assignedTargets.empty() && first->commandReady) << "the command runs";
    EXPECT_EQ(weapons->lastHeavyWeaponFireTime, game::battleClock);

    // A half charge and a damaged weapon.
    game::ShipPart* second = weapons->cells[1]->weapon;
    second->charges = 0;
    second->chargeRegenSince = game::battleClock;
    second->chargeRegenProgress = 0.5 * static_cast<double>(second->chargeRegenDuration) + 0.0001;
    second->chargeRegenProgress -= 1.0 / 120.0;
    runTicks(*layer_, 1);
    EXPECT_EQ(weapons->cells[1]->chargeLabel->getLabelText(), "50%");
    keyDown('2');
    EXPECT_FALSE(weapons->isAiming()) << "not charged";
    game::ShipPart* third = weapons->cells[2]->weapon;
    third->disabled = true;
    runTicks(*layer_, 1);
    EXPECT_EQ(weapons->cells[2]->chargeLabel->getLabelText(), "-");
    EXPECT_TRUE(sameColour(weapons->cells[2]->chargeLabel->getColor(), engine::RgbColor{255, 0, 0}));

    // The sectors switch toggles the firing sectors.
    const bool sectors = game::showFiringSectors;
    hud_->deferredWidgetEvent(hud_->shipStatePanel->sectorsSwitch, game::ShipStatePanel::sectorsTag,
                              game::GuiEventPressed);
    EXPECT_NE(game::showFiringSectors, sectors);
    game::showFiringSectors = false;
}

TEST_F(FlagshipPanelsGlTest, MissionPanelSizeAndClock) {
    ASSERT_NE(startHudBattle(), nullptr);
    pressEnter();
    runTicks(*layer_, 2);
    std::vector<game::BattlePlanet*> bodies;
    for (game::GameObject* object : layer_->objects) {
        game::BattlePlanet* body = object->asBattlePlanet();
        if (body != nullptr && !body->flaggedBody) {
            body->defended = false;
            body->defendedMaxHealth = 100.0f;
            body->defendedHealth = 50.0f;
            bodies.push_back(body);
        }
    }
    ASSERT_GE(bodies.size(), 2u);
    layer_->battleTime = 20.0f;
    runTicks(*layer_, 1);
    struct Case {
        std::size_t defended;
        float height;
    };
    for (const Case& c : {Case{0, 190.0f}, Case{1, 210.0f}, Case{2, 230.0f}}) {
        SCOPED_TRACE(c.defended);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->defended = i < c.defended;
        }
        game::MissionInfoNode* mission = game::MissionInfoNode::create(hud_);
        ASSERT_NE(mission, nullptr);
        hud_->addChild(mission);
        mission->update(0.0f);
        ASSERT_TRUE(mission->built);
        EXPECT_EQ(mission->height, c.height);
        EXPECT_EQ(mission->targetLabels.size(), c.defended);
        const float captionTop = mission->timeCaption->getPosition().y;
        EXPECT_EQ(captionTop, 75.0f);
        if (c.defended > 0) {
            EXPECT_EQ(mission->targetLabels.back()->getPosition().y - captionTop, 30.0f);
            EXPECT_EQ(mission->targetLabels[0]->getLabelText(), "50%");
            EXPECT_TRUE(sameColour(mission->targetLabels[0]->getColor(), game::colorFromHsl(60, 100, 50)));
        }
        hud_->removeChildNode(mission, true);
    }

    // One minute of ten left.
    layer_->system.planetProtectionMinutes = 10.0f;
    layer_->heldSeconds = 60.0f - 600.0f + game::battleClock;
    hud_->missionPanel->update(0.0f);
    EXPECT_EQ(hud_->missionPanel->timeLabel->getLabelText(), "01:00:00");
    EXPECT_TRUE(sameColour(hud_->missionPanel->timeLabel->getColor(), game::colorFromHsl(12, 100, 50)));

    // The clock reads 0 at the tick the time-out defeat is declared.
    layer_->heldSeconds = 0.2f - 600.0f + game::battleClock;
    for (int i = 0; i < 240 && layer_->defeatTime <= 0.0f; ++i) {
        runTicks(*layer_, 1);
    }
    ASSERT_GT(layer_->defeatTime, 0.0f);
    EXPECT_EQ(hud_->missionPanel->timeLabel->getLabelText(), "00:00:00");
}

// The panels over the real battle at 1920 x 1080, kept in the build folder
// to look at: every panel with both reminders, then a heavy weapon aimed at
// a swarm.
class FlagshipPanelsScreensGlTest : public FlagshipPanelsGlTest {
protected:
    FlagshipPanelsScreensGlTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
};

bool lit(const gui_test::Rgba8& p) {
    return p.r + p.g + p.b > 120;
}

int litPixelsIn(const std::vector<gui_test::Rgba8>& pixels, int width, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += lit(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)])
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST_F(FlagshipPanelsScreensGlTest, EveryPanelAndAWeaponAimedAtASwarm) {
    startRunning();
    game::EnemyStrain* strain = nullptr;
    for (const auto& record : records) {
        for (const auto& child : record->childStrains) {
            if (strain == nullptr && child->enemyClass != static_cast<int32_t>(game::EnemyClass::Supply)) {
                strain = child.get();
            }
        }
    }
    ASSERT_NE(strain, nullptr);
    game::MotherShip* mother = flagship();
    const Point swarmAt = mother->getPosition() + Point(1800.0f, 600.0f);
    engine::RandomGenerator random(5u);
    std::vector<game::AIObject*> swarm;
    for (int i = 0; i < 12; ++i) {
        const Point at = swarmAt + Point(random.nextFraction() * 500.0f, random.nextFraction() * 500.0f);
        game::AIObject* enemy = game::objectPool->acquireEnemyShip(strain, at);
        ASSERT_NE(enemy, nullptr);
        enemy->setPositionAndAngle(at, 270.0f);
        enemy->aliveTime = 1.5f;
        swarm.push_back(enemy);
    }
    layer_->setScale(0.2f);
    layer_->centerViewOn(mother->getPosition() + Point(900.0f, 300.0f));
    runTicks(*layer_, 130);
    layer_->system.planetProtectionMinutes = 15.0f;
    setGroupHealth(*mother, {70.0f, 35.0f});
    hud_->powerPanel->showCoreChargeReminder();
    hud_->weaponPanel->showHint();
    runTicks(*layer_, 150);
    pollButtons(*hud_->fleetPanel);
    panelsShown();
    std::vector<gui_test::Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_panels.png");
    EXPECT_GT(litPixelsIn(pixels, width, 10, 10, 250, 380), 2000) << "the ship state panel";
    EXPECT_GT(litPixelsIn(pixels, width, width - 180, 10, width - 10, 310), 2000) << "the power panel";
    EXPECT_GT(litPixelsIn(pixels, width, width / 2 - 200, height - 90, width / 2 + 200, height - 10), 2000)
        << "the heavy weapons";
    // The widest charge, "100%", reads inside its ring: its box keeps 3 px
    // from the ring's inner edge (the arc is 3 wide with a soft pixel inside)
    // at a size whose digits stay readable, drawn at the font's own size
    // (glyph pages are read nearest: scaled down, whole rows of a glyph fall
    // between the pixels).
    for (const auto& cell : hud_->weaponPanel->cells) {
        cell->showCharge(1.0f, "100%");
        ASSERT_NE(cell->ring, nullptr);
        const engine::LabelBMFont* label = cell->chargeLabel;
        EXPECT_LT(label->getPosition().distanceTo(cell->ring->getPosition()), 0.5f) << "centred in the ring";
        const float halfWidth = label->getContentSize().width * label->getScale() / 2.0f;
        const float halfHeight = label->getContentSize().height * label->getScale() / 2.0f;
        const float innerEdge = cell->ring->getContentSize().width / 2.0f - 1.5f - 1.0f;
        EXPECT_LE(std::hypot(halfWidth, halfHeight) + 3.0f, innerEdge)
            << halfWidth << " x " << halfHeight << " in a ring of inner radius " << innerEdge;
        EXPECT_EQ(label->getScale(), 1.0f) << "the font's own size";
        EXPECT_GE(label->getContentSize().height * label->getScale(), 14.0f) << "readable digits";
    }
    pixels = draw(scene_);
    savePng(pixels, "battle_panels_full_charge.png");
    // Each zero of "100%" shows whole: it lights as many rows as its glyph
    // has (none falls between the pixels), and its top and bottom rows hold
    // its closed strokes, not the two ends of a "U".
    for (const auto& cell : hud_->weaponPanel->cells) {
        for (int index : {1, 2}) {
            engine::Sprite* zero = cell->chargeLabel->glyphAt(index);
            ASSERT_NE(zero, nullptr);
            const Point corner = zero->toWorldSpace(Point(0.0f, 0.0f));
            const Point far = zero->toWorldSpace(Point(zero->getContentSize().width, zero->getContentSize().height));
            const int x0 = static_cast<int>(std::floor(corner.x)) - 1;
            const int x1 = static_cast<int>(std::ceil(far.x)) + 1;
            std::vector<int> litInRow;
            for (int y = static_cast<int>(std::floor(corner.y)) - 1; y <= static_cast<int>(std::ceil(far.y)); ++y) {
                const int lit = litPixelsIn(pixels, width, x0, y, x1, y + 1);
                if (lit > 0 || !litInRow.empty()) {
                    litInRow.push_back(lit);
                }
            }
            while (!litInRow.empty() && litInRow.back() == 0) {
                litInRow.pop_back();
            }
            const auto glyphRows = static_cast<std::size_t>(zero->getContentSize().height);
            ASSERT_EQ(litInRow.size(), glyphRows) << "zero " << index << ": its rows";
            EXPECT_GE(litInRow.front(), 4) << "zero " << index << ": its bottom stroke";
            EXPECT_GE(litInRow.back(), 4) << "zero " << index << ": its top stroke";
        }
    }

    game::AIObject* target = swarm.front();
    pointAt(hud_->toScreen(target->getPosition()));
    runTicks(*layer_, 2);
    keyDown('1');
    runTicks(*layer_, 3);
    panelsShown();
    ASSERT_TRUE(hud_->weaponPanel->isAiming());
    EXPECT_GT(hud_->weaponPanel->aimedSwarm.size(), 1u) << "the swarm under the pointer";
    pixels = draw(scene_);
    savePng(pixels, "battle_panels_aiming.png");
    keyUp('1');
}

}  // namespace
