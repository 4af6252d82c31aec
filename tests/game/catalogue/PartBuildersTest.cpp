// The part builders by kind, the layer keys and the help texts, headless:
// without a sprite painter the parts get their outlines and keys but no
// pictures.

#include <gtest/gtest.h>
#include <json/value.h>

#include <cmath>
#include <string>
#include <vector>

#include "CatalogueGenerationSupport.h"
#include "game/catalogue/PartBuilders.h"
#include "game/catalogue/PartGenerators.h"
#include "game/catalogue/PartHelpText.h"
#include "game/catalogue/PartLayerKeys.h"
#include "game/catalogue/PartSize.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using namespace game;

namespace {

// Runs the builders against a tech tree and a player profile from the base fixture, and reads back
// what they wrote. The tests call newTree() before building, then look a part up by the number its
// builder returned.
class PartBuildersTest : public catalogue_test::CatalogueProfileTest {
protected:
    // Returns the part's entry in the tree's JSON document, not the in-memory PartSpec, so the
    // checks see the keys as they are written. Part 5, for example, is tech_tree / SHIP_PART_5.
    const Json::Value& stored(int32_t number) {
        return tree->document()["tech_tree"]["SHIP_PART_" + std::to_string(number)];
    }
};

}  // namespace

// Builds one part of each kind, and two guns, into one tree, then compares the stored entries with
// a table for the shared keys and one by one for the keys that belong to a kind.
TEST_F(PartBuildersTest, EachKindWritesItsNameKeysFlagsAndPower) {
    TechTree& catalogue = newTree();
    GeneratedPart reactor = generateReactor(256, 0.0f);
    GeneratedPart armour = generateDamageAbsorber(128, 0.0f);
    GeneratedPart shield = generateShieldGenerator(128, 0.0f);
    GeneratedPart engine = generateEngine(192, 0.0f);
    GeneratedPart ciws = generateArtilleryTurret(64, 0.0f);
    GeneratedPart gun = generateArtilleryTurret(128, 0.0f);
    GeneratedPart missile = generateMissileTurret(384, 0.0f);
    GeneratedPart laser = generateLaserTurret(384, 0.0f);
    // A gun without barrels gets one; the rate of 12 a minute is 5 s a shot.
    gun.barrelCount = 0;
    gun.fireRate = 12.0f;
    laser.barrelCount = 0;

    const int32_t reactorNumber = buildReactorPart(reactor, true, PartUnlocked, catalogue, *profile);
    const int32_t armourNumber = buildArmorPart(armour, false, PartLocked, catalogue, *profile);
    // The shield builder takes no flag for the mother ship; its row in the table still expects
    // for_mother to be true.
    const int32_t shieldNumber = buildShieldPart(shield, PartUnlocked, catalogue, *profile);
    const int32_t engineNumber = buildEnginePart(engine, false, PartUnlocked, catalogue, *profile);
    const int32_t ciwsNumber =
        buildArtilleryPart(ciws, false, false, PartUnlocked, {255, 255, 255}, catalogue, *profile, 3000.0f);
    const int32_t gunNumber =
        buildArtilleryPart(gun, true, true, PartUnlocked, {10, 20, 30}, catalogue, *profile, 4000.0f);
    const int32_t missileNumber = buildMissilePart(missile, true, true, PartUnlocked, catalogue, *profile);
    const int32_t laserNumber = buildLaserPart(laser, false, false, PartUnlocked, {255, 50, 255}, catalogue, *profile);
    // A new tree numbers its parts from 0 in the order they are built, so reordering the calls
    // above changes these numbers.
    EXPECT_EQ((std::vector<int32_t>{reactorNumber, armourNumber, shieldNumber, engineNumber, ciwsNumber, gunNumber,
                                    missileNumber, laserNumber}),
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));

    // What each stored entry must hold for the keys all kinds share. unlockState is the stored
    // number: 0 for a part built as PartUnlocked, 1 for the armour built as PartLocked.
    struct Expected {
        int32_t number;
        int32_t unitType;
        const char* name;
        const char* description;
        bool forMother;
        bool playerControlled;
        int32_t unlockState;
    };
    // Both guns go through buildArtilleryPart, yet the one of size 64 is named CIWS TURRET and the
    // one of size 128 ARTILLERY TURRET.
    const Expected table[] = {
        {reactorNumber, UNIT_SHIP_PART_REACTOR, "NUCLEAR REACTOR", "Produces power for the ship", true, false, 0},
        {armourNumber, UNIT_SHIP_PART_DAMAGE_ABSORBER, "ARMOR", "Absorbes damage", false, false, 1},
        {shieldNumber, UNIT_SHIP_PART_SHIELD_GENERATOR, "SHIELD GENERATOR", "Generates shield around mothership",
         true, false, 0},
        {engineNumber, UNIT_SHIP_PART_ENGINE, "SHIP ENGINE", "-", false, false, 0},
        {ciwsNumber, UNIT_SHIP_PART_TURRET_BASIC, "CIWS TURRET", "shoots projectiles against targets", false, false, 0},
        {gunNumber, UNIT_SHIP_PART_TURRET_BASIC, "ARTILLERY TURRET", "shoots projectiles against targets", true, true,
         0},
        {missileNumber, UNIT_SHIP_PART_TURRET_MISSILE, "MISSILE TURRET", "shoots missiles at enemy", true, true, 0},
        {laserNumber, UNIT_SHIP_PART_TURRET_LASER, "LASER TURRET", "shoots laser beam at the target", false, false, 0},
    };
    for (const Expected& e : table) {
        const Json::Value& part = stored(e.number);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(part["unit_type"].asInt(), e.unitType);
        EXPECT_EQ(part["part_name"].asString(), e.name);
        EXPECT_EQ(part["description"].asString(), e.description);
        EXPECT_EQ(part["for_mother"].asBool(), e.forMother);
        EXPECT_EQ(part["player_controlled"].asBool(), e.playerControlled);
        EXPECT_EQ(part["unlock_state"].asInt(), e.unlockState);
        // The outline, moved by the picture margin.
        ASSERT_TRUE(part["shape"].isArray());
        EXPECT_GE(part["shape"].size(), 6u);
        const PartSpec* record = catalogue.findPartSpec(e.number);
        // Stops the test here, as the lines below read through the pointer.
        ASSERT_NE(record, nullptr);
        // The outline is checked on the in-memory record: its smallest x and y must both be 25,
        // the margin, wherever the builder first drew it.
        const engine::Point low = polygonMinCorner(record->shape.data(), static_cast<int>(record->shape.size()));
        EXPECT_NEAR(low.x, 25.0f, 1e-3f);
        EXPECT_NEAR(low.y, 25.0f, 1e-3f);
    }

    // Power is stored without its fraction, so 120.7 would be written as 120. It goes to
    // power_production for a reactor and to power_draw for an engine, whose thrust keeps its
    // fraction.
    EXPECT_EQ(stored(reactorNumber)["power_production"].asFloat(), std::trunc(reactor.power));
    EXPECT_EQ(stored(reactorNumber)["power_draw"].asFloat(), 0.0f);
    EXPECT_EQ(stored(engineNumber)["power_draw"].asFloat(), std::trunc(engine.power));
    EXPECT_EQ(stored(engineNumber)["engine_thrust"].asFloat(), engine.thrust);
    EXPECT_EQ(stored(armourNumber)["absorber_strenght"].asFloat(), armour.absorberStrength);
    // The scale is fixed at 1 for a shield and at 1.1 for the CIWS gun checked further down; the
    // larger gun keeps the scale its generator gave it.
    EXPECT_EQ(stored(shieldNumber)["turret_scaled"].asFloat(), 1.0f);
    EXPECT_EQ(stored(shieldNumber)["shield_max_value"].asFloat(), shield.shieldStrength);
    EXPECT_EQ(stored(missileNumber)["fov"].asFloat(), 360.0f);
    // isMember is needed because reading an absent key gives null, which converts to 0 and would
    // look like a stored zero.
    EXPECT_FALSE(stored(missileNumber).isMember("projectile_speed"));
    EXPECT_EQ(stored(gunNumber)["fire_rate"].asDouble(), 5.0);
    EXPECT_EQ(stored(gunNumber)["barrel_count"].asInt(), 1);
    EXPECT_EQ(stored(gunNumber)["projectile_speed"].asFloat(), 4000.0f);
    // The three colour channels of this gun differ (10, 20, 30), so 20 also shows that green was
    // not mixed up with red or blue.
    EXPECT_EQ(stored(gunNumber)["projectile_color_g"].asInt(), 20);
    EXPECT_EQ(stored(gunNumber)["shot_interval"].asInt(), 1);
    EXPECT_EQ(stored(gunNumber)["turret_scaled"].asFloat(), gun.turretScale);
    EXPECT_EQ(stored(laserNumber)["barrel_count"].asInt(), 1);
    EXPECT_EQ(stored(laserNumber)["beam_duration"].asFloat(), laser.beamDuration);
    EXPECT_FALSE(stored(laserNumber).isMember("shot_interval"));
    EXPECT_EQ(stored(ciwsNumber)["turret_scaled"].asFloat(), 1.1f);
    // The barrel meets the turret inside the turret's picture.
    EXPECT_GT(stored(gunNumber)["barrel_attach_p_y"].asFloat(), 25.0f);
    // No pictures without a painter: the names keep their placeholders.
    EXPECT_EQ(stored(gunNumber)["part_sprite_0"].asString(), "-");
    EXPECT_EQ(stored(gunNumber)["part_sprite_3"].asString(), "");
}

// Gives every picture of a part a name of its own, so that a swapped or skipped layer shows up in
// the comparison. Only unitType changes between rows; layers a kind does not use must be empty
// strings.
TEST_F(PartBuildersTest, LayerKeysFollowTheOrderOfEachKind) {
    PartBlueprint part;
    part.baseSprite = "base";
    part.coreSprite = "outer";
    part.coreTopSprite = "inner";
    part.turretSprite = "turret";
    part.barrelSprite = "barrel";
    part.baseDecorSprite = "decor";
    part.gradientTopSprite = "top";
    part.size = 128.0f;
    const struct {
        int32_t unitType;
        PartLayerNames expected;
    } table[] = {
        {UNIT_SHIP_PART_REACTOR, {"base", "inner", "outer", "decor", "top"}},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, {"base", "decor", "", "", ""}},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, {"base", "turret", "decor", "top", ""}},
        {UNIT_SHIP_PART_ENGINE, {"base", "decor", "top", "", ""}},
        {UNIT_SHIP_PART_TURRET_BASIC, {"base", "turret", "barrel", "decor", "top"}},
        {UNIT_SHIP_PART_TURRET_MISSILE, {"base", "turret", "decor", "top", ""}},
        {UNIT_SHIP_PART_TURRET_LASER, {"base", "turret", "barrel", "decor", "top"}},
    };
    for (const auto& row : table) {
        part.unitType = row.unitType;
        EXPECT_EQ(partLayerKeys(part), row.expected) << row.unitType;
    }
    part.unitType = UNIT_SHIP_PART_DAMAGE_ABSORBER;
    part.size = 64.0f;
    // Small armour ignores its own decoration: the field still says "decor", but at size 64 the
    // fixed dot picture takes its place, while at 128 the row above expects "decor".
    EXPECT_EQ(partLayerKeys(part)[1], "damage_absorber_dot_small.png");
    EXPECT_EQ(reservedTurretLayers(200.0f)[0], "QUEEN_PARTS/QUEEN_TURRET_BASE.png");
    EXPECT_EQ(reservedTurretLayers(200.0f)[4], "QUEEN_PARTS/QUEEN_TURRET_TURRET_DECOR.png");
    EXPECT_EQ(reservedTurretLayers(128.0f)[2], "QUEEN_PARTS/heavy_enemy_turret_barrel.png");
}

// Parts built as PartReserved get ready-made picture names without any painter, chosen by size
// alone: 200 gives the queen's set and 128 the heavy enemy's. Nothing but the size is set on the
// two guns, so the names cannot come from the parts.
TEST_F(PartBuildersTest, ReservedGunsShowTheOpponentsPicturesByTheirSize) {
    TechTree& catalogue = newTree();
    GeneratedPart queenGun;
    queenGun.size = 200.0f;
    GeneratedPart heavyGun;
    heavyGun.size = 128.0f;
    const int32_t queen =
        buildArtilleryPart(queenGun, false, false, PartReserved, {255, 0, 255}, catalogue, *profile, 3000.0f);
    const int32_t heavy =
        buildArtilleryPart(heavyGun, false, false, PartReserved, {255, 0, 255}, catalogue, *profile, 3000.0f);
    // Compares all layers of both guns with reservedTurretLayers(), so this test checks that the
    // names reach the document; a few of the names themselves are pinned in the test above.
    for (int layer = 0; layer < partSpriteLayerCount; ++layer) {
        const std::string key = "part_sprite_" + std::to_string(layer);
        EXPECT_EQ(stored(queen)[key].asString(), reservedTurretLayers(200.0f)[static_cast<std::size_t>(layer)]);
        EXPECT_EQ(stored(heavy)[key].asString(), reservedTurretLayers(128.0f)[static_cast<std::size_t>(layer)]);
    }
    // Sizes without a name of their own are one square.
    EXPECT_EQ(stored(queen)["part_size"].asString(), "PART_SIZE_ONE_SQUARE");
}

TEST_F(PartBuildersTest, APartWhosePicturesCannotBeMadeIsRefusedAfterThreeTries) {
    TechTree& catalogue = newTree();
    int calls = 0;
    // This painter fails on every call and counts the tries. It also checks what a painter is
    // given: the player's name and an outline that is already filled in.
    setPartSpritePainter([&calls](PartBlueprint& part, const std::string& player, bool, engine::RandomGenerator&) {
        ++calls;
        EXPECT_EQ(player, "Ada");
        EXPECT_FALSE(part.shape.empty());
        return false;
    });
    GeneratedPart gun = generateArtilleryTurret(128, 0.0f);
    testing_support::LogCapture log;
    // Failure is -1 because 0 is a valid number, the one the first part of a tree gets.
    EXPECT_EQ(buildArtilleryPart(gun, false, false, PartUnlocked, {255, 255, 255}, catalogue, *profile, 4000.0f),
              -1);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(log.contains("NOT BUILT"));
    // A refused part must leave no trace: neither a record nor a used-up part id.
    EXPECT_TRUE(catalogue.parts().empty());
    EXPECT_EQ(catalogue.partIdCount(), 0);
    // The caller's part is left as it came.
    EXPECT_TRUE(gun.shape.empty());
    EXPECT_EQ(gun.baseSprite, "-");
}

// Each row gives the start of the text for a kind and size. Pairs without a text, such as a laser
// turret of one square or a radar, must give a lone dash.
TEST_F(PartBuildersTest, HelpTextsByKindAndSize) {
    PartSpec part;
    const struct {
        int32_t unitType;
        int32_t size;
        const char* start;
    } table[] = {
        {UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_ONE_SQUARE, "CLOSE-IN WEAPON SYSTEM\n\nAttacks all enemy units"},
        {UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_TWO_BY_TWO, "MEDIUM ARTILLERY TURRET\n\nAttacks all units"},
        {UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_SIX_BY_SIX, "LARGE ARTILLERY TURRET\n\nPlayer controlled."},
        {UNIT_SHIP_PART_TURRET_LASER, PART_SIZE_TWO_BY_TWO, "MEDIUM LASER TURRET\n\nAttacks all units"},
        {UNIT_SHIP_PART_TURRET_LASER, PART_SIZE_SIX_BY_SIX, "LARGE LASER TURRET\n\nPlayer controlled."},
        {UNIT_SHIP_PART_TURRET_LASER, PART_SIZE_ONE_SQUARE, "-"},
        {UNIT_SHIP_PART_TURRET_MISSILE, PART_SIZE_TWO_BY_TWO, "MEDIUM MISSILE TURRET\n\nAttacks all units.\nHas 360"},
        {UNIT_SHIP_PART_TURRET_MISSILE, PART_SIZE_SIX_BY_SIX, "LARGE MISSILE TURRET\n\nHas 360 field of fire.\n"},
        {UNIT_SHIP_PART_ENGINE, PART_SIZE_THREE_BY_SIX, "SHIP ENGINE\n\nCreates thrust"},
        {UNIT_SHIP_PART_REACTOR, PART_SIZE_EIGHT_BY_EIGHT, "GENERATOR\n\nGenerates power"},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, PART_SIZE_FOUR_BY_FOUR, "SHIELD GENERATOR\n\nGenerates directional"},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, PART_SIZE_ONE_SQUARE, "ARMOR\n\nGroup armors"},
        {UNIT_SHIP_PART_RADAR, PART_SIZE_ONE_SQUARE, "-"},
    };
    for (const auto& row : table) {
        part.unit_type = row.unitType;
        part.part_size = row.size;
        const std::string text = partHelpText(&part);
        // rfind with position 0 matches only at the very start of the text, which makes it a
        // prefix test.
        EXPECT_EQ(text.rfind(row.start, 0), 0u) << row.unitType << "/" << row.size << ": " << text;
        // A dash as prefix would accept any longer text that begins with one, so these rows are
        // compared in full.
        if (std::string(row.start) == "-") {
            EXPECT_EQ(text, "-");
        }
    }
    // A null part is allowed and gets the same dash as an unknown one.
    EXPECT_EQ(partHelpText(nullptr), "-");
    part.unit_type = UNIT_SHIP_PART_TURRET_BASIC;
    part.part_size = PART_SIZE_ONE_SQUARE;
    // One text is compared whole, since the table above would not notice a change after the
    // prefix.
    EXPECT_EQ(partHelpText(&part),
              "CLOSE-IN WEAPON SYSTEM\n\nAttacks all enemy units except Queens.\nShort range but really fast fire "
              "rate.\n\nALL your ships should have many CIWS turrets!");
}
