#pragma once
// What the battle asks of its HUD. The battle scene makes the HUD through
// battleServices().createHud; without one (headless battles) the scene uses
// PlainBattleHud, a bare layer that only follows the mouse, so the camera has
// a pointer to read. Every operation has an empty default; a HUD overrides
// what it provides.
//
// The pointer: hudLayer() is a mouse layer at the window's origin with scale
// 1, so its stored mouse position is the pointer in window coordinates; the
// camera reads it for edge scrolling, drags and zooming.
//
// Input: the battle replays recorded buttons and keys into the handle...
// operations once per tick (BattleInputQueue); the HUD's own widget events go
// through the queue's deferred list and come back through the listener's
// Node::deferredWidgetEvent. Main thread only.

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Node;
class RenderTexture;
}

namespace game {

class GameLayer;
class GameObject;

class BattleHud {
public:
    virtual ~BattleHud() = default;

    virtual engine::Layer* hudLayer() = 0;

    // Content build: the battle layer it serves, its tactical-overlay draw
    // nodes, and the full-window canvas the scene made for that overlay.
    virtual void setBattleLayer(GameLayer* layer);
    virtual void createOverlayDrawNodes();
    virtual void setOverlayCanvas(engine::RenderTexture* canvas);
    // After the fleet set-up: the panels; hideHud slides them away.
    virtual void createPanels();
    virtual void hideHud();
    // Every tick.
    virtual void updateHud(float dt);
    virtual bool isMouseOverPanel() const;
    // The notification panel shows the text for that many seconds.
    virtual void showBattleMessage(const std::string& text, float seconds);
    // The retreat panel's countdown is running (armour takes no damage).
    virtual bool isRetreatCountdownRunning() const;
    // The mean position of the selected ships; false when none is selected.
    virtual bool selectedShipsCentre(engine::Point& centre) const;

    // What the player's ships read of the HUD and tell it: the held keys
    // (GameKeyCode, Ctrl 1005), the facing direction of the last right-button
    // drag (a unit vector, (0, 0) for none), the commands panel's repair and
    // attack switches, the power panel (the core is full; a core command of
    // kind 0 engines, 1 shield, 2 weapons was spent: active command, command
    // time, reminder off, engine indicators for kind 0; the charge reminder
    // fades), the ship state panel, the hovered module with its highlight
    // value (0..1) and the colour of guard lines.
    virtual bool isKeyHeld(int gameKeyCode) const;
    virtual engine::Point facingDragDirection() const;
    virtual void setRepairSwitch(bool on);
    virtual void setAttackSwitch(bool on);
    virtual void announceCoreReady();
    virtual void coreCommandSpent(int kind);
    virtual void hideCoreChargeReminder();
    virtual void createShipStatePanel();
    virtual GameObject* hoveredPart(float& highlight) const;
    virtual engine::RgbaColorF guardColor() const;

    // The HUD's nodes the battle shows, hides and blinks: the "paused" and
    // "press enter" labels, the start prompt and the three fleet-positioning
    // nodes (index 0 to 2). Null where the HUD has none.
    virtual engine::Node* pausedLabel() const;
    virtual engine::Node* pressEnterLabel() const;
    virtual engine::Node* startPrompt() const;
    virtual engine::Node* fleetPositioningNode(int index) const;

    // The replay of the battle input queue.
    virtual void handleKeyPressed(int key);
    virtual void handleKeyReleased(int key);
    virtual void handleLeftMousePressed();
    virtual void handleLeftMouseReleased();
    virtual void handleRightMousePressed();
    virtual void handleRightMouseReleased();

protected:
    BattleHud() = default;
    BattleHud(const BattleHud&) = default;
    BattleHud& operator=(const BattleHud&) = default;
};

// The running battle's HUD shows the text in its notification line for that
// many seconds; nothing without a battle or a HUD.
void showBattleMessage(const std::string& text, float seconds);

// The bare layer of battles without the battle HUD (headless battles): a
// registered mouse layer that draws nothing and acts on no input.
class PlainBattleHud : public engine::Layer, public BattleHud {
public:
    static PlainBattleHud* create();
    bool init() override;
    engine::Layer* hudLayer() override { return this; }
};

}  // namespace game
