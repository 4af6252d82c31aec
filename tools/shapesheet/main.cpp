// shape_sheet <assets folder> <png>: draws every shape of PART_SHAPES.json,
// enemy_shapes.shp and def_shapes.shp into one contact sheet, followed by
// queen and enemy hulls generated from them (with reactor, engine, doors and
// turrets marked) and part outlines assembled from them, some at the small
// sizes the designer and the battle show. The row legend goes to standard
// output. The same files give the same picture on every run.

#include <json/value.h>

#include <cstdio>
#include <string>

#include "PartPreviews.h"
#include "SheetLayout.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "game/battle/EnemyStrain.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/graphics/HullOutlines.h"
#include "game/graphics/MountPoints.h"
#include "game/graphics/UnitShape.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/JsonIo.h"

using engine::Point;
using shapesheet::Drawing;
using shapesheet::Layer;
using shapesheet::Marker;
using shapesheet::PreviewKind;
using shapesheet::Sheet;

namespace {

constexpr guiart::Color partFill{0.0f, 0.27f, 0.46f, 1.0f};
constexpr guiart::Color partEdge{0.07f, 0.85f, 0.96f, 1.0f};
constexpr guiart::Color turretFill{0.09f, 0.45f, 0.66f, 1.0f};
constexpr guiart::Color enemyFill{1.0f, 0.2f, 0.04f, 1.0f};
constexpr guiart::Color enemyEdge{1.0f, 0.5f, 0.0f, 1.0f};
constexpr guiart::Color queenFill{1.0f, 0.25f, 0.0f, 1.0f};
constexpr guiart::Color bulletFill{0.9f, 0.95f, 0.9f, 1.0f};
constexpr guiart::Color yellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr guiart::Color white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr guiart::Color green{0.3f, 1.0f, 0.4f, 1.0f};
constexpr guiart::Color cyan{0.2f, 0.9f, 1.0f, 1.0f};

// The layer keeps its defaults, filled with a closed edge, and pixelSize stays 0, so the result
// fits its cell unless the caller sets a size.
Drawing single(const std::vector<Point>& outline, guiart::Color fill, guiart::Color edge) {
    Drawing drawing;
    drawing.layers.push_back({outline, fill, edge});
    return drawing;
}

void addShapeRows(Sheet& sheet, const std::string& prefix, const game::ShapeSet& set, guiart::Color fill,
                  guiart::Color edge) {
    // The label carries the number of shapes. An empty set still gets its labelled row, with a
    // count of 0 and no cells.
    sheet.startRow(prefix + " (" + std::to_string(set.size()) + ")");
    for (const game::ShapePolygon& polygon : set) {
        sheet.add(single(polygon, fill, edge));
    }
}

void addQueens(Sheet& sheet, int count) {
    sheet.startRow("generated queens: reactor white, engine green, doors yellow, turrets cyan");
    for (int i = 0; i < count; ++i) {
        // Each queen has a generator of its own with a fixed seed, so the number of draws one hull
        // uses cannot change the next.
        engine::RandomGenerator random(static_cast<uint32_t>(1000 + i));
        game::EnemyStrain strain;
        // The traits cycle at different lengths to mix the combinations. Queen 5 gets class 6, 3
        // turrets, 4 child strains and width 1400 + 1500 = 2900; queen 6 is back at width 1400.
        strain.enemyClass = 5 + i % 4;
        strain.unitType = 22;
        strain.turretCount = 1 + i % 3;
        strain.childStrainCount = 2 + i % 3;
        const int width = 1400 + (i * 300) % 1800;
        // The strain is passed in as well, so its class and counts have to be set before the
        // outline is generated.
        strain.outline = game::queenHullOutline(width, strain, random);
        // A hull that failed to generate leaves a blank cell, which keeps the others in their
        // places and keeps the mount point calls below away from an empty outline.
        if (strain.outline.empty()) {
            sheet.add(Drawing());
            continue;
        }
        // Runs once the outline is stored in the strain and before turretPlacements is read for
        // the markers.
        game::placeTurrets(strain);
        Drawing drawing = single(strain.outline, queenFill, enemyEdge);
        // The points of reactor, engine, doors and turrets all count a margin of 50 on both axes
        // that the hull outline lacks. Without subtracting it each dot would land up and to the
        // right of its place.
        const Point margin{50.0f, 50.0f};
        drawing.markers.push_back({game::reactorPoints(strain.outline)[0] - margin, white, 3.0f});
        drawing.markers.push_back({game::enginePoints(strain.outline)[0] - margin, green, 3.0f});
        for (const Point& door : game::doorPoints(strain.outline, strain)) {
            drawing.markers.push_back({door - margin, yellow, 3.0f});
        }
        for (const game::StrainPart& turret : strain.turretPlacements) {
            drawing.markers.push_back({Point(turret.x, turret.y) - margin, cyan, 3.0f});
        }
        sheet.add(drawing);
    }
}

void addStrains(Sheet& sheet, game::EnemyClass enemyClass, const char* label, float pixelSize, int count) {
    // A pixelSize of 0 means fitted to the cell and adds nothing to the label; 32 gives "light
    // ships at 32 px".
    sheet.startRow(std::string(label) + (pixelSize > 0.0f ? " at " + std::to_string(static_cast<int>(pixelSize)) +
                                                                " px"
                                                          : std::string()));
    for (int i = 0; i < count; ++i) {
        // The seed depends on i alone: 77, 90, 103 and so on. The fitted row and the small row of
        // a class therefore start from the same seeds and can be compared column by column.
        engine::RandomGenerator random(static_cast<uint32_t>(77 + i * 13));
        game::EnemyStrain strain;
        strain.enemyClass = static_cast<int32_t>(enemyClass);
        strain.unitType = 10;
        strain.turretCount = 1;
        strain.outline = game::strainHullOutline(200, strain, random);
        Drawing drawing = single(strain.outline, enemyFill, enemyEdge);
        drawing.pixelSize = pixelSize;
        // Light ships and the small rows go without dots. A marker does not shrink with the
        // drawing, so a dot of radius 3 would hide a good part of a 32 pixel ship. The emptiness
        // test protects the index into enginePoints.
        if (enemyClass != game::EnemyClass::Light && pixelSize == 0.0f && !strain.outline.empty()) {
            // This point is used as it comes, while the engine point after it still has the margin
            // of 50 to lose.
            drawing.markers.push_back({game::centreLineMountPoint(strain.outline), cyan, 3.0f});
            drawing.markers.push_back(
                {game::enginePoints(strain.outline)[0] - Point(50.0f, 50.0f), green, 3.0f});
        }
        sheet.add(drawing);
    }
}

void addParts(Sheet& sheet, const game::PartShapeLibrary& library, PreviewKind kind, const char* label,
              float size, float pixelSize, int count) {
    // size is what the part is generated at, pixelSize only how large it is drawn. Both can appear
    // in the label, as in "engines 64 px part shown at 32 px".
    sheet.startRow(std::string(label) + " " + std::to_string(static_cast<int>(size)) + " px part" +
                   (pixelSize > 0.0f ? " shown at " + std::to_string(static_cast<int>(pixelSize)) + " px" : ""));
    for (int i = 0; i < count; ++i) {
        engine::RandomGenerator random(static_cast<uint32_t>(5 + i * 31));
        // The score fraction steps through 0, 0.25, 0.5, 0.75 and 1 and then starts over, so part
        // 7 has 2 / 4 = 0.5. The cast keeps the division in floating point.
        const shapesheet::PartPreview part =
            shapesheet::previewPart(library, kind, size, static_cast<float>(i % 5) / 4.0f, random);
        Drawing drawing;
        drawing.pixelSize = pixelSize;
        // Pushed without a test: Sheet::add skips empty outlines, so a part that could not be
        // built ends as a blank cell.
        drawing.layers.push_back({part.base, partFill, partEdge});
        // Layers are painted in order, so the barrel goes in before the turret and its foot
        // disappears under the turret body.
        if (!part.barrel.empty()) {
            drawing.layers.push_back({part.barrel, turretFill, partEdge});
        }
        if (!part.turret.empty()) {
            drawing.layers.push_back({part.turret, turretFill, partEdge});
        }
        for (const shapesheet::Outline& ring : part.core) {
            drawing.layers.push_back({ring, turretFill, partEdge});
        }
        sheet.add(drawing);
    }
}

void addUnitShapes(Sheet& sheet, const std::string& folder) {
    Json::Value root;
    game::readJsonFile(folder + "/" + game::unitShapesFile, root);
    sheet.startRow("def_shapes.shp: UNIT_FRIENDLY_BULLET, UNIT_ENEMY_BULLET, UNIT_MISSILE_FRIENDLY");
    for (const char* name : {"UNIT_FRIENDLY_BULLET", "UNIT_ENEMY_BULLET", "UNIT_MISSILE_FRIENDLY"}) {
        const game::UnitShape shape = game::readUnitShape(root, name);
        // A shape flagged symmetric is completed by mirrorAndFlip; any other is drawn from its
        // stored points as they are.
        std::vector<Point> outline = shape.symmetric ? game::mirrorAndFlip(shape.points, -1.0f) : shape.points;
        // Colour channels are divided by 255 to reach the 0 to 1 range of guiart::Color, and the
        // fill is made opaque.
        const guiart::Color fill{shape.color.r / 255.0f, shape.color.g / 255.0f, shape.color.b / 255.0f, 1.0f};
        sheet.add(single(outline, fill, white));
        // Each shape takes two neighbouring cells, fitted and then 24 pixels across, so the three
        // names fill six cells of the row.
        Drawing small = single(outline, fill, white);
        small.pixelSize = static_cast<float>(outline.empty() ? 0 : 24);
        sheet.add(small);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: shape_sheet <assets folder> <png>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Muted before the libraries are constructed, so that what is logged while they load is
    // silenced too.
    engine::setLogMuted(true);
    const game::PartShapeLibrary parts(folder + "/PART_SHAPES.json");
    const game::EnemyShapeLibrary enemies(folder + "/enemy_shapes.shp");
    if (!parts.parsed()) {
        std::fprintf(stderr, "shape_sheet: %s/PART_SHAPES.json does not load\n", folder.c_str());
        return 1;
    }

    // Twelve columns of 128 pixel cells with gaps of 4 make a page 12 * 132 + 4 = 1588 pixels
    // wide.
    Sheet sheet(12, 128);
    for (int i = 0; i < game::PartShapeLibrary::SetCount; ++i) {
        const auto index = static_cast<game::PartShapeLibrary::SetIndex>(i);
        addShapeRows(sheet, game::PartShapeLibrary::memberName(index), parts.set(index), partFill, partEdge);
    }
    using Library = game::EnemyShapeLibrary;
    // Four hull kinds with three pieces each give twelve labelled rows, and more where a set has
    // over twelve shapes and wraps.
    for (Library::HullKind kind : {Library::FirstQueen, Library::LightEnemy, Library::HeavyEnemy, Library::SupplyEnemy}) {
        for (Library::Piece piece : {Library::Tops, Library::Bottoms, Library::Wings}) {
            addShapeRows(sheet, Library::memberName(kind, piece), enemies.set(kind, piece), enemyFill, enemyEdge);
        }
    }
    addUnitShapes(sheet, folder);

    // The generators read the process-wide library: point the game folder at
    // the assets so it is the same file.
    engine::setGameFolder(folder);
    // 24 queens need two rows of twelve; Sheet::add opens the second one by itself. The calls
    // after this one ask for 12 and fill one row each.
    addQueens(sheet, 24);
    addStrains(sheet, game::EnemyClass::Light, "light ships", 0.0f, 12);
    addStrains(sheet, game::EnemyClass::Heavy, "heavy ships", 0.0f, 12);
    addStrains(sheet, game::EnemyClass::Supply, "supply ships", 0.0f, 12);
    addStrains(sheet, game::EnemyClass::Light, "light ships", 32.0f, 12);
    addStrains(sheet, game::EnemyClass::Heavy, "heavy ships", 48.0f, 12);

    // One table serves both passes below, so the kinds come in the same order at either size:
    // first 256 pixel parts fitted to the cell, then 64 pixel parts drawn 32 across.
    const struct {
        PreviewKind kind;
        const char* label;
    } kinds[] = {{PreviewKind::Reactor, "part bases"}, {PreviewKind::Gun, "gun turrets"},
                 {PreviewKind::Laser, "laser turrets"}, {PreviewKind::Missile, "missile launchers"},
                 {PreviewKind::Shield, "shield generators"}, {PreviewKind::Engine, "engines"}};
    for (const auto& entry : kinds) {
        addParts(sheet, parts, entry.kind, entry.label, 256.0f, 0.0f, 12);
    }
    for (const auto& entry : kinds) {
        addParts(sheet, parts, entry.kind, entry.label, 64.0f, 32.0f, 12);
    }
    // The exit status is 0 only when every page was written.
    return sheet.write(argv[2]) ? 0 : 1;
}
