/*
 * Supplies shared frame and button pieces for the map's panels, built on the general panel and
 * sprite helpers. The frame's outline and its strokes come from the same width, height and corner,
 * so the two stay matched when a panel's size changes.
 */
#include "game/galaxy_panels/PanelDecor.h"

#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"

namespace game {

using engine::Point;

std::vector<WindowDecorLine> cutCornerDecor(float width, float height, float corner) {
    // For 150 x 280 with corner 28 the strokes run from (0, 224) to (56, 280) and from (150, 56)
    // to (94, 0), parallel to the cuts.
    return {{Point(0.0f, height - corner * 2.0f), Point(corner * 2.0f, height), 0},
            {Point(width, corner * 2.0f), Point(width - corner * 2.0f, 0.0f), 0}};
}

GuiWindow* createCutCornerFrame(float width, float height, float corner) {
    const float w = width;
    const float h = height;
    const float c = corner;
    return createPanelFrame({{0.0f, 0.0f}, {0.0f, h - c}, {c, h}, {w, h}, {w, c}, {w - c, 0.0f}},
                            cutCornerDecor(w, h, c), c);
}

engine::Sprite* addWarpFrame(engine::Node* parent, Point at) {
    engine::Sprite* frame = createSprite("warp_button_frame.png", Point(0.5f, 0.5f), at, parent, 1, 0.8f);
    // Without the program the sprite keeps its ordinary drawing.
    if (engine::GLProgram* program = buildEffectProgram("warp_symbo_shader.fsh"); program != nullptr) {
        frame->setShaderProgram(program);
        // Gives up the reference held here, so it must follow setShaderProgram.
        program->release();
    }
    return frame;
}

GuiButton* addDeployButton(GuiMenu* menu, engine::Node* parent, int tag, Point at) {
    GuiButton* button = createIconButton(tag, 50, 50, "attacksymbol.png");
    if (button == nullptr || menu == nullptr) {
        return nullptr;
    }
    button->setAnchorPoint(Point(0.5f, 0.5f));
    // The same point is used in the menu and, for the warp frame, in `parent`, so the two line up
    // only if both share an origin.
    button->setPosition(at);
    button->tooltip = "deploy fleet to star system";
    if (engine::Node* image = button->getImage(); image != nullptr) {
        // The symbol at 0.7 of the side instead of 0.8.
        image->setScale(image->getScale() * 0.875f);
    }
    menu->addWidget(button);
    addWarpFrame(parent, at);
    return button;
}

}  // namespace game
