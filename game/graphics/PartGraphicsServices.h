#pragma once
// Hands the part catalogue the drawing it cannot do itself: the layer
// pictures of new parts (setPartSpritePainter), their icons
// (setPartIconRenderer) and the loading of the two hexagon decor marks
// (setPartDecorSpriteLoader). Called once at start-up, when the GL context
// exists; tests of the pictures call it too.

namespace game {

void registerPartGraphics();

}  // namespace game
