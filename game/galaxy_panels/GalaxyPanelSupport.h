#pragma once
// What the galaxy map's panels share: the map's message line (through
// ProfileServices::galaxyViewMessage, silent without a map), the interface
// sounds of the hud channel, the panels' eased slide, and the smooth pulse
// curve the panels' growing numbers follow. Main thread only.

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace game {

struct PanelAction;

// The default sound choice of the map's message line.
void showMapMessage(const std::string& text, float seconds);
// An action's message, when it has one.
void showActionMessage(const PanelAction& action);
void playHudSound(int soundId);
// Cancels the node's moves and slides it to `target` over 0.5 s.
void slidePanel(engine::Node* node, engine::Point target);
// 6t^5 - 15t^4 + 10t^3 of t clamped to 0..1.
float smootherStep(float t);

}  // namespace game
