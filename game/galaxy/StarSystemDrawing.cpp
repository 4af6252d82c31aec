// How a star system draws itself on the galaxy map: the pulse ring of a
// system that wants attention, the fortification pulse, the schematic of its
// sun, planet orbit, planet and moons, the same bodies as glowing dots for
// the map's glow pass, and the home system's stock marker ("1234/5000" under
// the system, the resource symbol over it, a rising change number).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/Easing.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

// Scales the channels from 0 to 255 down to 0 to 1; the alpha is already in that range and passes
// through unchanged.
RgbaColorF bodyColour(const BodyColour& colour, float alpha = 1.0f) {
    return RgbaColorF{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, alpha};
}

const PlayerProfile* ownerOf(const StarSystemData& system) {
    return system.owningGalaxy != nullptr ? system.owningGalaxy->owningPlayer : nullptr;
}

// Degrees a planet turns per second of map time for each unit of its
// rotation speed (1.5: the turn it took per frame at 60 frames a second).
constexpr float planetTurnPerSecond = 1.5f;

// The schematic: sun, orbit, planet and moons; the planets turn by the map
// time since they last did, so they orbit alike at any frame rate.
void drawSchematic(StarSystemData& system, const GalaxyMapView& view, engine::DrawNode* main,
                   engine::DrawNode* orbits) {
    // The map alpha scales the sizes of the bodies and the width of the orbit line, not their
    // colours: a system fades by shrinking, and its dots stay opaque.
    const float a = system.mapAlpha;
    const float z = view.zoom;
    const Point at = view.toScreen(system.position);
    // A system not drawn before gets no turn, otherwise the whole clock so far would be applied in
    // one jump. The lower bound of zero keeps planets still if the clock has gone back.
    const float turnedSeconds =
        system.planetsTurnedAt < 0.0f ? 0.0f : std::max(0.0f, view.clock - system.planetsTurnedAt);
    // Stored on every draw, so a second draw at the same clock value turns nothing.
    system.planetsTurnedAt = view.clock;
    // The floor of 3 keeps a sun visible when zoomed out: a radius of 40000 is 9.8 map units,
    // which gives 19.6 at zoom 1 but only 1.96 at zoom 0.1, where 3 is used instead.
    main->appendDot(at, a * std::max(3.0f, system.sunRadius * mapUnitsPerBattleUnit * z * 2.0f),
                    bodyColour(system.sunColour));
    // The red ring marks metal rewards and mission targets only; the end system and flagged
    // systems are always shown too, but get no ring.
    if (system.poiRewardMetal > 0 || system.isMissionTarget >= 0) {
        main->appendArc(at, systemRingRadius * z, 30, 0.0f, 1.0f, 1.5f, RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f}, true);
    }
    for (PlanetData& planet : system.planets) {
        // Orbits are drawn 1.5 times wider than the map scale: a planet 20000 battle units out
        // lies 7.35 from the sun at zoom 1. Planet sizes are enlarged separately, by 4 times 1.2.
        const Point v = rotatedDegrees(planet.position * (mapUnitsPerBattleUnit * z * 1.5f), planet.mapAngle);
        if (orbits != nullptr) {
            // By the unturned position: the orbit stands to the bit while the
            // planet turns (the map keeps standing orbits in a picture).
            const Point unturned = planet.position * (mapUnitsPerBattleUnit * z * 1.5f);
            orbits->appendCircleOutline(at, std::hypot(unturned.x, unturned.y), 1.2f * a, 27,
                                        RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f});
        }
        main->appendDot(at + v, planet.radius * mapUnitsPerBattleUnit * z * 4.0f * 1.2f * a,
                        bodyColour(planet.planetColour));
        // The angle advances by elapsed time: a rotation speed of 2 over 0.1 seconds adds 0.3
        // degrees. drawOverlay reads the stored angle without advancing it, so drawing the glow
        // does not speed the planets up.
        planet.mapAngle += planet.rotationSpeed * planetTurnPerSecond * turnedSeconds;
        // Each planet overwrites this, so the last planet's place remains; a system without
        // planets keeps its former value.
        system.screenPosition = at + v;
        for (const PlanetData& moon : planet.moons) {
            // Moon positions are relative to the sun, so the offset is added to the sun's place
            // and not to the planet's, and turning by the planet's angle keeps the group together.
            // The extra 1.35 pulls moons clear of the enlarged planet: a moon at 22000 lands at
            // about 10.9 at zoom 1, against 7.35 for a planet at 20000.
            const Point m = rotatedDegrees(moon.position * (mapUnitsPerBattleUnit * z * 1.5f * 1.35f), planet.mapAngle);
            main->appendDot(at + m, moon.radius * mapUnitsPerBattleUnit * z * 4.0f * 1.2f * 2.0f * a,
                            bodyColour(planet.planetColour));
        }
    }
}

}  // namespace

// drawMap and drawOverlay both ask this, so the schematic and its glow lift the fog for the same
// systems.
bool StarSystemData::alwaysShown() const {
    return poiRewardMetal > 0 || isMissionTarget >= 0 || isEndSystem || poiFlag == 1;
}

void StarSystemData::drawMap(engine::DrawNode* rings, engine::DrawNode* lines) {
    const GalaxyMapHost* host = galaxyMapHost();
    if (host == nullptr || rings == nullptr || lines == nullptr) {
        return;
    }
    const GalaxyMapView& view = host->view();
    const float z = view.zoom;
    const Point at = view.toScreen(position);
    // Comes before the visibility test, which the developer view passes anyway; the circle has a
    // fixed radius of 2000 map units.
    if (view.developerView && poiRewardMetal > 0) {
        lines->appendCircleOutline(at, 2000.0f * z, 1.5f, 60, RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f});
    }
    if (!visible && !view.developerView) {
        return;
    }
    const PlayerProfile* owner = ownerOf(*this);
    const bool isHome = isStartSystem;
    // The pulses are drawn before the map alpha is tested, so a visible system still shows them
    // while its bodies are hidden by the fog.
    if (const auto ring = systemPulseRing(*this, isHome); ring.has_value()) {
        // Runs from 0 to 1 every two seconds while the ring grows and fades: at clock 7.5 it is
        // 0.75, which leaves an alpha of 0.25.
        const float f = std::fmod(view.clock, 2.0f) / 2.0f;
        RgbaColorF colour = ring->color;
        colour.a = 1.0f - f;
        rings->appendCircleOutline(at, ring->radius * smootherstep(f) * z, 3.0f, 60, colour);
    }
    // A shot time of zero or less means no pulse. The pulse lasts 1.5 seconds on the menu clock,
    // not the map clock, because the shot time is compared with that one; it is magenta for a
    // defence fort and green otherwise.
    if (conquerState == 2 && fortShotTimes[0] > 0.0f && menuClock - fortShotTimes[0] < 1.5f) {
        const float s = smootherstep(std::min(menuClock - fortShotTimes[0], 1.5f) / 1.5f);
        const RgbaColorF colour = fortificationType == FortificationDefence ? RgbaColorF{1.0f, 0.0f, 1.0f, 1.0f - s}
                                                                             : RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f - s};
        rings->appendCircleOutline(at, 700.0f * s * z, 5.0f, 60, colour);
    }
    (void)owner;
    // The schematic, with the fog lifted for systems that always show.
    if (alwaysShown()) {
        // Written to the member and not to a local copy, so the test below and later readers such
        // as updateSprite see the lifted fog as well.
        mapAlpha = 1.0f;
    }
    if (!view.developerView && mapAlpha <= 0.0f) {
        return;
    }
    drawSchematic(*this, view, lines, view.orbitLines);
}

void StarSystemData::drawOverlay(engine::DrawNode* overlay) {
    const GalaxyMapHost* host = galaxyMapHost();
    if (host == nullptr || overlay == nullptr || !visible) {
        return;
    }
    if (alwaysShown()) {
        mapAlpha = 1.0f;
    }
    if (mapAlpha <= 0.0f) {
        return;
    }
    const GalaxyMapView& view = host->view();
    const float a = mapAlpha;
    const float z = view.zoom;
    const float j = view.jitterAt(objectId);
    const Point at = view.toScreen(position);
    // The jitter is added outside the alpha, so it changes the sun's size by the same amount
    // however faded the system is. The outer 1.5 also applies to the floor, making the smallest
    // glow 4.5 before jitter at full alpha.
    overlay->appendDot(at, j + a * std::max(3.0f, sunRadius * mapUnitsPerBattleUnit * z * 1.5f) * 1.5f,
                       bodyColour(sunColour));
    for (const PlanetData& planet : planets) {
        // Positions and sizes must use the same factors as drawSchematic, or the glow would slide
        // off the bodies it belongs to.
        const Point v = rotatedDegrees(planet.position * (mapUnitsPerBattleUnit * z * 1.5f), planet.mapAngle);
        overlay->appendDot(at + v, planet.radius * mapUnitsPerBattleUnit * z * 4.0f * 1.2f * a,
                           bodyColour(planet.planetColour));
        for (const PlanetData& moon : planet.moons) {
            const Point m = rotatedDegrees(moon.position * (mapUnitsPerBattleUnit * z * 1.5f * 1.35f), planet.mapAngle);
            overlay->appendDot(at + m, moon.radius * mapUnitsPerBattleUnit * z * 4.0f * 1.2f * 2.0f * a,
                               bodyColour(planet.planetColour));
        }
    }
}

// Draws the marker by hand: its nodes have no parent, so each call places them and visits them
// itself. Other systems than the home one return early and never create any nodes.
void StarSystemData::updateSprite() {
    const GalaxyMapHost* host = galaxyMapHost();
    PlayerProfile* owner = owningGalaxy != nullptr ? owningGalaxy->owningPlayer : nullptr;
    if (host == nullptr || owner == nullptr || !isStartSystem) {
        return;
    }
    const GalaxyMapView& view = host->view();
    if (!view.developerView && mapAlpha <= 0.0f) {
        return;
    }
    // The first slot stands for all four. The slot order is fixed by this block, and the casts
    // below depend on it: slot 0 is a sprite, slots 2 and 3 are labels.
    if (homeMarker[0] == nullptr) {
        homeMarker[0] = createSprite("resource_symbol_real_64.png", Point(0.5f, 0.5f), Point(), nullptr, 0, 0.25f);
        homeMarker[1] = createSprite("ship_health_symbol_ms.png", Point(0.5f, 0.0f), Point(), nullptr, 0, 1.0f);
        homeMarker[2] = createLabel("futurism_16p.fnt", "", Point(0.5f, 1.0f), Point(), nullptr, 0, 1.0f);
        homeMarker[3] = createLabel("futurism_16p.fnt", "", Point(0.5f, 0.0f), Point(), nullptr, 0, 1.0f);
        for (engine::Node* node : homeMarker) {
            if (node != nullptr) {
                // With no parent to hold the nodes, this reference keeps them for later frames;
                // the destructor releases it.
                node->retain();
            }
        }
    }
    const float z = view.zoom;
    // The constant part keeps symbol and label apart from the system when zoomed out: the lift is
    // 24 at zoom 1 and still 13.2 at zoom 0.1.
    const float lift = 12.0f * z + 12.0f;
    const Point symbolAt = view.toScreen(position + Point(0.0f, 300.0f)) + Point(0.0f, lift);
    const Point labelAt = view.toScreen(position - Point(0.0f, 300.0f)) - Point(0.0f, lift);
    if (auto* symbol = static_cast<engine::Sprite*>(homeMarker[0]); symbol != nullptr) {
        symbol->setPosition(symbolAt);
        symbol->setScale(0.25f);
        symbol->visit();
    }
    if (auto* label = static_cast<engine::LabelBMFont*>(homeMarker[2]); label != nullptr) {
        // The cast drops any fraction of the stock for the text, while the hue below is computed
        // from the uncut value.
        label->setLabelText(ratioText(static_cast<int32_t>(owner->homeSystemResources), owner->survivalResourceTarget));
        label->setColor(colorFromHsl(homeStockHue(owner->homeSystemResources, owner->survivalResourceTarget), 100, 50));
        label->setPosition(labelAt);
        label->visit();
    }
    auto* change = static_cast<engine::LabelBMFont*>(homeMarker[3]);
    if (owner->homeDamageTime > 0.0f && change != nullptr) {
        // Goes from 0 to 1 in two seconds: half a second after the change it is 0.25, so the
        // number has risen by 12.5 and its opacity is 191. A change of zero is shown in green,
        // like a gain.
        const float p = std::min(menuClock - owner->homeDamageTime, 2.0f) * 0.5f;
        change->setLabelText(std::to_string(owner->homeDamageAmount));
        change->setColor(owner->homeDamageAmount >= 0 ? engine::RgbColor{0, 255, 0} : engine::RgbColor{255, 0, 0});
        change->setPosition(symbolAt + Point(0.0f, 50.0f * p));
        change->setOpacity(static_cast<uint8_t>(std::clamp(1.0f - p, 0.0f, 1.0f) * 255.0f));
        change->visit();
        if (p >= 1.0f) {
            // Ends the display by failing the test above on later frames. The time lives in the
            // player's profile, which is why this method needs a profile it can write to.
            owner->homeDamageTime = -1.0f;
        }
    }
}

}  // namespace game
