#pragma once
// The colour and opacity cascade shared by every coloured node class
// (NodeRGBA, LayerRGBA, LabelBMFont): a node's displayed colour is its own colour times its
// parent's displayed colour / 255, and a node that cascades hands its
// displayed values on to its coloured children.

#include <cstdint>

#include "engine/base/Types.h"

namespace engine {

class Node;

// value * parent / 255 in double precision, truncated toward zero.
uint8_t scaleColorChannel(uint8_t value, uint8_t parent);
RgbColor scaleColor(const RgbColor& color, const RgbColor& parent);
// What a node inherits: its parent's displayed colour / opacity when the
// parent is coloured and cascades, else white / 255.
RgbColor inheritedColor(const Node* node);
uint8_t inheritedOpacity(const Node* node);
// Hands the node's displayed colour / opacity to its coloured children.
void cascadeColorToChildren(const Node* node, const RgbColor& color);
void cascadeOpacityToChildren(const Node* node, uint8_t opacity);
// Sets the opacity-modifies-colour flag of the node's coloured children.
void cascadeOpacityModifiesColorToChildren(const Node* node, bool modifies);

}  // namespace engine
