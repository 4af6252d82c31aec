/*
 * Connects the battle and the texture bank by filling their two service tables with functions. The
 * layer's step and the ahead step advance the same batchBuildStep, so work done ahead is not
 * repeated once the layer takes over. Only the layer's step collects the finished batch nodes.
 */
#include "game/graphics/TextureBankBattle.h"

#include "engine/render/SpriteBatchNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesign.h"
#include "game/graphics/BattleUnitSprites.h"
#include "game/graphics/TextureBank.h"
#include "game/graphics/TextureBankServices.h"
#include "game/graphics/UnitData.h"
#include "game/shell/GameState.h"

namespace game {

namespace {

// The layer takes the batch node as a child (it keeps it from then on).
engine::SpriteBatchNode* attach(GameLayer& layer, engine::SpriteBatchNode* batch) {
    // Null, as for a sheet the build gave up, passes through; a node that already has a parent is
    // not added a second time.
    if (batch != nullptr && batch->getParent() == nullptr) {
        layer.addChild(batch);
    }
    return batch;
}

}  // namespace

void registerTextureBankBattleServices() {
    BattleServices& services = battleServices();
    services.ensureTextureBank = [] { TextureBank::instance(); };
    services.buildBatchSheetsStep = [](GameLayer& layer) {
        TextureBank& bank = TextureBank::instance();
        bank.buildBatchSheets(batchBuildStep);
        // The order matters here: the layer must hold the nodes as children before the bank drops
        // its references.
        if (batchBuildStep >= batchBuildDone) {
            layer.playerSheetBatch = attach(layer, bank.playerSheetBatch());
            layer.enemySheetBatch = attach(layer, bank.enemySheetBatch());
            // The sheets live as long as the layer from now on.
            bank.releaseSheetBatches();
        }
    };
    services.buildBatchSheetsAhead = [] {
        // Stops short of the load, which is left to the layer's step; false tells the caller that
        // no step was run.
        if (!GameState::instance().createBatchSprites || batchBuildStep >= BatchBuildLoad) {
            return false;
        }
        TextureBank::instance().buildBatchSheets(batchBuildStep);
        return true;
    };
    services.createFrameSprite = createBattleFrameSprite;
    services.createOutlineSprite = createBattleOutlineSprite;
    services.findUnitLook = findBankUnitLook;
    TextureBankServices& bankServices = textureBankServices();
    bankServices.describeDesign = describeShipDesign;
    bankServices.setDesignUnitData = [](ShipDesign& design, UnitData* record) { design.unitData = record; };
}

}  // namespace game
