#pragma once
// One-call creation of the labels and sprites every panel places (anchor,
// position, scale and parent in one go), the point-in-node test of the panels'
// input code, and the full-screen loading node shown while a scene is built.
// Main thread only.
//
// A font or image that cannot be loaded never yields null here: callers place
// the result without a test, so they get an empty stand-in (a label without a
// font, an untextured sprite of size 0) and the failure is logged.

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class LabelBMFont;
class Node;
class Sprite;
}  // namespace engine

namespace game {

// The node tag of the loading node; the battle finds and fades it by it.
inline constexpr int LoadingScreenTag = 82884;

// Passed as z: add to the parent without a z order (the node keeps its own).
inline constexpr int noZOrder = -100;

// A label of `text` in `fontFile` with the anchor, position and uniform scale,
// added to `parent` when one is given (with z unless it is noZOrder).
// Autoreleased; retained by the parent when there is one.
engine::LabelBMFont* createLabel(const std::string& fontFile, const std::string& text, const engine::Point& anchor,
                                 const engine::Point& position, engine::Node* parent, int z, float scale);

// The same for a sprite of an image file; the scale is set first.
engine::Sprite* createSprite(const std::string& imageFile, const engine::Point& anchor,
                             const engine::Point& position, engine::Node* parent, int z, float scale);

// Moves the node the least that puts it on whole screen pixels, keeping its
// anchor. Bitmap-font text sampled with nearest filtering must sit on whole
// pixels: half a pixel off it loses or doubles rows and columns of its glyphs
// ("to" reads "tu"). A bitmap label rounds its glyphs from its anchor point,
// so for a label that point is snapped (its corner is half a pixel off when
// a middle anchor meets an odd size); for any other node the bottom-left
// corner of its content. Call it after each placement or text change.
void alignToPixels(engine::Node* node);

// Whether a world point lies inside the node's content rectangle, the width
// and height truncated to whole numbers: left and bottom edges are outside,
// right and top edges inside.
bool isPointInsideNode(engine::Node* node, float worldX, float worldY);

// The loading node: "empty_space_sprite.png" scaled to the design width and
// centred, tagged LoadingScreenTag and drawn after the post-process pass, with
// the caption "loading" (the text's own characters are not shown), a hidden
// note and two decor stripes as children in that order. An empty text leaves
// only the background. Autoreleased, not yet added anywhere.
engine::Sprite* createLoadingScreen(const std::string& text);

// Scales a label down (never up) so that its text is at most `width` wide at
// the given full scale; a text that fits keeps that scale. For texts that
// change inside a fixed frame (counts, times, button captions).
void fitLabelToWidth(engine::LabelBMFont* label, float width, float fullScale = 1.0f);

// Lets go of every cached picture: the sprite-frame cache is made anew and
// every texture leaves the texture cache (those still shown live on with
// their sprites). Scenes call it between the battle and the menus.
void clearImageCaches();

}  // namespace game
