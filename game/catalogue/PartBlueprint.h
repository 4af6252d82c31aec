#pragma once
// The generation record of one new ship part: what kind and size it is, where
// its score lies, and every outline, triangle list and line decoration its
// pictures are drawn from, with the relative file names of the pictures once
// they are saved. The catalogue's GeneratedPart adds the statistic block.
//
// The outline builders fill it in the order a part kind needs (see
// buildPartOutlines): first the base (buildBaseShape, except for engines,
// which build their whole outline in buildEngineShape), then the turret,
// barrel or dish, or the reactor core. Outlines are float points in pixels,
// y up, moved so their smallest x and y are 0. Every random draw comes from
// the generator handed in, in the order each builder documents, so a seed
// reproduces a part; the shape pieces come from the library handed in (the
// process-wide one unless a test gives its own). A builder that cannot make its outline (an empty shape
// set, a clipper result with nothing left) logs why and returns false; the
// fields it would have written stay empty.
//
// The sprite renderer later draws the geometry on canvases 50 pixels larger
// than each outline and leaves every list moved by (25, 25)
// (shiftPartGeometry); the barrel attach point already includes that margin.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/gui/LineRecord.h"
#include "game/gui/Triangulation.h"

namespace game {

// A marker dot of a reactor core band.
struct CoreDot {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
};

// The margin every part picture keeps around its outline on each side.
inline constexpr float partSpriteMargin = 25.0f;

struct PartBlueprint {
    // UNIT_TYPE of the part (14, 15, 17, 18, 21, 28 or 29).
    int32_t unitType = 0;
    // Size in pixels (64, 128, 192, 256, 384 or 512; reserved parts 200, 700).
    float size = 0.0f;
    // The part's score and the lowest and highest score of its kind and size.
    float score = 1.0f;
    float scoreCap = 2.0f;
    float scoreMin = 1.0f;
    // The turret's scale; 1 until a turret builder sets it.
    float turretScale = 1.0f;

    // The base outline (an engine's whole outline), stored as the part's "shape".
    std::vector<engine::Point> shape;
    std::vector<Triangle> baseTriangles;
    // The base's inner outline; a reactor's glow ring.
    std::vector<engine::Point> insetShape;
    // Reactors: the inset outline as one closed line.
    std::vector<LineRecord> baseGlowLines;
    // The turret, missile launcher or shield dish.
    std::vector<engine::Point> turretShape;
    std::vector<Triangle> turretTriangles;
    std::vector<engine::Point> turretInsetShape;
    std::vector<Triangle> turretInsetTriangles;
    // Gun and laser turrets: two groups of stripes.
    std::vector<std::vector<LineRecord>> turretStripeGroups;
    std::vector<engine::Point> barrelShape;
    std::vector<Triangle> barrelTriangles;
    // Where the barrel meets the turret, in turret picture coordinates
    // (margin included); saved as "barrel_attach_p_x" and "barrel_attach_p_y".
    engine::Point barrelAttachPoint;
    // Engines: one group of stripes.
    std::vector<std::vector<LineRecord>> engineLineGroups;
    // Reactor core: the outer band between rings A and B, the inner band
    // between rings C and D, each band in its own frame touching the axes.
    std::vector<engine::Point> coreOuterRingA;
    std::vector<engine::Point> coreOuterRingB;
    std::vector<engine::Point> coreInnerRingA;
    std::vector<engine::Point> coreInnerRingB;
    // Radii of rings A, B, C and D; -1 until the reactor builder sets them.
    std::array<float, 4> coreRadii{-1.0f, -1.0f, -1.0f, -1.0f};
    std::vector<Triangle> coreOuterTriangles;
    std::vector<Triangle> coreInnerTriangles;
    std::vector<CoreDot> coreOuterDots;
    std::vector<CoreDot> coreInnerDots;

    // Relative file names of the saved pictures ("PLAYERS//<name>//PART_SPRITES//<token>.png").
    // A picture that was not made keeps its starting value.
    std::string baseSprite = "-";
    // The reactor's outer and inner core bands.
    std::string coreSprite = "-";
    std::string coreTopSprite = "-";
    // The turret, missile launcher or shield dish.
    std::string turretSprite = "-";
    std::string barrelSprite = "-";
    // Circuits and line groups; an armour part's blurred dot replaces it.
    std::string baseDecorSprite;
    std::string gradientTopSprite;

    // Where the score lies in its range: 0 at scoreMin, 1 at scoreCap; 0 for
    // an empty range.
    float norm() const;

    // The base from one corner and two decor pieces, mirrored into four
    // quarters, scaled by `scale` (size / 256); also the inset outline
    // (insetShape, or baseGlowLines for reactors) except for turrets.
    // Draws: corner, decor A, decor B, two decor scales, two decor depths.
    bool buildBaseShape(float scale, engine::RandomGenerator& random = engine::threadRandom(),
                        const PartShapeLibrary& shapes = PartShapeLibrary::instance());
    // Gun (14) and laser (21) turrets: turretScale, the turret outline and the
    // barrel attach point. Draws: top and bottom corner (a laser draws its own
    // pair after the gun's).
    bool buildTurretShape(engine::RandomGenerator& random = engine::threadRandom(),
                        const PartShapeLibrary& shapes = PartShapeLibrary::instance());
    // After buildTurretShape: the inner outline and two stripe groups (six draws).
    bool buildTurretInsetOutlines(engine::RandomGenerator& random = engine::threadRandom());
    // The barrel, with two random add-ons above 64 pixels (two draws each).
    bool buildBarrelShape(float turretScaleValue, engine::RandomGenerator& random = engine::threadRandom());
    // Missile turrets (15): turretScale, outline and inner outline (two draws).
    bool buildMissileTurretShape(engine::RandomGenerator& random = engine::threadRandom(),
                        const PartShapeLibrary& shapes = PartShapeLibrary::instance());
    // Shield generators (29): the dish outline (two draws); turretScale stays.
    bool buildShieldDishShape(engine::RandomGenerator& random = engine::threadRandom(),
                        const PartShapeLibrary& shapes = PartShapeLibrary::instance());
    // Engines (17), without a base: outline with its nozzle cut, inset and
    // one stripe group (two corner draws, the nozzle, three stripe angles).
    bool buildEngineShape(engine::RandomGenerator& random = engine::threadRandom(),
                        const PartShapeLibrary& shapes = PartShapeLibrary::instance());
    // Reactors (18), after buildBaseShape: the core's four rings, two bands,
    // 24 dots and the glow ring.
    bool buildReactorShape(engine::RandomGenerator& random = engine::threadRandom());
};

// Runs the outline builders of the blueprint's unit type in their order:
// reactor base + core; armour base; shield generator base + dish; engine;
// gun and laser turret base + turret + inset outlines + barrel; missile
// turret base + launcher. False (logged) when a builder refused or the unit
// type is no generated part kind.
bool buildPartOutlines(PartBlueprint& blueprint, engine::RandomGenerator& random = engine::threadRandom(),
                        const PartShapeLibrary& shapes = PartShapeLibrary::instance());

// The depth in pixels by which a base of that kind and largest x is inset:
// trunc(trunc(mx * 0.11) * 0.9), shield generators trunc(trunc(mx * 0.11) * 1.5)
// instead of the inner term, reactors trunc(mx * 0.11 * 0.5).
int baseInsetDepth(int32_t unitType, float largestX);

// A draw of `random` spread over low..high as the builders make them:
// draw / (32767 / (high - low)) + low in single precision; low when the
// span is 0 (the draw is made all the same).
float drawBetween(engine::RandomGenerator& random, float low, float high);

// One quarter of a base: the corner piece with the two decors (scaled by 1 to
// 1.5, sunk by up to a fifth of their height) cut out of its top edge and its
// right edge. Empty when nothing is left.
std::vector<engine::Point> buildBaseCornerPiece(const std::vector<engine::Point>& corner,
                                                const std::vector<engine::Point>& decorA,
                                                const std::vector<engine::Point>& decorB,
                                                engine::RandomGenerator& random);

// A circle of 61 points about the centre: angle 0 and then steps of pi/30 in
// single precision while the angle stays below a full turn.
std::vector<engine::Point> coreRing(engine::Point centre, float radius, float step = 0.10471976f);

// The smallest distance from the polygon's centroid to one of its points;
// the largest float for an empty polygon ("ERROR IN SHAPE" below 3 points).
float polygonInnerRadius(const std::vector<engine::Point>& polygon);

// Every point of the base (taken as closed) with four copies of `notch`, a
// quarter turn apart and turned by angleOffset degrees about the base's
// centroid, cut out (cut) or added; computed at 1/100 pixel.
std::vector<engine::Point> stampRotatedCopies(const std::vector<engine::Point>& base,
                                              const std::vector<engine::Point>& notch, float angleOffset, bool cut);

}  // namespace game
