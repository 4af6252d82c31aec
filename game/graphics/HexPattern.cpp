/*
 * Turns a cell plan into sprites, one batch per picture, and draws each batch at once with
 * visit(). The filled batch goes first, so outlines lie on top where the two overlap. The batches
 * are not added to a scene; what they draw lands in the capture that the caller has open.
 */
#include "game/graphics/HexPattern.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "game/graphics/HexCellPlan.h"

namespace game {

namespace {

// One cell sprite of the batch at the position.
void addCell(engine::SpriteBatchNode* batch, engine::Point position, engine::RgbColor color, float scale) {
    // The sprite takes the batch's own texture, since a batch draws its children with one texture.
    engine::Sprite* cell = engine::Sprite::createFromTexture(batch->getTexture());
    if (cell == nullptr) {
        return;
    }
    cell->setPosition(position);
    cell->setColor(color);
    cell->setScale(scale);
    cell->setRotation(90.0f);
    batch->addChild(cell);
}

engine::SpriteBatchNode* cellBatch(const char* file) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createFromFile(file);
    if (batch == nullptr) {
        engine::logMessage("HEX CELL PICTURE MISSING: %s", file);
    }
    return batch;
}

}  // namespace

int renderHexPattern(const HexPatternSpec& spec) {
    const HexCellPlan plan = planHexCells(spec);
    // An empty list skips the batch, so its picture is neither loaded nor reported missing.
    if (engine::SpriteBatchNode* filled = plan.filled.empty() ? nullptr : cellBatch("hex_128.png")) {
        for (const HexCell& cell : plan.filled) {
            addCell(filled, engine::Point(static_cast<float>(cell.x), static_cast<float>(cell.y)), cell.color,
                    plan.scale);
        }
        filled->visit();
    }
    if (engine::SpriteBatchNode* outlined = plan.deferred.empty() ? nullptr : cellBatch("hex_outlined_128.png")) {
        for (const HexCell& cell : plan.deferred) {
            const auto x = static_cast<float>(cell.x);
            const auto y = static_cast<float>(cell.y);
            addCell(outlined, engine::Point(x, y), cell.color, plan.scale);
            // With the centre at x = 300, a cell at 250 is repeated at 350. A cell on the centre
            // line is drawn twice in the same place.
            addCell(outlined, engine::Point(2.0f * spec.centre.x - x, y), cell.color, plan.scale);
        }
        outlined->visit();
    }
    engine::logMessage("HEX NODES DRAWN COUNT: %d", plan.cellCount);
    // Counts planned cells, so the number is the same when a picture failed to load.
    return plan.cellCount;
}

}  // namespace game
