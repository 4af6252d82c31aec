/*
 * Runs the registration functions of the game's parts in one fixed list. AppDelegate calls it at
 * start-up, after the unit-type names and balance tables are filled and before the first scene is
 * shown, so screens find their services in place. A new part with a registration function of its
 * own has to be added here.
 */
#include "game/app/GameServices.h"

#include "game/app/TestBattle.h"
#include "game/app/TutorialServices.h"
#include "game/battle/ShipDesignServices.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/ShipBuilder.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/galaxy/QueenIcon.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_panels/GalaxyPanelServices.h"
#include "game/graphics/PartGraphicsServices.h"
#include "game/graphics/PerlinBattleNoise.h"
#include "game/graphics/TextureBankBattle.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/ScoreScene.h"
#include "game/screens/GameDemoScene.h"
#include "game/screens/MenuServices.h"
#include "game/screens/WavesFleetAndBattleView.h"
#include "game/shell/FleetMarker.h"
#include "game/units/BattleUnitServices.h"
#include "game/units/EnemyQueen.h"
#include "game/units/QueenFactories.h"
#include "game/units/ShipModules.h"
#include "game/units/SystemBattle.h"
#include "game/units/WorldObjectServices.h"

namespace game {

void registerGameServices() {
    registerTechTreeServices();
    registerTextureBankBattleServices();
    registerShipDesignServices();
    registerBattleNoise();
    registerShipModules();
    registerBattleQueens();
    registerBattleUnits();
    registerWorldObjectServices();
    registerBattleEffects();
    registerPartGraphics();
    registerGalaxyQueenServices();
    registerGalaxyModelServices();
    registerGalaxyBattleServices();
    registerQueenIconGraphics();
    registerFleetMarker();
    registerMenuServices();
    registerDesignerWindow();
    registerGalaxyWindows();
    registerWavesWindow();
    registerGalaxyPanelServices();
    registerBattleHud();
    registerScoreScene();
    registerBattleTutorialPanels();
    // The lambda drops the bool that startTestBattle returns, so whoever starts a battle through
    // this hook is not told when it fails. Holding the hook also spares that code from including
    // TestBattle.h.
    setTestBattleStarter([] { startTestBattle(); });
}

}  // namespace game
