/*
 * Shows a row of size markers and maps a mouse release to the nearest one, of which only the first
 * can be selected. A release on another marker asks the owning window to show a message and
 * changes nothing else. An accepted release moves the indicator back to the first marker and
 * writes the choice to the shared GameState.
 */
#include "game/screens/GalaxySizeSelector.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameState.h"

namespace game {

using engine::logMessage;
using engine::Point;

int GalaxySizeSelector::radiusOfSize(int index) {
    switch (index) {
        case 1:
            return 20000;
        case 2:
            return 25000;
        // Index 0 and any index without a case of its own share the smallest radius.
        default:
            return 15000;
    }
}

GalaxySizeSelector* GalaxySizeSelector::create(MainMenuWindow* owner) {
    auto* selector = new GalaxySizeSelector();
    // The owner is kept as a plain pointer and may be null; the click handler then skips the
    // message.
    selector->owner = owner;
    if (!selector->init()) {
        selector->release();
        return nullptr;
    }
    return engine::autoreleased(selector);
}

bool GalaxySizeSelector::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setContentSize(engine::Size(frameWidth, frameHeight));
    for (int i = 0; i < sizeCount; ++i) {
        // The scale grows by 0.285 a step: 0.33, 0.615, then 0.9 at index 2, which equals the
        // indicator's scale.
        const float scale = 0.33f + static_cast<float>(i) * 0.5f * 0.57f;
        markers[static_cast<std::size_t>(i)] =
            createSprite("part_size_indicator_large.png", Point(0.5f, 0.5f),
                         Point(static_cast<float>(i + 1) * frameWidth / 4.0f, frameHeight / 2.0f), this, 1, scale);
        // Markers after the first are dimmed, matching the click handler, which refuses every
        // index but 0.
        if (i > 0 && markers[static_cast<std::size_t>(i)] != nullptr) {
            markers[static_cast<std::size_t>(i)]->setOpacity(150);
        }
    }
    indicator = createSprite("galaxy_size_selection_indicator.png", Point(0.5f, 0.5f),
                             Point(frameWidth / 4.0f, frameHeight / 2.0f), this, 2, 0.9f);
    // Only the local selection is set here; GameState is written when a click is accepted.
    selected = 0;
    registerMouseLayer();
    return true;
}

int GalaxySizeSelector::markerNearest(Point local) const {
    int best = 0;
    float bestDistance = 0.0f;
    for (int i = 0; i < sizeCount; ++i) {
        // Repeats the placement formula from init instead of asking the sprites, so it also works
        // where a marker is null. A change to the layout has to be made in both places. On a tie
        // the lower index wins.
        const Point at(static_cast<float>(i + 1) * frameWidth / 4.0f, frameHeight / 2.0f);
        const float distance = std::hypot(local.x - at.x, local.y - at.y);
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void GalaxySizeSelector::onLeftMouseUp() {
    if (disabled || !isVisible()) {
        return;
    }
    // The frame's bounds and the marker places are in this layer's own coordinates, so the mouse
    // position is converted before either is used.
    const Point local = toNodeSpace(getMousePosition());
    if (local.x < 0.0f || local.x > frameWidth || local.y < 0.0f || local.y > frameHeight) {
        return;
    }
    const int index = markerNearest(local);
    if (index != 0) {
        if (owner != nullptr) {
            owner->showInfoMessage("galaxy size is locked!", lockedMessageSeconds, MainMenuWindow::infoSoundAutomatic);
        }
        return;
    }
    selected = 0;
    if (indicator != nullptr) {
        // Stops an unfinished move before starting the next, so that two actions never pull at the
        // indicator together.
        indicator->cancelActions();
        indicator->startAction(MoveToNonLinear::create(0.5f, Point(frameWidth / 4.0f, frameHeight / 2.0f)));
    }
    logMessage("PLAYER SELECTED GALAXY SIZE: %d", index);
    GameState::instance().selectedGalaxySize = index;
}

}  // namespace game
