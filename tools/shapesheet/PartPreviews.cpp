/*
 * Builds one ship part with the game's own generator and returns its outlines placed in a single
 * coordinate space, ready to be drawn as layers. previewPart fills a blueprint, lets
 * buildPartOutlines shape it, then moves turret, barrel and core rings onto the centre of the
 * base, which itself stays where it was. The random generator belongs to the caller and is handed
 * on to the builder, so the seed decides which variant comes out.
 */
#include "PartPreviews.h"

#include "game/catalogue/PartBlueprint.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonTools.h"
#include "game/shell/UnitType.h"

namespace shapesheet {

using engine::Point;

namespace {

int32_t unitTypeOf(PreviewKind kind) {
    switch (kind) {
        case PreviewKind::Gun:
            return game::UNIT_SHIP_PART_TURRET_BASIC;
        case PreviewKind::Laser:
            return game::UNIT_SHIP_PART_TURRET_LASER;
        case PreviewKind::Missile:
            return game::UNIT_SHIP_PART_TURRET_MISSILE;
        case PreviewKind::Shield:
            return game::UNIT_SHIP_PART_SHIELD_GENERATOR;
        case PreviewKind::Engine:
            return game::UNIT_SHIP_PART_ENGINE;
        // Reactor leaves the switch and shares the return below it, which also answers for a value
        // outside the enum.
        case PreviewKind::Reactor:
            break;
    }
    return game::UNIT_SHIP_PART_REACTOR;
}

// Half the max corner is the middle only for an outline whose lowest corner lies at the origin, so
// this must be taken before the outline is moved.
Point middleOf(const Outline& outline) {
    return game::polygonMaxCorner(outline) * 0.5f;
}

}  // namespace

PartPreview previewPart(const game::PartShapeLibrary& library, PreviewKind kind, float size, float norm,
                        engine::RandomGenerator& random) {
    game::PartBlueprint part;
    part.unitType = unitTypeOf(kind);
    part.size = size;
    // Runs linearly from scoreMin at norm 0 to scoreCap at norm 1. Nothing clamps it, so the
    // caller keeps norm in range.
    part.score = part.scoreMin + norm * (part.scoreCap - part.scoreMin);
    PartPreview preview;
    // On failure the caller gets a preview with every layer empty.
    if (!game::buildPartOutlines(part, random, library)) {
        return preview;
    }
    preview.base = part.shape;
    // Laid out as the part icons are: the turret centred on the base, the
    // barrel rising from the attach point beneath it.
    const Point centre = middleOf(part.shape);
    if (!part.turretShape.empty()) {
        const Point turretCorner = centre - middleOf(part.turretShape);
        preview.turret = part.turretShape;
        game::translatePoints(preview.turret, turretCorner.x, turretCorner.y);
        if (!part.barrelShape.empty()) {
            // The attach point counts the sprite margin on both axes while the outlines here do
            // not, so it is taken off before the two are combined.
            const Point attach = part.barrelAttachPoint - Point(game::partSpriteMargin, game::partSpriteMargin);
            preview.barrel = part.barrelShape;
            // Across, the barrel's middle sits on the attach point; upwards, its zero line starts
            // there.
            game::translatePoints(preview.barrel, turretCorner.x + attach.x - middleOf(part.barrelShape).x,
                                  turretCorner.y + attach.y);
        }
    }
    // A reactor's core bands, centred like their pictures.
    for (const Outline* ring : {&part.coreOuterRingA, &part.coreOuterRingB, &part.coreInnerRingA, &part.coreInnerRingB}) {
        if (ring->empty()) {
            continue;
        }
        // Both rings of a pair are centred by the A ring's box. Centring B by its own box would
        // shift it against A whenever the two differ in size.
        const Outline& frame = ring == &part.coreOuterRingA || ring == &part.coreOuterRingB ? part.coreOuterRingA
                                                                                              : part.coreInnerRingA;
        Outline placed = *ring;
        const Point corner = centre - middleOf(frame);
        game::translatePoints(placed, corner.x, corner.y);
        preview.core.push_back(std::move(placed));
    }
    return preview;
}

}  // namespace shapesheet
