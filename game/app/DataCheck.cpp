/*
 * Loads the data files under one folder, logs each problem found and turns the outcome into an
 * exit code. runDataCheck points the engine at the folder, runs the Checker's methods one after
 * another and looks at its failure count at the end. A problem is logged and counted but does not
 * stop the run, so one pass can report faults in many files. The shipped lists at the bottom hold
 * names relative to that folder, and the checks walk them; the balance files, example designs,
 * shape files and the sounds folder are named in the checks themselves.
 */
#include "game/app/DataCheck.h"

#include <json/value.h>

#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/GeometryStrings.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/audio/AudioDecoder.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Image.h"
#include "game/battle/ShipDesign.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/graphics/UnitShape.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
namespace fs = std::filesystem;

namespace {

// Holds the folder under test and the running count of problems. The check methods return nothing:
// what they find goes through fail. The count is of problems, not files, so one file with three
// faults adds 3.
class Checker {
public:
    explicit Checker(std::string folder) : folder_(std::move(folder)) {}

    // The one place where failures_ grows, which keeps the count equal to the number of problem
    // lines in the log. A check that logs by itself instead would leave the exit code at 0.
    void fail(const std::string& file, const std::string& problem) {
        logMessage("DATA CHECK: %s: %s", file.c_str(), problem.c_str());
        ++failures_;
    }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    // False for a folder as well as for a missing file. An empty name gives the folder itself and
    // so is false too, which checkParticles relies on.
    bool exists(const std::string& name) const { return fs::is_regular_file(path(name)); }
    int failures() const { return failures_; }

    void checkBalance() {
        const std::string file = "BALANCE/DIFFICULTY.json";
        BalanceLoadReport report = loadDifficultyValuesFrom(path(file));
        // There is no early return here: any keys the report lists are still logged after the load
        // failure.
        if (!report.parsed) {
            fail(file, "does not load");
        }
        failOnKeys(file, report);
    }

    void checkPartBalance() {
        const std::string file = "BALANCE/SHIP_PART_SPECS.json";
        BalanceLoadReport report = loadPartBalanceFrom(path(file));
        if (!report.parsed) {
            fail(file, "does not load");
            // The range checks below read the table behind partBalance(), not the report, so they
            // make sense only after a load that parsed.
            return;
        }
        failOnKeys(file, report);
        for (const std::string& problem : partBalanceProblems(partBalance())) {
            fail(file, problem);
        }
    }

    // The example designs load with the design reader and hold parts of
    // their class.
    void checkExampleDesigns() {
        // Each file is paired with the unit type its design must have once loaded. The destroyer
        // example is expected to be a UNIT_FRIGATE_SHIP.
        const struct {
            const char* file;
            int32_t unitType;
        } examples[] = {{"BALANCE/EXAMPLE_MOTHERSHIP.json", UNIT_MOTHER_SHIP},
                        {"BALANCE/EXAMPLE_DESTROYER.json", UNIT_FRIGATE_SHIP}};
        for (const auto& example : examples) {
            // A new design for each file, so that nothing read from the mothership can make the
            // destroyer pass.
            ShipDesign design;
            if (!design.loadFromFile(true, path(example.file))) {
                fail(example.file, "does not load as a ship design");
                continue;
            }
            const Json::Value& ship = jsonObject(design.document, "ship");
            // Another unit type, an empty parts object and an outline too small to enclose an area
            // share one message. Three points are the fewest that make a hull polygon, so an
            // outline of 2 fails and one of 3 passes.
            if (design.unitType != example.unitType || jsonObject(ship, "parts").empty() ||
                design.outline.size() < 3) {
                fail(example.file, "is not a design of its class with a hull and parts");
            }
        }
    }

    // Adds one failure for each key in the three lists: a file that misses two keys and has one
    // value out of range adds 3.
    void failOnKeys(const std::string& file, const BalanceLoadReport& report) {
        for (const std::string& key : report.missingKeys) {
            fail(file, "missing key " + key);
        }
        for (const std::string& key : report.wrongTypeKeys) {
            fail(file, "value of the wrong type: " + key);
        }
        for (const std::string& key : report.heldKeys) {
            fail(file, "value outside its range: " + key);
        }
    }

    void checkDefaultConfiguration() {
        Json::Value root;
        // Parsing alone is not enough: a file holding only [1, 2] is valid JSON but has no named
        // settings, so it fails with the same message as a broken file.
        if (!readJsonFile(path("conf_org.cfg"), root) || !root.isObject()) {
            fail("conf_org.cfg", "is not a JSON object");
        }
    }

    void checkFonts() {
        for (const std::string& font : shippedFonts()) {
            engine::BMFontConfiguration* configuration = engine::BMFontConfiguration::createFromFile(path(font));
            if (configuration == nullptr) {
                fail(font, "does not parse");
            } else if (!fs::is_regular_file(configuration->getAtlasFile())) {
                fail(font, "page image missing: " + configuration->getAtlasFile());
            }
        }
    }

    void checkParticles() {
        for (const std::string& file : shippedParticleFiles()) {
            // This loop owns the dictionary and releases it at the end of each turn. A continue or
            // return added between here and the release would leak it.
            engine::Dictionary* list = engine::FileUtils::instance()->createDictionaryFromFile(path(file));
            if (list == nullptr) {
                fail(file, "does not parse");
                continue;
            }
            const std::string texture = list->stringForKey("textureFileName")->text();
            const bool embedded = !list->stringForKey("textureImageData")->text().empty();
            // The name is judged before the disk is touched, so a texture outside the folder is
            // reported as such and not looked up. With embedded image data the named file may be
            // absent. With neither a name nor embedded data, exists("") is false and the list is
            // reported with an empty texture name.
            if (!texture.empty() && !engine::isNameInsideFolder(texture)) {
                fail(file, "texture name leaves the game folder: " + texture);
            } else if (!embedded && !exists(texture)) {
                fail(file, "texture missing: " + texture);
            }
            // Tested apart from the texture, so one particle list can add two failures.
            if (list->stringForKey("particleLifespan")->floatValue() <= 0.0f) {
                fail(file, "particleLifespan is not above 0");
            }
            list->release();
        }
    }

    // Only the presence of the files is tested. The sources are not compiled, so a syntax error in
    // a shader does not show up here.
    void checkShaders() {
        for (const std::string& shader : shippedShaderFiles()) {
            if (!exists(shader)) {
                fail(shader, "missing");
            }
        }
    }

    // Decodes the picture; its size in `width` and `height` when it does.
    bool decodes(const std::string& name, int& width, int& height) {
        // The image starts with one reference, held here, and release gives it up. The size has to
        // be read before that, as the object may be gone afterwards.
        auto* image = new engine::Image();
        const bool ok = image->initWithImageFile(path(name));
        width = image->getWidth();
        height = image->getHeight();
        image->release();
        // A picture that loads with a zero side counts as not decoded. The two sizes are written
        // on failure as well, so callers use them only when the result is true.
        return ok && width > 0 && height > 0;
    }

    void checkPictures() {
        for (const std::string& picture : shippedPictures()) {
            int width = 0;
            int height = 0;
            if (!decodes(picture, width, height)) {
                fail(picture, "does not decode");
            }
        }
    }

    // Every frame of a sprite sheet lies inside its picture.
    void checkSpriteSheets() {
        for (const auto& [plist, picture] : shippedSpriteSheets()) {
            int width = 0;
            int height = 0;
            // The picture comes first because its size is the limit for the frames. When it does
            // not decode there is nothing to measure against, and the property list is not read at
            // all.
            if (!decodes(picture, width, height)) {
                fail(picture, "does not decode");
                continue;
            }
            engine::Dictionary* sheet = engine::FileUtils::instance()->createDictionaryFromFile(path(plist));
            // dynamic_cast gives null for a null pointer and for an object of another type. An
            // unreadable list, a missing "frames" entry and one that is no dictionary therefore
            // all end in the same "holds no frames" failure.
            auto* frames = sheet ? dynamic_cast<engine::Dictionary*>(sheet->objectForKey("frames")) : nullptr;
            if (frames == nullptr || frames->count() == 0) {
                fail(plist, "holds no frames");
            } else {
                for (auto* e = frames->first(); e != nullptr; e = e->next) {
                    auto* frame = dynamic_cast<engine::Dictionary*>(e->object);
                    // An entry that is not a dictionary hands an empty string to the rectangle
                    // reader instead of being dereferenced.
                    const engine::Rect r =
                        engine::rectFromBraceString(frame ? frame->stringForKey("frame")->text() : std::string());
                    // A frame may touch the far edges but not cross them. In a picture 256 wide, a
                    // frame at x 200 with width 56 ends at 256 and passes, while width 57 ends at
                    // 257 and fails. A frame without area fails wherever it lies.
                    if (r.size.width <= 0.0f || r.size.height <= 0.0f || r.origin.x < 0.0f || r.origin.y < 0.0f ||
                        r.origin.x + r.size.width > static_cast<float>(width) ||
                        r.origin.y + r.size.height > static_cast<float>(height)) {
                        fail(plist, "frame outside the picture: " + e->textKey);
                    }
                }
            }
            // Released only after the walk, because frames and its entries are reached through the
            // sheet. It is null when the property list could not be read.
            if (sheet != nullptr) {
                sheet->release();
            }
        }
    }

    // The credits window's text file reads.
    void checkTexts() {
        for (const std::string& text : shippedTexts()) {
            std::string content;
            // The text itself is dropped; what counts is that the whole file can be read.
            if (!engine::readWholeFile(path(text), content)) {
                fail(text, "does not read");
            }
        }
    }

    void checkSounds() {
        const std::string folder = path("SOUNDS");
        // The directory_iterator below throws when the folder does not exist, so that case is
        // reported and left here.
        if (!fs::is_directory(folder)) {
            fail("SOUNDS", "missing");
            return;
        }
        int count = 0;
        // There is no fixed list of sounds: every entry directly in the folder is decoded. A stray
        // file that is not audio is therefore reported as a failure, and files inside subfolders
        // are not visited.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            engine::DecodedAudio audio;
            std::string error;
            if (!engine::decodeAudioFile(entry.path().string(), audio, error)) {
                fail("SOUNDS/" + entry.path().filename().string(), error);
            }
            // Counts entries that failed to decode too. A folder with three broken sounds gives
            // three failures and not a fourth for holding no sound.
            ++count;
        }
        if (count == 0) {
            fail("SOUNDS", "holds no sound");
        }
    }

    // The three shape files: every set the generators draw from has members,
    // and every piece is a simple counter-clockwise polygon.
    void checkShapes() {
        const std::string parts = "PART_SHAPES.json";
        const PartShapeLibrary partShapes(path(parts));
        if (!partShapes.parsed()) {
            fail(parts, "does not load");
        } else {
            // The index is cast straight to the enum, so the set indices must run from 0 to
            // SetCount - 1 without gaps for each set to be reached once.
            for (int i = 0; i < PartShapeLibrary::SetCount; ++i) {
                const auto index = static_cast<PartShapeLibrary::SetIndex>(i);
                checkShapeSet(parts, PartShapeLibrary::memberName(index), partShapes.set(index));
            }
        }

        const std::string enemies = "enemy_shapes.shp";
        const EnemyShapeLibrary enemyShapes(path(enemies));
        // This library is judged by its content: an empty set of HeavyEnemy tops is taken to mean
        // that the file did not load. That gives one message instead of an "is empty" line for
        // each hull kind and piece.
        if (enemyShapes.set(EnemyShapeLibrary::HeavyEnemy, EnemyShapeLibrary::Tops).empty()) {
            fail(enemies, "does not load");
        } else {
            // The range depends on the order of the enum: it runs from SecondQueen up to the value
            // before HullKindCount. A hull kind placed ahead of SecondQueen would not be visited.
            for (int kind = EnemyShapeLibrary::SecondQueen; kind < EnemyShapeLibrary::HullKindCount; ++kind) {
                for (int piece = 0; piece < EnemyShapeLibrary::PieceCount; ++piece) {
                    const auto k = static_cast<EnemyShapeLibrary::HullKind>(kind);
                    const auto p = static_cast<EnemyShapeLibrary::Piece>(piece);
                    checkShapeSet(enemies, EnemyShapeLibrary::memberName(k, p), enemyShapes.set(k, p));
                }
            }
        }

        const std::string units = unitShapesFile;
        Json::Value root;
        if (!readJsonFile(path(units), root) || !root.isObject()) {
            fail(units, "does not load");
            // Leaves the whole method, which costs nothing while the unit shapes come last. A
            // check added below would be skipped whenever this file fails to load.
            return;
        }
        for (const char* name : {"UNIT_FRIENDLY_BULLET", "UNIT_ENEMY_BULLET", "UNIT_MISSILE_FRIENDLY"}) {
            const UnitShape shape = readUnitShape(root, name);
            // For a symmetric shape the stored points are not yet the outline, so the polygon test
            // is given what mirrorAndFlip makes of them. Testing the stored points would judge the
            // wrong polygon.
            const std::vector<engine::Point> outline = shape.symmetric ? mirrorAndFlip(shape.points, -1.0f) : shape.points;
            if (const std::string problem = shapePolygonProblem(outline); !problem.empty()) {
                fail(units, std::string(name) + ": " + problem);
            }
        }
    }

private:
    // Tests one named set piece by piece. An empty set adds a single failure, as the loop then has
    // nothing to do. The number in a message counts from 0, so "2" after the member name is the
    // third piece of the set.
    void checkShapeSet(const std::string& file, const std::string& member, const ShapeSet& set) {
        if (set.empty()) {
            fail(file, member + " is empty");
        }
        for (std::size_t i = 0; i < set.size(); ++i) {
            // An empty string from shapePolygonProblem means the piece passed; other text is the
            // reason and goes into the log as it is.
            if (const std::string problem = shapePolygonProblem(set[i]); !problem.empty()) {
                fail(file, member + " " + std::to_string(i) + ": " + problem);
            }
        }
    }

    std::string folder_;
    int failures_ = 0;
};

}  // namespace

const std::vector<std::string>& shippedFonts() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and does not depend on the order in which other files set up their statics. The other
    // lists below work the same way.
    static const std::vector<std::string> fonts = {"futurism_16p.fnt", "futurism_19p.fnt", "futurism_24p.fnt",
                                                   "futurism_60p.fnt", "whiteGlowSmall.fnt",
                                                   "futurism_100_white.fnt", "loading_font.fnt"};
    return fonts;
}

// The textures are not listed with these names: checkParticles takes them from inside each file.
const std::vector<std::string>& shippedParticleFiles() {
    static const std::vector<std::string> files = {
        "emp_shock_emitter.plist", "nuke_particle_emitter.plist", "bullet_hit_2.plist",
        "enemy_ship_exp.plist",    "big_bullet_exp_blue.plist",   "queen_exp_emitter_3.plist",
        "laser_hit_emitter_2.plist"};
    return files;
}

// A shader renamed on disk must be renamed here as well, or it is reported missing. One that is
// left out of the list is not checked.
const std::vector<std::string>& shippedShaderFiles() {
    static const std::vector<std::string> shaders = {"BlurGlow.vsh",           "white_symbol_shader.fsh",
                                                     "draw_node_aa.fsh",       "shadow_quad_shader.vert",
                                                     "shadow_quad_shader.frag", "BlurGlow_horz_gui.fsh",
                                                     "BlurGlow_vert_gui.fsh",  "GuiGradient_btn.fsh",
                                                     "star_map_alpha.fsh",
                                                     "star_map_over_gradient.fsh",
                                                     "fog_of_war.fsh",
                                                     "ship_texture_clipper_mask.fsh",
                                                     "turret_gradient_shader.fsh",
                                                     "reactor_gradient_shader.fsh",
                                                     "beam_shader.fsh",
                                                     "BlurGlow_vert_trail.fsh",
                                                     "BlurGlow_horz_trail.fsh",
                                                     "BlurGlow_vert_planet.fsh",
                                                     "BlurGlow_horz_planet.fsh",
                                                     "planet_glow_shader_saturate.fsh",
                                                     "planet_under_glow.fsh",
                                                     "BlurGlow_vert.fsh",
                                                     "BlurGlow_horz.fsh",
                                                     "BlurGlow_vert_unit_fill.fsh",
                                                     "BlurGlow_horz_unit_fill.fsh",
                                                     "BlurGlow_vert_light_trails.fsh",
                                                     "BlurGlow_horz_light_trails.fsh",
                                                     "glow_fill_luminance.fsh",
                                                     "Black.fsh",
                                                     "GodRays.fsh",
                                                     "Shadow.fsh",
                                                     "ship_poly_fill.fsh",
                                                     "menu_transition_shader.fsh",
                                                     "game_bg_fog.fsh",
                                                     "game_bg_fog_mix.fsh",
                                                     "game_bg_fog_mix_drift.fsh",
                                                     "game_bg_fog_mix_kept_drift.fsh",
                                                     "title_effect_shader.fsh",
                                                     "BlurGlow_vert_builder.fsh",
                                                     "warp_gate_shader.fsh",
                                                     "warp_symbo_shader.fsh"};
    return shaders;
}

// Names may carry a subfolder, as in "QUEEN_PARTS/spawn_glow_sprite.png", and their case must
// match the disk where the file system tells cases apart. The pictures of the sprite sheets are
// not repeated here, because checkSpriteSheets decodes them itself.
const std::vector<std::string>& shippedPictures() {
    static const std::vector<std::string> pictures = {
        "hex_128.png",
        "hex_outlined_128.png",
        "planet_pattern_1.png",
        "queen_symbol.png",
        "exp_triangle.png",
        "turret_recharge_dot_friendly.png",
        "bullet_sprite.png",
        "missile.png",
        "bullet_big.png",
        "bullet_big_trail_0.png",
        "barrel_flame_small.png",
        "QUEEN_PARTS/light_enemy_turret.png",
        "turret_recharge_dot_queen.png",
        "QUEEN_PARTS/queen_reactor_base.png",
        "QUEEN_PARTS/queen_reactor_outer_core.png",
        "QUEEN_PARTS/queen_reactor_inner_core.png",
        "QUEEN_PARTS/queen_reactor_glow_effect.png",
        "queen_engine_flame.png",
        "QUEEN_PARTS/queen_spawn_point_base.png",
        "QUEEN_PARTS/spawn_glow_sprite.png",
        "queen_engine.png",
        "enemy_engine.png",
        "enemy_ship_engine.png",
        "engine_light_128.png",
        "part_decor_hex_big.png",
        "part_decor_hex_small.png",
        "damage_absorber_dot_small.png",
        "QUEEN_PARTS/QUEEN_TURRET_BASE.png",
        "QUEEN_PARTS/QUEEN_TURRET_TURRET.png",
        "QUEEN_PARTS/QUEEN_TURRET_BARREL.png",
        "QUEEN_PARTS/QUEEN_TURRET_BASE_DECOR.png",
        "QUEEN_PARTS/QUEEN_TURRET_TURRET_DECOR.png",
        "QUEEN_PARTS/heavy_enemy_turret_base.png",
        "QUEEN_PARTS/heavy_enemy_turret_turret.png",
        "QUEEN_PARTS/heavy_enemy_turret_barrel.png",
        "QUEEN_PARTS/heavy_enemy_turret_base_decor.png",
        "QUEEN_PARTS/heavy_enemy_turret_decor.png",
        "laser_beam_middle_white.png",
        "beam_hit_glow.png",
        "recource_beam_glow.png",
        "exp_queen_0.png",
        "exp_sprite_1.png",
        "exp_frigate_0.png",
        "empty_512.png",
        "black_sprite.png",
        "sun_luminance.png",
        "lighttexture.png",
        "circ_outline.png",
        "module_repair_symbol.png",
        "shieldsymbol.png",
        "galaxy_warp_gate.png",
        "galaxy_nuke.png",
        "galaxy_defense_weapon_bullet.png",
        "galaxy_drone.png",
        "galaxy_queen_exp_sprite.png",
        "builder_grid_bg.png",
        "tutorial_arrow.png",
        "ship_class_size_big.png",
        "ship_class_size_medium.png",
        "ship_class_indicator.png",
        "KemvorLogoEntCentTriang_50pc.png",
        "tessary_title.png",
        "menu_back_arrow_neutral.png",
        "menu_back_arrow_active.png",
        "build_direction_arrow.png",
        "color_picker_indicator.png",
        "blend_test_2.png",
        "cloud_small_1.png",
        "gas_cloud_0_blurred.png",
        "gas_cloud_1_blurred.png",
        "gas_cloud_2_blurred.png",
        "save_icon_64.png",
        "reset_symbol.png",
        "trash_can.png",
        "galaxy_map_symbol.png",
        "question_mark.png",
        "build_area_orientation_indicator.png",
        "import_symbol.png",
        "resource_symbol_64.png",
        "engine_symbol_tiny.png",
        "shieldsymbol_tiny.png",
        "manual_part_symbol.png",
        "white_dot.png",
        "parts_page_forward_arrow.png",
        "parts_page_back_arrow.png",
        "system_select_indicator.png",
        "radar_ping_sprite.png",
        "warp_gate_texture.png",
        "system_resources_metal.png",
        "system_resources_fuel.png",
        "power_symbol.png",
        "attack_queen_symbol.png",
        "star_map_bg_gradient.png",
        "star_map_cross.png",
        "game_end_title_decors.png",
        "attacksymbol.png",
        "nuke_symbol_64_real.png",
        "galaxy_resource_ship.png",
        "part_size_indicator_large.png",
        "galaxy_size_selection_indicator.png",
        "queen_galaxy_event_evolve.png",
        "queen_galaxy_event_repair.png",
        "queen_galaxy_event_multiply.png",
        "empty_symbol_64.png",
        "empty_symbol_128.png",
        "slot_lock_symbol.png",
        "turn_used_symbol.png",
        "galaxy_crosshair.png",
        "nuke_exp_sprite.png",
        "drone_button_symbol_tiny.png",
        "drone_range_symbol.png",
        "gear_symbol_2.png",
        "queen_strain_strenght_symbol.png",
        "retry_symbol.png",
        "ship_edit_buttons_plus_neutral.png",
        "warp_button_frame.png",
        "turn_counter_black_bg.png",
        "x.png",
        "turn_end_button.png",
        "ms_build_arrow.png",
        "sand_glass_32.png",
        "supply_symbol_32.png",
        "nuke_symbol_64.png",
        "rank_star_40.png",
        "reserach_glow_dot.png",
        "resource_symbol_real_64.png",
        "ship_health_symbol_ms.png",
        "unit_selection_bg.png",
        "hover_info_row_black_bg.png",
        "stop_ship_symbol.png",
        "ms_corner.png",
        "shieldsymbol_ms.png",
        "power_flow_dot_large.png",
        "power_core_outer_1.png",
        "power_core_inner_1.png",
        "tutorial_arrow_right.png",
        "ship_rotation_symbol.png",
        "ship_direction_set_symbol.png",
        "controlled_weapon_activated_symbol.png",
        "continue_symbol.png",
        "game_tip_symbol.png",
        "TUTORIAL/OBJECTIVE_SLIDE.png",
        "TUTORIAL/QUEEN_SPAWN.png",
        "TUTORIAL/QUEEN_RANGES.png",
        "TUTORIAL/SHIELD_QUEEN.png",
        "TUTORIAL/SUPPORT_SHIP.png",
        "TUTORIAL/UNIT_MOVEMENT.png",
        "TUTORIAL/WEAPON_SYSTEMS.png",
        "TUTORIAL/POWER_CONTROL.png",
        "TUTORIAL/TUTORIAL_GALAXY_OBJECTIVE.png",
        "TUTORIAL/TUTORIAL_GALAXY_CONTROLS.png",
        "TUTORIAL/TUTORIAL_GALAXY_FLEET_MANAGER.png",
        "TUTORIAL/TUTORIAL_GALAXY_FORTS.png",
        "TUTORIAL/TUTORIAL_GALAXY_FORTS_EXTRACT.png",
        "TUTORIAL/TUTORIAL_GALAXY_FORTS_ATTACK.png",
        "TUTORIAL/TUTORIAL_GALAXY_DRONES.png",
        "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_METAL.png",
        "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_RESEARCH.png",
        "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_RANK.png",
        "TUTORIAL/TUTORIAL_BUILDER_CONTROLS.png",
        "TUTORIAL/TUTORIAL_BUILDER_ARMOR_3.png",
        "TUTORIAL/TUTORIAL_BUILDER_ARMOR_2.png",
        "TUTORIAL/TUTORIAL_BUILDER_ROTATION.png",
        "TUTORIAL/TUTORIAL_BUILDER_RESEARCH.png",
        "TUTORIAL/TUTORIAL_SLIDE_WAVES_INTRO.png"};
    return pictures;
}

const std::vector<std::string>& shippedTexts() {
    static const std::vector<std::string> texts = {"credits_strings.txt"};
    return texts;
}

// The property list is first and the picture second. checkSpriteSheets unpacks the pair by
// position, and since both are strings, a swapped pair would still compile and fail only when the
// check runs.
const std::vector<std::pair<std::string, std::string>>& shippedSpriteSheets() {
    static const std::vector<std::pair<std::string, std::string>> sheets = {
        {"bullets_and_flames.plist", "bullets_and_flames.png"},
        {"stars_sprite_batch.plist", "stars_sprite_batch.png"}};
    return sheets;
}

// Returns 0 or 1 and not the number of problems. On POSIX systems only the low 8 bits of an exit
// status reach the parent, so a count of 256 would look like success.
int runDataCheck(const std::string& folder) {
    // An empty name stands for the working directory. The path is made absolute and its dots are
    // folded: with /work as the working directory, "assets/../data" becomes /work/data and an
    // empty name becomes /work/, ending in a slash. path() then yields a double slash, which POSIX
    // file calls read as one.
    const std::string root = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder)).lexically_normal().string();
    // The checker builds full paths, but a loader may look up a name by itself. These settings
    // come before the first check so that such lookups go to the folder under test.
    engine::setGameFolder(root);
    engine::FileUtils::instance()->setDefaultResourceRoot(root);
    engine::FileUtils::instance()->setSearchPaths({root});

    Checker checker(root);
    checker.checkBalance();
    checker.checkPartBalance();
    checker.checkExampleDesigns();
    checker.checkDefaultConfiguration();
    checker.checkFonts();
    checker.checkParticles();
    checker.checkShaders();
    checker.checkPictures();
    checker.checkSpriteSheets();
    checker.checkTexts();
    checker.checkSounds();
    checker.checkShapes();

    // No frame loop runs here to empty the autorelease pool, so it is purged by hand, and while
    // the file utilities still exist. The checker holds just a string and a number, so its count
    // can still be read afterwards.
    engine::AutoreleasePoolStack::purge();
    engine::FileUtils::destroyInstance();
    if (checker.failures() > 0) {
        logMessage("DATA CHECK FAILED: %d PROBLEMS IN %s", checker.failures(), root.c_str());
        return 1;
    }
    logMessage("DATA CHECK PASSED: %s", root.c_str());
    return 0;
}

}  // namespace game
