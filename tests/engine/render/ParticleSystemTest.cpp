/*
 * Exercises a particle emitter through a probe subclass that records what would have been drawn,
 * so no graphics context is needed. Most tests build an emitter with nothing random in it, advance
 * it with hand-picked time steps and read back counts, clocks and the particle array. Tests of
 * randomness seed the shared visual generator, then replay its draws on a private generator with
 * the same seed and compare both end states. A hidden emitter still emits but leaves its particles
 * as they were born, which lets several tests inspect or edit newborn particles. The fixture
 * resets the hooks, pool and seed shared between tests, and counts live objects to catch leaks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderHooks.h"
#include "support/LogCapture.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

// The base system with its drawing hooks recorded instead of drawn.
class ProbeSystem : public ParticleSystem {
public:
    // A new object starts with one reference and the RefPtr adds its own, so the release leaves
    // the RefPtr as sole owner. A failed init is reported through the expectation, but the system
    // is still returned.
    static RefPtr<ProbeSystem> make(uint32_t total) {
        RefPtr<ProbeSystem> system(new ProbeSystem());
        system->release();
        EXPECT_TRUE(system->initWithTotalParticles(total));
        return system;
    }
    // The base class calls this once for each live particle of a visible update, so the recorded
    // list shows both how many were drawn and where.
    void updateQuadWithParticle(Particle&, const Point& position) override { drawn.push_back(position); }
    void postStep() override { ++postSteps; }

    // Positions in node space. They pile up across updates, so a test that wants a single update's
    // output has to clear the list first.
    std::vector<Point> drawn;
    int postSteps = 0;
};

class ParticleSystemTest : public ::testing::Test {
protected:
    // A pool is pushed only when none is current, since autoreleased objects such as those from
    // Node::create need one. The seed is fixed so that a test which draws random values doesn't
    // depend on the tests run before it.
    void SetUp() override {
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        startObjects_ = Object::liveObjectCount();
        visualRandom().seed(1);
    }
    // The hooks are replaced first because a test may have installed a closure that refers to its
    // own local variables, which are gone by now. The pool must be popped before the count is
    // compared, or autoreleased objects would look like leaks.
    void TearDown() override {
        renderHooks() = RenderHooks();
        AutoreleasePoolStack::instance()->pop();
        EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        visualRandom().seed(1);
    }

    // A gravity emitter with a fixed life and nothing random.
    static RefPtr<ProbeSystem> steadyEmitter(uint32_t total, float rate) {
        // No variance is set, and an end size equal to the start size keeps the size constant. The
        // life of ten seconds outlasts the steps of most tests, so particles die only where a test
        // shortens their life.
        RefPtr<ProbeSystem> system = ProbeSystem::make(total);
        system->setLife(10.0f);
        system->setEmissionRate(rate);
        system->setDuration(ParticleSystem::durationInfinity);
        system->setStartSize(4.0f);
        system->setEndSize(ParticleSystem::startSizeEqualToEndSize);
        return system;
    }

    int64_t startObjects_ = 0;
};

// The generator's value in [-1, 1], as the emitter draws it.
float draw(RandomGenerator& generator) { return generator.nextFraction() * 2.0f - 1.0f; }

// An emission interval is one divided by the rate, and each particle takes one interval off the
// counter. The remainder carries over to the next update.
TEST_F(ParticleSystemTest, EmissionCounterMustExceedTheIntervalAndKeepsTheRest) {
    struct Case {
        float rate;
        float dt;
        uint32_t emitted;
        float counterLeft;
    };
    // In the first row the interval is 0.1: the counter goes from 0.25 to 0.15 to 0.05, which no
    // longer exceeds 0.1, so two particles are born and 0.05 stays.
    const Case cases[] = {
        {10.0f, 0.25f, 2, 0.05f},
        // Exactly one interval is not enough: the counter must pass it.
        {10.0f, 0.1f, 0, 0.1f},
        {100.0f, 1.0f, 20, 0.0f},  // capped by the total; the counter stops growing there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", dt " << c.dt);
        RefPtr<ProbeSystem> system = steadyEmitter(20, c.rate);
        system->update(c.dt);
        EXPECT_EQ(system->getParticleCount(), c.emitted);
        // When the system is full, emission ends because of the total and not because the counter
        // ran down, so the remainder is checked only for the other rows.
        if (c.emitted < 20) {
            EXPECT_NEAR(system->getEmitCounter(), c.counterLeft, 1e-6f);
        }
    }
}

// One second at rate 10 would allow more than three particles, so the total is what stops
// emission. The particles live ten seconds, hence the system is still full at the second update
// and the counter must stay exactly equal. If it went on growing, time spent full would later come
// out as a burst.
TEST_F(ParticleSystemTest, FullSystemStopsCountingAndResumesWhenRoomFrees) {
    RefPtr<ProbeSystem> system = steadyEmitter(3, 10.0f);
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 3u);
    const float counter = system->getEmitCounter();
    system->update(1.0f);
    EXPECT_EQ(system->getEmitCounter(), counter);
}

TEST_F(ParticleSystemTest, DurationStopsEmissionOnceElapsedPassesIt) {
    RefPtr<ProbeSystem> forever = steadyEmitter(1000, 10.0f);
    // Forty steps of 0.25 make ten seconds. About a hundred particles are born in that time, far
    // below the total of 1000, so the limit plays no part here.
    for (int i = 0; i < 40; ++i) {
        forever->update(0.25f);
    }
    EXPECT_TRUE(forever->isActive());
    EXPECT_FLOAT_EQ(forever->getElapsed(), 10.0f);

    RefPtr<ProbeSystem> timed = steadyEmitter(1000, 10.0f);
    // Quarters are exact in binary floating point, so two steps add up to exactly 0.5 and the
    // comparison with the duration is a true tie, not a matter of rounding.
    timed->setDuration(0.5f);
    timed->update(0.25f);
    timed->update(0.25f);
    EXPECT_TRUE(timed->isActive());  // 0.5 has not passed 0.5
    const uint32_t emitted = timed->getParticleCount();
    timed->update(0.25f);
    EXPECT_FALSE(timed->isActive());
    // The third step brings the clock to 0.75, yet 0.5 is read back: stopping sets the elapsed
    // time to the duration and clears the emission counter.
    EXPECT_FLOAT_EQ(timed->getElapsed(), 0.5f);
    EXPECT_EQ(timed->getEmitCounter(), 0.0f);
    const uint32_t afterStop = timed->getParticleCount();
    EXPECT_GT(afterStop, emitted);  // the stopping update still emitted
    timed->update(0.25f);
    EXPECT_EQ(timed->getParticleCount(), afterStop);

    // Restarting makes a finished system active again and puts its clock back to zero; the
    // duration stays as it was set.
    timed->restart();
    EXPECT_TRUE(timed->isActive());
    EXPECT_EQ(timed->getElapsed(), 0.0f);
}

// Every property gets a base value and a variance, and a new particle's value is the base plus the
// variance times a draw in [-1, 1]. Since all draws come from one stream, swapping two of them
// would change every particle for a given seed, and this test pins the order.
TEST_F(ParticleSystemTest, NewParticleDrawsItsRandomValuesInTheFixedOrder) {
    RefPtr<ProbeSystem> system = ProbeSystem::make(10);
    system->setLife(2.0f);
    system->setLifeVar(0.5f);
    system->setSourcePosition(Point(1.0f, 2.0f));
    system->setPosVar(Point(3.0f, 4.0f));
    system->setStartColor({0.5f, 0.5f, 0.5f, 0.5f});
    system->setStartColorVar({0.1f, 0.2f, 0.3f, 0.4f});
    system->setEndColor({0.2f, 0.3f, 0.4f, 0.5f});
    system->setEndColorVar({0.05f, 0.05f, 0.05f, 0.05f});
    system->setStartSize(10.0f);
    system->setStartSizeVar(2.0f);
    system->setEndSize(20.0f);
    system->setEndSizeVar(3.0f);
    system->setStartSpin(5.0f);
    system->setStartSpinVar(1.0f);
    system->setEndSpin(50.0f);
    system->setEndSpinVar(10.0f);
    system->setAngle(90.0f);
    system->setAngleVar(30.0f);
    system->setSpeed(100.0f);
    system->setSpeedVar(20.0f);
    system->setRadialAccel(7.0f);
    system->setRadialAccelVar(1.0f);
    system->setTangentialAccel(-3.0f);
    system->setTangentialAccelVar(2.0f);
    system->setEmissionRate(1.0f);
    system->setDuration(ParticleSystem::durationInfinity);

    // Both generators start from the same seed. The game's generator gets a seed of its own so
    // that the last check can show its state is still 7.
    visualRandom().seed(4242);
    gameSrand(7);
    RandomGenerator expected(4242);
    system->setVisible(false);  // emit without moving
    // At rate 1 the interval is one second, so 1.5 seconds give one particle. A second one would
    // advance the generator past the replay.
    system->update(1.5f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const Particle& p = system->particles()[0];

    // Each replay statement draws at most once, so the order of statements is the order of draws.
    // Two draws in one expression could be evaluated in either order.
    const float ttl = 2.0f + 0.5f * draw(expected);
    EXPECT_FLOAT_EQ(p.timeToLive, ttl);
    EXPECT_FLOAT_EQ(p.pos.x, 1.0f + 3.0f * draw(expected));
    EXPECT_FLOAT_EQ(p.pos.y, 2.0f + 4.0f * draw(expected));
    const float startR = 0.5f + 0.1f * draw(expected);
    EXPECT_FLOAT_EQ(p.color.r, startR);
    const float startG = 0.5f + 0.2f * draw(expected);
    EXPECT_FLOAT_EQ(p.color.g, startG);
    // These two draws stand for the start colour's blue and alpha, which aren't checked but must
    // still be taken from the stream to keep the replay in step.
    draw(expected);
    draw(expected);
    const float endR = 0.2f + 0.05f * draw(expected);
    // Rates of change are the end value minus the start value, spread over the particle's own
    // randomised life and not over the base life of 2.
    EXPECT_FLOAT_EQ(p.deltaColor.r, (endR - startR) / ttl);
    // Green, blue and alpha of the end colour are skipped in the same way.
    draw(expected);
    draw(expected);
    draw(expected);
    const float startSize = 10.0f + 2.0f * draw(expected);
    EXPECT_FLOAT_EQ(p.size, startSize);
    const float endSize = 20.0f + 3.0f * draw(expected);
    EXPECT_FLOAT_EQ(p.deltaSize, (endSize - startSize) / ttl);
    const float startSpin = 5.0f + 1.0f * draw(expected);
    const float endSpin = 50.0f + 10.0f * draw(expected);
    EXPECT_FLOAT_EQ(p.rotation, startSpin);
    EXPECT_FLOAT_EQ(p.deltaRotation, (endSpin - startSpin) / ttl);
    // The angle is randomised in degrees and only then turned into radians; the base of 90 degrees
    // becomes about 1.5708.
    const float a = (90.0f + 30.0f * draw(expected)) * 0.017453292f;
    const float speed = 100.0f + 20.0f * draw(expected);
    EXPECT_FLOAT_EQ(p.direction.x, std::cos(a) * speed);
    EXPECT_FLOAT_EQ(p.direction.y, std::sin(a) * speed);
    EXPECT_FLOAT_EQ(p.radialAccel, 7.0f + 1.0f * draw(expected));
    EXPECT_FLOAT_EQ(p.tangentialAccel, -3.0f + 2.0f * draw(expected));
    // Nothing else was drawn: the visual stream is where the replay left it,
    // and the game's generator was not drawn from at all.
    EXPECT_EQ(visualRandom().state(), expected.state());
    EXPECT_EQ(threadRandom().state(), 7u);
}

// The number of draws per particle is part of the behaviour, because one draw more or less shifts
// every later value of the stream.
TEST_F(ParticleSystemTest, DrawCountsDependOnEndSizeButNotOnEndRadius) {
    struct Case {
        ParticleEmitterMode mode;
        float endSize;
        float endRadius;
        int draws;
    };
    // The sums are 19, 18, 19 and 19. An end size tied to the start size saves a draw, while an
    // end radius tied to the start radius still uses one up.
    const Case cases[] = {
        // life, position 2, colours 8, start size, end size, spins 2, angle, then the mode's own
        {ParticleModeGravity, 5.0f, 0.0f, 1 + 2 + 8 + 2 + 2 + 1 + 3},
        {ParticleModeGravity, ParticleSystem::startSizeEqualToEndSize, 0.0f, 1 + 2 + 8 + 1 + 2 + 1 + 3},
        {ParticleModeRadius, 5.0f, 10.0f, 1 + 2 + 8 + 2 + 2 + 1 + 3},
        {ParticleModeRadius, 5.0f, ParticleSystem::startRadiusEqualToEndRadius, 1 + 2 + 8 + 2 + 2 + 1 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", end size " << c.endSize << ", end radius "
                                        << c.endRadius);
        RefPtr<ProbeSystem> system = steadyEmitter(5, 1.0f);
        system->setEmitterMode(c.mode);
        system->setStartSize(3.0f);
        system->setEndSize(c.endSize);
        system->setStartRadius(40.0f);
        system->setEndRadius(c.endRadius);
        visualRandom().seed(99);
        RandomGenerator expected(99);
        // Only the number of steps matters here, so the replay throws the values away and compares
        // the final states.
        for (int i = 0; i < c.draws; ++i) {
            expected.next();
        }
        system->update(1.5f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        EXPECT_EQ(visualRandom().state(), expected.state());
        const Particle& p = system->particles()[0];
        if (c.endSize == ParticleSystem::startSizeEqualToEndSize) {
            EXPECT_EQ(p.deltaSize, 0.0f);
        }
        // The draw for the end radius was taken all the same, but the radius must not change over
        // the particle's life.
        if (c.mode == ParticleModeRadius && c.endRadius == ParticleSystem::startRadiusEqualToEndRadius) {
            EXPECT_EQ(p.deltaRadius, 0.0f);
        }
    }
}

// Start and end colours and sizes differ on purpose: with a life of zero, dividing their
// difference by the life would give infinite rates, so the rates have to come out as zero instead.
TEST_F(ParticleSystemTest, ParticleBornWithoutLifeGetsNoInfiniteRatesAndDiesUnseen) {
    RefPtr<ProbeSystem> system = steadyEmitter(5, 10.0f);
    system->setLife(0.0f);
    system->setStartColor({1, 1, 1, 1});
    system->setEndColor({0, 0, 0, 0});
    system->setEndSize(8.0f);
    // While hidden, the newborn isn't aged, so it can be inspected before the next visible update
    // removes it.
    system->setVisible(false);
    // With an interval of 0.1, a step of 0.15 gives one particle and leaves 0.05.
    system->update(0.15f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const Particle& p = system->particles()[0];
    EXPECT_EQ(p.timeToLive, 0.0f);
    EXPECT_EQ(p.deltaColor.a, 0.0f);
    EXPECT_EQ(p.deltaSize, 0.0f);
    system->setVisible(true);
    system->setEmissionRate(0.0f);
    // A step of zero length is enough: no life remaining already counts as dead, and a dead
    // particle is dropped before the drawing hook is called. The rate of zero keeps a new one from
    // taking its place.
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->drawn.empty());
}

TEST_F(ParticleSystemTest, GravityModeAcceleratesAndRadiusModeCircles) {
    // A total of one keeps the particle under test at index 0 with nothing else moving.
    RefPtr<ProbeSystem> gravity = steadyEmitter(1, 1.0f);
    gravity->setPositionType(ParticlePositionGrouped);
    gravity->setSpeed(10.0f);  // angle 0: moving along +x
    gravity->setGravity(Point(0.0f, -4.0f));
    gravity->update(1.5f);  // emits at (0, 0), then moves by one step
    ASSERT_EQ(gravity->getParticleCount(), 1u);
    const Particle& g = gravity->particles()[0];
    EXPECT_FLOAT_EQ(g.direction.x, 10.0f);
    // Velocity changes first and position follows with the new velocity: -4 times 1.5 gives -6,
    // and -6 times 1.5 gives the y of -9 below. Moving with the old velocity would leave y at 0.
    EXPECT_FLOAT_EQ(g.direction.y, -6.0f);
    EXPECT_FLOAT_EQ(g.pos.x, 15.0f);
    EXPECT_FLOAT_EQ(g.pos.y, -9.0f);
    ASSERT_EQ(gravity->drawn.size(), 1u);
    EXPECT_EQ(gravity->drawn[0], g.pos);

    RefPtr<ProbeSystem> radius = steadyEmitter(1, 1.0f);
    radius->setPositionType(ParticlePositionGrouped);
    radius->setEmitterMode(ParticleModeRadius);
    radius->setStartRadius(20.0f);
    radius->setEndRadius(10.0f);
    radius->setRotatePerSecond(90.0f);
    radius->update(1.5f);
    const Particle& r = radius->particles()[0];
    // The radius shrinks from 20 to 10 over ten seconds, so after 1.5 seconds it is 18.5. The
    // angle has then turned 135 degrees, and the position is the negated cosine and sine times the
    // radius, about (13.08, -13.08).
    EXPECT_NEAR(r.radius, 20.0f - 10.0f / 10.0f * 1.5f, 1e-4f);
    EXPECT_NEAR(r.angle, 1.5707963f * 1.5f, 1e-5f);
    EXPECT_NEAR(r.pos.x, -std::cos(r.angle) * r.radius, 1e-4f);
    EXPECT_NEAR(r.pos.y, -std::sin(r.angle) * r.radius, 1e-4f);
}

// The particle flies straight up at 90 degrees and gets a rotation of -90, so the sign is turned
// between direction and rotation. The start spin of 33 must have no effect.
TEST_F(ParticleSystemTest, RotationFollowsDirectionWhenAsked) {
    RefPtr<ProbeSystem> system = steadyEmitter(1, 1.0f);
    system->setRotationIsDir(true);
    system->setAngle(90.0f);
    system->setSpeed(5.0f);
    system->setStartSpin(33.0f);
    system->setVisible(false);
    system->update(1.5f);
    EXPECT_NEAR(system->particles()[0].rotation, -90.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhetherParticlesFollowTheNode) {
    struct Case {
        ParticlePositionType type;
        float expectedX;  // where the particle is drawn after the node moved by +10
    };
    // Free and relative particles stay behind (drawn 10 further left in node
    // space); grouped ones follow.
    for (const Case& c : {Case{ParticlePositionFree, -10.0f}, Case{ParticlePositionRelative, -10.0f},
                          Case{ParticlePositionGrouped, 0.0f}}) {
        SCOPED_TRACE(c.type);
        // The parent's offset of 100 is in place before the birth, so it shifts birth and drawing
        // alike and must cancel out. Only the system's own move of 10 may show in the result.
        RefPtr<Node> parent(Node::create());
        RefPtr<ProbeSystem> system = steadyEmitter(1, 1.0f);
        system->setPositionType(c.type);
        parent->addChild(system.get());
        parent->setPosition(Point(100.0f, 0.0f));
        system->update(1.5f);
        // Moving the node after the birth is what separates the types: a grouped particle keeps
        // its place relative to the node, the others keep the place where they were born.
        system->setPosition(Point(10.0f, 0.0f));
        system->drawn.clear();
        // With no time passing, the particle is drawn again without moving by itself.
        system->update(0.0f);
        ASSERT_EQ(system->drawn.size(), 1u);
        EXPECT_FLOAT_EQ(system->drawn[0].x, c.expectedX);
        parent->removeAllChildNodes(true);
    }
}

TEST_F(ParticleSystemTest, PausedParticlesNeitherMoveNorAgeNorEmit) {
    bool paused = true;
    // The hook is asked at each update and sees the local variable by reference, so the test
    // pauses and resumes by assigning to it.
    renderHooks().particlesPaused = [&paused] { return paused; };
    RefPtr<ProbeSystem> system = steadyEmitter(10, 10.0f);
    system->setSpeed(10.0f);
    system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getElapsed(), 0.0f);
    // A paused update ends before the post step as well, so nothing is uploaded.
    EXPECT_EQ(system->postSteps, 0);

    paused = false;
    system->update(0.25f);
    ASSERT_EQ(system->getParticleCount(), 2u);
    // Both snapshots are copies; a reference into the array would compare the particle with
    // itself.
    const Particle before = system->particles()[0];
    paused = true;
    system->update(0.25f);
    const Particle after = system->particles()[0];
    EXPECT_EQ(after.timeToLive, before.timeToLive);
    EXPECT_EQ(after.pos, before.pos);
    // One post step in total, from the only update that wasn't paused.
    EXPECT_EQ(system->postSteps, 1);
}

TEST_F(ParticleSystemTest, InvisibleSystemEmitsAndAgesItsClockButMovesNoParticle) {
    RefPtr<ProbeSystem> system = steadyEmitter(10, 10.0f);
    system->setSpeed(10.0f);
    system->setVisible(false);
    // With an interval of 0.1, the first step emits two and keeps 0.06; the second reaches 0.32,
    // emits three and keeps 0.02, five in all. Steps of 0.25 would end on the interval itself,
    // where rounding decides.
    system->update(0.26f);
    system->update(0.26f);
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.52f);
    EXPECT_FLOAT_EQ(system->particles()[0].timeToLive, 10.0f);
    EXPECT_EQ(system->particles()[0].pos, Point());
    EXPECT_TRUE(system->drawn.empty());
    // The index counts particles handled by the update loop, which a hidden system doesn't enter.
    EXPECT_EQ(system->getParticleIndex(), 0u);
    EXPECT_EQ(system->postSteps, 2);  // the upload still runs
}

// Live particles have to fill the front of the array without gaps, because the update walks only
// the first getParticleCount() entries.
TEST_F(ParticleSystemTest, DeadParticlesAreReplacedByTheLastSoLiveOnesStayPacked) {
    RefPtr<ProbeSystem> system = steadyEmitter(4, 40.0f);
    system->setLife(1.0f);
    system->setVisible(false);
    system->update(0.1f);  // four particles
    ASSERT_EQ(system->getParticleCount(), 4u);
    // Without new births, the count after the update shows the deaths alone.
    system->setEmissionRate(0.0f);
    Particle* particles = system->particles();
    // In a step of 0.2 the first particle dies and the fourth is copied into its slot, which is
    // then handled again and ends at 0.7. The second ends at 0.3. The third dies as the last one
    // left in the array, so nothing needs copying.
    particles[0].timeToLive = 0.1f;
    particles[1].timeToLive = 0.5f;
    particles[2].timeToLive = 0.1f;
    particles[3].timeToLive = 0.9f;
    system->setVisible(true);
    system->update(0.2f);
    ASSERT_EQ(system->getParticleCount(), 2u);
    EXPECT_EQ(system->getParticleIndex(), 2u);
    // Slot 0 now holds what was the fourth particle, so the order of survivors isn't kept and an
    // index doesn't identify a particle across updates.
    EXPECT_FLOAT_EQ(particles[0].timeToLive, 0.7f);
    EXPECT_FLOAT_EQ(particles[1].timeToLive, 0.3f);
}

// Restarting doesn't empty the array by itself; it takes the particles' remaining life away and
// leaves their removal to the update loop. A step of zero length is therefore enough, with the
// rate at zero so that nothing new is born.
TEST_F(ParticleSystemTest, RestartKillsLiveParticlesAtTheNextUpdate) {
    RefPtr<ProbeSystem> system = steadyEmitter(10, 10.0f);
    system->update(0.35f);
    ASSERT_EQ(system->getParticleCount(), 3u);
    system->restart();
    system->setEmissionRate(0.0f);
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AutoRemovedSystemLeavesItsParentWhenTheLastParticleDies) {
    RefPtr<Node> parent(Node::create());
    RefPtr<ProbeSystem> system = steadyEmitter(2, 10.0f);
    system->setLife(0.5f);
    system->setDuration(0.15f);
    system->setAutoRemoveOnFinish(true);
    // The parent holds a reference and so does the local RefPtr, which keeps the system alive for
    // the checks after it has removed itself.
    parent->addChild(system.get());
    // Both particles are born and aged in this step, leaving 0.25 of life, while the clock passes
    // the duration of 0.15 and ends emission.
    system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 2u);
    EXPECT_FALSE(system->isActive());
    // The remaining life is now about 0.05. A finished system stays with its parent as long as a
    // particle lives.
    system->update(0.2f);
    EXPECT_EQ(system->getParent(), parent.get());
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(parent->getChildren()->count(), 0u);
}

TEST_F(ParticleSystemTest, ScaleAndRotationMarkTheSystemTransformDirtyUntilAVisibleUpdate) {
    RefPtr<ProbeSystem> system = steadyEmitter(2, 1.0f);
    EXPECT_FALSE(system->isTransformSystemDirty());
    system->setScale(2.0f);
    EXPECT_TRUE(system->isTransformSystemDirty());
    EXPECT_EQ(system->getScaleX(), 2.0f);
    system->setVisible(false);
    // A hidden update must keep the mark, as no particle has been brought up to date with the new
    // scale yet; the next visible update clears it.
    system->update(0.1f);
    EXPECT_TRUE(system->isTransformSystemDirty());
    system->setVisible(true);
    system->update(0.1f);
    EXPECT_FALSE(system->isTransformSystemDirty());
    system->setRotation(30.0f);
    EXPECT_TRUE(system->isTransformSystemDirty());
    EXPECT_EQ(system->getRotation(), 30.0f);
}

TEST_F(ParticleSystemTest, TooManyParticlesAreRefused) {
    // Built by hand because make() expects the init to succeed. The limit itself is accepted, one
    // more is refused, and a refused system can be initialised again.
    RefPtr<ProbeSystem> system(new ProbeSystem());
    system->release();
    EXPECT_FALSE(system->initWithTotalParticles(ParticleSystem::maxParticleCount + 1));
    EXPECT_TRUE(system->initWithTotalParticles(ParticleSystem::maxParticleCount));
}

TEST_F(ParticleSystemTest, TextureNamesFromAListResolveOnlyBesideIt) {
    struct Case {
        const char* name;
        const char* folder;
        const char* resolved;
    };
    // A usable name loses its directories and gets the list's folder instead. Absolute, climbing,
    // backslash and drive names give an empty result, and the whole name is judged before it is
    // shortened: "fx/../../secret.png" doesn't become "fx/secret.png".
    const Case cases[] = {
        {"glow.png", "fx/", "fx/glow.png"},
        {"sub/glow.png", "fx/", "fx/glow.png"},
        {"fx/glow.png", "fx/", "fx/glow.png"},
        {"glow.png", "", "glow.png"},
        {"", "fx/", ""},
        {"/etc/passwd", "", ""},
        {"/etc/passwd", "fx/", ""},
        {"../../secret.png", "", ""},
        {"fx/../../secret.png", "fx/", ""},
        {"..\\secret.png", "", ""},
        {"c:/secret.png", "", ""},
    };
    Dictionary* list = Dictionary::create();
    for (const Case& c : cases) {
        // Setting the key again replaces the previous name, so one dictionary serves all cases.
        list->setObjectForKey(String::create(c.name), "textureFileName");
        EXPECT_EQ(ParticleSystem::textureFileNameOf(list, c.folder), c.resolved) << c.name << " in " << c.folder;
    }

    // A list naming a texture outside the game folder, with no embedded
    // picture, gets no texture at all (nothing is looked up, so no GL is
    // needed to see it).
    list->setObjectForKey(String::create("1"), "maxParticles");
    // The numbers of a list are stored as text, which is why strings are set here.
    list->setObjectForKey(String::create("1"), "particleLifespan");
    list->setObjectForKey(String::create("/etc/hostname"), "textureFileName");
    RefPtr<ProbeSystem> system(new ProbeSystem());
    system->release();
    // The capture has to exist before the init call whose message it is meant to record.
    LogCapture capture;
    EXPECT_FALSE(system->initWithDictionary(list, ""));
    EXPECT_TRUE(capture.contains("PARTICLE TEXTURE NAME LEAVES THE GAME FOLDER, IGNORED: /etc/hostname"));
    EXPECT_EQ(system->getTexture(), nullptr);
}

}  // namespace
