/*
 * Builds a galaxy from one stream of random draws, so the order of calls shapes the result as much
 * as the seed does. placeStarSystems completes each system before looking for its place, because
 * the spacing rule needs the system's extent, and compares it with those already placed. A system
 * stays in a unique_ptr until it has a position, then passes to the galaxy's list. generateGalaxy
 * follows with the graph steps, each relying on what the one before left.
 */
#include "game/galaxy/GalaxyGeneration.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;
using engine::RandomGenerator;

namespace {

constexpr int maxPositionTries = 10000;
constexpr int closeToLimitTries = 9000;
// Keeps systems off the centre, which leaves (0, 0) free to mean that no position was found.
constexpr float innerRadius = 700.0f;
// The nearest placed system must be this far and no farther, beyond both sizes.
constexpr float minSystemGap = 1000.0f;
constexpr float maxSystemGap = 1990.0f;

// One draw divided by `divisor`, the generator's usual form.
float drawOver(RandomGenerator& random, float divisor) {
    // The divisor sets the span: 32767 / 0.819175 is about 40000, so a draw of 16384 gives about
    // 20000.
    return static_cast<float>(random.next()) / divisor;
}

struct StarType {
    BodyColour sun;
    BodyColour planet;
    BodyColour glow;
    BodyColour outline;
    int32_t backgroundId;
};

// createStarSystem picks a row by a draw modulo 5, so that 5 has to follow the number of rows.
constexpr StarType starTypes[] = {
    {{255, 153, 77}, {255, 183, 28}, {255, 183, 28}, {255, 255, 0}, 0},
    {{255, 77, 77}, {237, 51, 26}, {255, 95, 31}, {255, 81, 42}, 0},
    {{255, 153, 77}, {23, 224, 37}, {80, 216, 254}, {23, 224, 37}, 1},
    {{69, 184, 255}, {80, 216, 254}, {80, 216, 254}, {91, 245, 255}, 1},
    {{255, 77, 77}, {227, 20, 210}, {182, 20, 227}, {255, 45, 255}, 1},
};

void paint(PlanetData& body, const StarType& star) {
    body.planetColour = star.planet;
    body.glowColour = star.glow;
    body.outlineColour = star.outline;
}

// Places the moons of a planet, 50000 to 90000 beyond both radii in front of
// it (away from the sun), at least 17000 apart from each other's surfaces.
void addMoons(PlanetData& planet, int count, const StarType& star, RandomGenerator& random) {
    const float r = planet.radius;
    const Point out = unitVector(planet.position);
    for (int m = 0; m < count; ++m) {
        PlanetData moon;
        paint(moon, star);
        // An eighth to a quarter of the planet's radius: 1500 to 3000 for a planet of 12000, where
        // the minimum of 2000 can apply, and 2500 to 5000 for one of 20000.
        moon.radius = drawOver(random, 32767.0f / (r / 4.0f - r / 8.0f)) + r / 8.0f;
        if (moon.radius < 2000.0f) {
            moon.radius = 2000.0f;
        }
        moon.rotationSpeed = 2.0f - random.nextFraction();
        // Ends only when a place is clear; at most 3 moons share an arc of 160 degrees, so there
        // is room. Each retry costs two more draws, so the layout decides how many draws a planet
        // takes.
        for (;;) {
            const float distance = drawOver(random, 0.819175f) + 50000.0f + moon.radius + r;
            const float angle = drawOver(random, 204.79375f) - 80.0f;
            moon.position = planet.position + rotatedDegrees(out, angle) * distance;
            logMessage("CREATING MOON: %d   POS X: %f Y: %f  DIR X: %f Y: %f", m, static_cast<double>(moon.position.x),
                       static_cast<double>(moon.position.y), static_cast<double>(out.x), static_cast<double>(out.y));
            bool clear = true;
            for (const PlanetData& other : planet.moons) {
                if (moon.position.distanceTo(other.position) - other.radius - moon.radius < 17000.0f) {
                    clear = false;
                    break;
                }
            }
            if (clear) {
                break;
            }
        }
        planet.moons.push_back(std::move(moon));
    }
}

// A candidate position 700 to r from the centre: two draws.
Point drawCandidate(float r, RandomGenerator& random) {
    // Needs r above innerRadius, which placeStarSystems ensures: a radius below 968 gives no
    // attempts. The distance is drawn evenly, so candidates lie denser towards the centre.
    const float distance = drawOver(random, 32767.0f / (r - innerRadius)) + innerRadius;
    const float angle = drawOver(random, 32767.0f / 360.0f);
    return rotatedDegrees({distance, 0.0f}, angle);
}

}  // namespace

int galaxySystemAttempts(int radius) {
    const double r = radius;
    const auto area = static_cast<float>(std::numbers::pi * r * r);
    // 823549.66... is the area of a disc of radius 512.
    const double attempts = static_cast<double>(area) / 823549.6645826427 * 0.28;
    // The fraction is cut off, not rounded: radius 15000 gives about 240.3, so 240.
    return attempts < 1.0 ? 0 : static_cast<int>(attempts);
}

std::unique_ptr<StarSystemData> createStarSystem(RandomGenerator& random) {
    auto system = std::make_unique<StarSystemData>();
    system->mapSize = 360000;
    system->sunRadius = drawOver(random, 0.585125f) + 24000.0f;
    // Runs from 0 to 1 as the sun grows from 24000 to 80000, and sets the planet's size, the queen
    // limit and the moon count, so one draw scales the whole system.
    const float scaler = (system->sunRadius - 24000.0f) / 56000.0f;
    system->sizeScaler = scaler;
    const StarType& star = starTypes[random.next() % 5];
    system->sunColour = star.sun;
    system->backgroundColourId = star.backgroundId;

    PlanetData planet;
    paint(planet, star);
    const float angle = drawOver(random, 32767.0f / 360.0f);
    planet.rotationSpeed = 2.0f - random.nextFraction();
    planet.radius = 8000.0f * scaler + 12000.0f;
    const float orbit = drawOver(random, 32767.0f / 60000.0f) + 2.0f * system->sunRadius + 120000.0f;
    planet.position = rotatedDegrees({orbit, 0.0f}, angle);

    system->maxNumberOfQueens = static_cast<int32_t>(4.0f * scaler + 2.0f);
    // Rounded to nearest, plus 1: one moon below a scaler of 0.25, two from there up to 0.75,
    // three from 0.75.
    const int moons = static_cast<int>(std::floor(2.0f * scaler + 0.5f)) + 1;
    logMessage("PLANET_POS X: %f   Y: %f  SCALER: %f  SPREAD: %f  NUM_OF_MOONS: %d",
               static_cast<double>(planet.position.x), static_cast<double>(planet.position.y),
               static_cast<double>(scaler), 80.0, moons);
    addMoons(planet, moons, star, random);

    // Turned at most 70 degrees from the line to the sun, the protection point lies on the
    // planet's sunward side, 45000 to 60000 from its centre; the moons are on the far side.
    const float turn = drawOver(random, 234.05f) - 70.0f;
    const Point towardsSun = rotatedDegrees(unitVector(planet.position) * -1.0f, turn);
    const float distance = 60000.0f - drawOver(random, 2.184466f);
    system->protectionPoints.push_back(planet.position + towardsSun * distance);

    system->planets.push_back(std::move(planet));
    system->extent = 1.5f * orbit;
    return system;
}

std::string makeSystemName(RandomGenerator& random) {
    static constexpr char letters[] = {'L', 'X', 'Y', 'K', 'L', 'V', 'P', 'R', 'F'};
    // Index 2 keeps the fill underscore. Remainders 1, 3, 0, 4, 8 give XK_159. Nothing here checks
    // that a name is new.
    std::string name(6, '_');
    name[0] = letters[random.next() % 9];
    name[1] = letters[random.next() % 9];
    for (std::size_t i = 3; i < 6; ++i) {
        name[i] = static_cast<char>('1' + random.next() % 9);
    }
    return name;
}

Point findSystemPosition(const StarSystemData& system, const std::vector<StarSystemData*>& placed, float radius,
                         RandomGenerator& random) {
    random.next();
    Point candidate = drawCandidate(radius, random);
    if (placed.empty()) {
        logMessage("return first system pos %f %f", static_cast<double>(candidate.x),
                   static_cast<double>(candidate.y));
        return candidate;
    }
    const float ownMargin = mapUnitsPerBattleUnit * system.extent;
    for (int attempt = 0; attempt < maxPositionTries; ++attempt) {
        if (attempt > closeToLimitTries) {
            logMessage("CLOSE TO SEARCH LIMIT FOR SYSTEM: %s", system.name.c_str());
        }
        float smallest = 0.0f;
        bool first = true;
        bool tooClose = false;
        for (const StarSystemData* other : placed) {
            float gap = other->position.distanceTo(candidate) - mapUnitsPerBattleUnit * other->extent - ownMargin;
            if (gap < 0.0f) {
                gap = 0.0f;
            }
            if (first || gap < smallest) {
                smallest = gap;
                first = false;
            }
            if (gap < minSystemGap) {
                tooClose = true;
                // One system too near is enough to refuse the candidate; smallest counts only when
                // the whole list was compared.
                break;
            }
        }
        // Nearest gaps of 1200 and 5000 pass, but 2500 and 5000 fail: a system must also land near
        // an earlier one, so the galaxy grows as a cluster that can be linked.
        if (tooClose || smallest > maxSystemGap) {
            candidate = drawCandidate(radius, random);
            continue;
        }
        return candidate;
    }
    logMessage("NO POS FOUND!!!");
    return {0.0f, 0.0f};
}

void placeStarSystems(GalaxyData& galaxy, int radius, RandomGenerator& random) {
    const int attempts = galaxySystemAttempts(radius);
    std::vector<StarSystemData*> placed;
    placed.reserve(static_cast<std::size_t>(attempts));
    for (int i = 0; i < attempts; ++i) {
        random.next();
        std::unique_ptr<StarSystemData> system = createStarSystem(random);
        system->name = makeSystemName(random);
        const Point position = findSystemPosition(*system, placed, static_cast<float>(radius), random);
        // A drawn position is at least 700 out, so exact zeros mean failure. The unique_ptr frees
        // the dropped system, and its metal and reward draws are not made.
        if (position.x == 0.0f && position.y == 0.0f) {
            logMessage("NO PLACE FOUND FOR SYSTEM: %d", i);
            continue;
        }
        system->position = position;
        system->metalProductionRate = drawOver(random, 109.22334f) + 100.0f;
        system->metalCap = 250.0f * static_cast<float>(system->planets.front().moons.size());
        system->metalProduced = 0.0f;
        system->visitRewardPlutonium = random.nextFraction() <= 0.1f ? 1 : 0;
        // placed only borrows the pointer for later spacing checks; the galaxy's list takes
        // ownership on the next line.
        placed.push_back(system.get());
        galaxy.systems.push_back(system.release());
    }
}

void generateGalaxy(GalaxyData& galaxy, int radius, int seed, PlayerProfile& player, RandomGenerator& random) {
    galaxy.name = "temppinimi";
    galaxy.seed = seed;
    galaxy.radius = static_cast<float>(radius);
    placeStarSystems(galaxy, radius, random);
    // The order matters: reachability follows the links, home must be a system that survives the
    // removal, and resource systems keep their distance from home.
    galaxy.buildNeighbourGraph();
    galaxy.removeUnreachableSystems();
    galaxy.chooseStartSystem(player, random);
    galaxy.chooseResourceSystems(random);
    if (player.turnCount <= 0) {
        player.turnCap = difficultyBalance().TURN_COUNT_TO_REACH;
        logMessage("TURN CAP SET TO: %d", player.turnCap);
    }
}

bool createGalaxy(int radius, int seed, PlayerProfile& player) {
    // Must come before the first draw. A negative seed wraps to its unsigned value.
    engine::gameSrand(static_cast<uint32_t>(seed));
    GalaxyData galaxy;
    generateGalaxy(galaxy, radius, seed, player, engine::threadRandom());
    return galaxy.saveAll(player);
}

}  // namespace game
