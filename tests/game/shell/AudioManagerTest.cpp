/*
 * Checks the game's sound manager by playing sounds through its mixing system and measuring peak
 * samples, voice counts, log lines and random generator states. The fixture builds a game folder,
 * sets the shared settings and opens the manager on a loopback output, so no audio device is
 * needed. Tests then set zoom, listener or view, play sounds and move time on in two separate
 * ways: frameTick drives the manager's clock, fades and removals, while render mixes output. The
 * last test asks for a device instead and accepts silence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/platform/audio/AudioChannelGroup.h"
#include "engine/platform/audio/AudioSound.h"
#include "engine/platform/audio/AudioSystem.h"
#include "game/shell/AudioManager.h"
#include "game/shell/BattleAudioView.h"
#include "game/shell/GameSettings.h"
#include "game/shell/SoundObject.h"
#include "game/shell/SoundUnit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ToneFile.h"

using namespace game;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;
constexpr int rate = 48000;

// The battle layer as the manager sees it: battle points map to the screen
// through a plain offset.
class FakeBattleView : public BattleAudioView {
public:
    engine::Point battleToScreen(const engine::Point& p) const override { return p + offset; }
    engine::Size designSize() const override { return {1000.0f, 600.0f}; }
    engine::Point offset{0.0f, 0.0f};
};

// Stands for a ship or missile that a sound follows. A test moves it through position and stores
// the object returned by playSound in soundObject, the link that the manager sets back to null
// when it drops the sound.
class FakeUnit : public SoundUnit {
public:
    engine::Point soundPosition() const override { return position; }
    engine::Point position;
};

// The jitter the next play will draw: its second value from the visual stream.
float nextJitter() {
    // Works on a copy, so asking for the jitter does not use up the draws the next play needs. The
    // pitch takes the first value. A second value of 16383 gives 0.9 + 0.1 = 1.0, the unchanged
    // level. Call it directly before the play, and not for a sound that draws a variant first,
    // because that shifts the order by one.
    engine::RandomGenerator copy(engine::visualRandom().state());
    copy.next();
    return 0.9f + static_cast<float>(copy.next()) / 163834.97f;
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game folder: SOUNDS holds the generated sounds (linked) and test files.
        fs::create_directories(folder.file("SOUNDS"));
        for (const auto& entry : fs::directory_iterator(TESSARY_ASSETS_DIR "/SOUNDS")) {
            if (!skipped(entry.path().filename().string())) {
                // create_symlink throws if the name is already taken, so a file that a test has
                // put here beforehand must be named by skipped.
                fs::create_symlink(entry.path(), folder.file("SOUNDS/" + entry.path().filename().string()));
            }
        }
        ASSERT_TRUE(testing_support::writeToneFile(folder.file("SOUNDS/test_tone.wav"), 1.0, 100.0, rate));
        folder.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder.path());
        engine::setLogFolder(folder.path());
        engine::setHeadless(true);
        GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
        // The settings object is shared by all tests in the process, so the volumes and the mute
        // flag are set again here. A full-scale interface sound of base volume 1 then peaks at 0.5
        // times its jitter.
        GameSettings& settings = GameSettings::instance();
        settings.volumeSfx = 1.0f;
        settings.volumeMaster = 0.5f;
        settings.volumeAmbience = 1.0f;
        settings.muteSounds = false;
        engine::visualRandom().seed(1234);
        manager = std::make_unique<AudioManager>(AudioManager::Output::Loopback, rate);
    }

    void TearDown() override {
        // The manager goes first, while the folders it was built with are still set. The exit
        // handler is cleared because the settings outlive the fixture and would otherwise keep
        // this one installed.
        manager.reset();
        GameSettings::setExitHandler(nullptr);
        engine::setGameFolder("");
        engine::setLogFolder("");
    }

    virtual bool skipped(const std::string&) const { return false; }

    // Mixes `seconds` of output; the loudest sample of the left channel.
    float render(double seconds) {
        float peak = 0.0f;
        // 480 frames of two interleaved floats, which is 10 ms at 48000 frames per second.
        std::vector<float> block(2 * 480);
        // Mixes whole blocks and so rounds up: 0.3 seconds is 14400 frames, or 30 blocks, and
        // 0.001 seconds would still mix one full block.
        for (int done = 0; done < static_cast<int>(seconds * rate); done += 480) {
            manager->audioSystem().renderLoopback(block.data(), 480);
            for (std::size_t i = 0; i < block.size(); i += 2) {
                peak = std::max(peak, std::fabs(block[i]));
            }
        }
        return peak;
    }

    int voices() { return manager->audioSystem().playingVoiceCount(); }

    TempDir folder;
    std::unique_ptr<AudioManager> manager;
};

TEST_F(AudioManagerTest, EveryGeneratedSoundLoads) {
    EXPECT_EQ(manager->registeredSoundCount(), 55u);
    for (int id = 0; id <= 75; ++id) {
        engine::AudioSound* sound = manager->sound(static_cast<SoundId>(id));
        // A base volume above 0 marks an id that has an entry. The ids have gaps, and an id in a
        // gap must give a null sound.
        if (manager->baseVolume(static_cast<SoundId>(id)) > 0.0f) {
            ASSERT_NE(sound, nullptr) << id;
            EXPECT_GT(sound->lengthMs(), 20u) << id;
        } else {
            EXPECT_EQ(sound, nullptr) << id;
        }
    }
    EXPECT_TRUE(manager->sound(SoundId::Ambience)->isLooping());
    EXPECT_TRUE(manager->sound(SoundId::QueenEngineLoop)->isLooping());
    EXPECT_FALSE(manager->sound(SoundId::MissileFlight)->isLooping());
    EXPECT_NE(manager->sound(SoundId::ResearchFail), nullptr) << "decoded from its content";
    EXPECT_NE(manager->sound(SoundId::WindowSlideIn), manager->sound(SoundId::WindowSlideOut))
        << "rows sharing a file are separate sounds";
    EXPECT_FLOAT_EQ(manager->baseVolume(SoundId::RemoveShipPart), 0.01f);

    // An id without an entry plays nothing and draws nothing.
    const uint32_t state = engine::visualRandom().state();
    EXPECT_EQ(manager->playSound(static_cast<SoundId>(3), AudioChannel::Hud, false, true, nullptr, 5.0f, 5.0f),
              nullptr);
    EXPECT_EQ(voices(), 0);
    EXPECT_EQ(engine::visualRandom().state(), state);
}

TEST_F(AudioManagerTest, DelayedPlayStartsOnTheFirstTickAfterItsDelay) {
    LogCapture capture;
    // The null result here means queued, not refused: the play waits in delayedSounds until the
    // clock passes its delay.
    EXPECT_EQ(manager->playSound(SoundId::TextNotification, AudioChannel::Hud, false, false, nullptr, 0.0f, 0.0f, 1.0f),
              nullptr);
    EXPECT_TRUE(capture.contains("CREATING DELAYD SFX: 7  WITH DELAY: 1.000000  MANAGER_TIME: 0.000000"));
    ASSERT_EQ(manager->delayedSounds().size(), 1u);
    // Four steps of 0.25 bring the clock to exactly 1.0, which a float holds without rounding. The
    // delay must be exceeded and not just reached, so the sound starts at the fifth step, at 1.25.
    for (int tick = 1; tick <= 4; ++tick) {
        manager->frameTick(0.25f);
        EXPECT_EQ(voices(), 0) << "clock " << manager->clock;
    }
    EXPECT_FLOAT_EQ(manager->clock, 1.0f);
    manager->frameTick(0.25f);
    EXPECT_EQ(voices(), 1);
    EXPECT_TRUE(manager->delayedSounds().empty());
    EXPECT_TRUE(capture.contains("PLAYED DELAYD SOUND OBJECT: 1.250000"));
    EXPECT_TRUE(capture.contains("SOUND DELAY OBJECT REMOVED"));

    // A delay of 0 or less plays at once.
    manager->playSound(SoundId::TextNotification, AudioChannel::Hud, false, false, nullptr, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(voices(), 2);
    EXPECT_TRUE(manager->delayedSounds().empty());
}

TEST_F(AudioManagerTest, PointDefenceIsRefusedBeforeAnyBattle) {
    const uint32_t state = engine::visualRandom().state();
    EXPECT_EQ(manager->farZoomFactor, 0.0f);
    EXPECT_EQ(manager->playSound(SoundId::PointDefence, AudioChannel::Turrets, false, true, nullptr, 100.0f, 100.0f),
              nullptr);
    EXPECT_EQ(voices(), 0);
    EXPECT_EQ(engine::visualRandom().state(), state) << "refused before drawing its variant";
}

TEST_F(AudioManagerTest, EleventhSimultaneousPointDefenceShotFails) {
    // Set by hand, since a factor of 0 would refuse the shots for a different reason than the
    // limit under test.
    manager->farZoomFactor = 1.0f;
    engine::RandomGenerator expected(engine::visualRandom().state());
    const uint32_t gameState = engine::threadRandom().state();
    for (int shot = 0; shot < 10; ++shot) {
        SoundObject* object =
            manager->playSound(SoundId::PointDefence, AudioChannel::Turrets, false, true, nullptr, 100.0f, 100.0f);
        ASSERT_NE(object, nullptr) << shot;
        EXPECT_TRUE(object->soundId >= 65 && object->soundId <= 67);
        // Each shot draws its variant, one of the ids 65 to 67, then its pitch and its volume. The
        // copy is advanced by the same three, so ten shots must leave both generators 30 draws
        // further on.
        for (int draw = 0; draw < 3; ++draw) {
            expected.next();
        }
    }
    EXPECT_EQ(engine::visualRandom().state(), expected.state()) << "three draws per shot";
    EXPECT_EQ(engine::threadRandom().state(), gameState) << "sounds never draw from the game's generator";
    EXPECT_EQ(manager->playSound(SoundId::PointDefence, AudioChannel::Turrets, false, true, nullptr, 100.0f, 100.0f),
              nullptr);
    EXPECT_EQ(voices(), 10);
    EXPECT_TRUE(manager->playSound(SoundId::LaserTurret, AudioChannel::Turrets, false, true, nullptr, 1.0f, 1.0f))
        << "other turret sounds are not limited";

    render(0.4);  // the bursts are over
    EXPECT_NE(manager->playSound(SoundId::PointDefence, AudioChannel::Turrets, false, true, nullptr, 100.0f, 100.0f),
              nullptr);
}

TEST_F(AudioManagerTest, HudToneLevelComesFromBaseVolumeJitterAndGroups) {
    manager->registerSound(static_cast<SoundId>(99), false, 0.5f, -1, "test_tone.wav", "");
    manager->zoomVolume = 0.3f;  // interface sounds ignore the zoom
    const float jitter = nextJitter();
    engine::RandomGenerator afterPlay(engine::visualRandom().state());
    afterPlay.next();
    afterPlay.next();
    // Null does not mean failure here: the sound plays, but a play that does not ask for tracking
    // hands out no object.
    EXPECT_EQ(manager->playSound(static_cast<SoundId>(99), AudioChannel::Hud), nullptr);
    EXPECT_EQ(engine::visualRandom().state(), afterPlay.state()) << "two draws: pitch, then volume";
    // base 0.5 x jitter x hud 1 x sfx 1.0 x master 0.5
    EXPECT_NEAR(render(0.3), 0.25f * jitter, 1e-3f);

    // The first tone must be over before the next is measured, or render would report the peak of
    // the two mixed together.
    manager->audioSystem().update();
    render(1.0);  // let it end
    manager->zoomVolume = 0.5f;
    const float secondJitter = nextJitter();
    manager->playSound(static_cast<SoundId>(99), AudioChannel::Explosion);
    // 0.25 is again base 0.5 x master 0.5. The explosion channel multiplies in the zoomVolume of
    // 0.5, so a jitter of 1.0 would give a peak of 0.125.
    EXPECT_NEAR(render(0.3), 0.25f * secondJitter * 0.5f, 1e-3f) << "battle channels follow the zoom";
}

TEST_F(AudioManagerTest, MuteSilencesAmbience) {
    manager->playSound(SoundId::Ambience, AudioChannel::Ambience, true);
    EXPECT_GT(render(1.0), 0.005f);
    GameSettings::instance().muteSounds = true;
    manager->applyVolumeSettings();
    render(0.05);
    EXPECT_EQ(render(0.5), 0.0f);
    EXPECT_EQ(voices(), 1) << "muted, not stopped";
    GameSettings::instance().muteSounds = false;
    // No new play is needed: the looping voice kept running while muted, so it is heard again.
    manager->applyVolumeSettings();
    render(0.05);
    EXPECT_GT(render(1.0), 0.005f);
}

TEST_F(AudioManagerTest, PausingTheBattleHoldsBattleSoundsOnly) {
    manager->registerSound(static_cast<SoundId>(99), false, 1.0f, -1, "test_tone.wav", "");
    manager->playSound(static_cast<SoundId>(99), AudioChannel::Engines);
    manager->pauseBattleGroups(true);
    render(0.05);
    EXPECT_EQ(render(0.2), 0.0f);
    manager->playSound(SoundId::MouseClick, AudioChannel::Hud);
    EXPECT_GT(render(0.05), 0.0f);
    manager->pauseBattleGroups(false);
    EXPECT_GT(render(0.2), 0.3f);
}

TEST_F(AudioManagerTest, ZoomedFarOutBattleSoundsAreDropped) {
    // Small but not 0: a battle sound this faint is dropped outright, so it takes up no voice. The
    // click below uses an interface channel, which ignores the zoom.
    manager->zoomVolume = 0.005f;
    EXPECT_EQ(manager->playSound(SoundId::Explosion, AudioChannel::Explosion, false, false, nullptr, 10.0f, 10.0f),
              nullptr);
    EXPECT_EQ(voices(), 0);
    manager->playSound(SoundId::MouseClick, AudioChannel::Hud);
    EXPECT_EQ(voices(), 1);
}

TEST_F(AudioManagerTest, BattleFeedGivesZoomVolumeAndFarZoomFactor) {
    struct Case {
        float zoom, zoomOut, zoomVolume, farZoomFactor;
    };
    // zoomOut is 1 / zoom - 1, and the volume is (1 - zoomOut / 40) to the power 2.321928, never
    // below 0. Zoom 1/21 gives zoomOut 20, and 0.5 to that power is 0.2. Zoom 0.02 gives 49, past
    // the end, so 0. The far factor reaches 0.5 at 0.074 and 1 at 0.084. Zoom 0 divides to
    // infinity and must still end in plain zeros.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 1.0f},
        {0.5f, 1.0f, std::pow(1.0f - 1.0f / 40.0f, 2.321928f), 1.0f},
        {1.0f / 21.0f, 20.0f, 0.2f, 0.0f},
        {0.074f, 1.0f / 0.074f - 1.0f, std::pow(1.0f - (1.0f / 0.074f - 1.0f) / 40.0f, 2.321928f), 0.5f},
        {0.084f, 1.0f / 0.084f - 1.0f, std::pow(1.0f - (1.0f / 0.084f - 1.0f) / 40.0f, 2.321928f), 1.0f},
        {0.02f, 49.0f, 0.0f, 0.0f},
        {0.0f, INFINITY, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        manager->applyBattleFeed({12.0f, -7.0f}, c.zoom);
        EXPECT_FLOAT_EQ(manager->zoomOut, c.zoomOut) << c.zoom;
        EXPECT_NEAR(manager->zoomVolume, c.zoomVolume, 1e-5f) << c.zoom;
        EXPECT_NEAR(manager->farZoomFactor, c.farZoomFactor, 1e-4f) << c.zoom;
    }
    EXPECT_EQ(manager->listenerX, 12.0f);
    EXPECT_EQ(manager->listenerY, -7.0f);
}

TEST_F(AudioManagerTest, PositionalVolumeFallsOffAroundListenerAndScreenCentre) {
    EXPECT_EQ(manager->positionalSoundVolume(0.0f, 100.0f, 0.0f, 0.0f), 0.0f) << "no battle, no position";
    FakeBattleView view;
    view.offset = {-5000.0f, -5000.0f};  // the listener's surroundings are far off screen
    // A plain pointer to an object on this test's stack. The manager lives until TearDown, so the
    // pointer is set back to null before the view goes away.
    manager->battleView = &view;
    manager->listenerX = 1000.0f;
    manager->listenerY = 1000.0f;
    struct Case {
        float inner, outer, x, y, expected;
    };
    // Between the radii the loss follows the same curve as the zoom: 200 away with radii 100 and
    // 300 is half the span, and 0.5 to the power 2.321928 is 0.2. With both radii at 0 there is no
    // span to divide by, and one unit away is already silent.
    const Case cases[] = {
        {100.0f, 300.0f, 1000.0f, 1000.0f, 1.0f},  // at the listener
        {100.0f, 300.0f, 1100.0f, 1000.0f, 1.0f},  // on the inner radius
        {100.0f, 300.0f, 1200.0f, 1000.0f, 0.2f},  // half the span
        {100.0f, 300.0f, 1000.0f, 1300.0f, 0.0f},  // on the outer radius
        {100.0f, 300.0f, 3000.0f, 3000.0f, 0.0f},  // far away
        {0.0f, 0.0f, 1000.0f, 1000.0f, 1.0f},      // no span: a hard edge
        {0.0f, 0.0f, 1001.0f, 1000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(manager->positionalSoundVolume(c.inner, c.outer, c.x, c.y), c.expected, 1e-5f)
            << c.x << "," << c.y;
    }
    // Far from the listener but near the screen centre (500, 300) it is loud.
    view.offset = {0.0f, 0.0f};
    EXPECT_NEAR(manager->positionalSoundVolume(0.0f, 10.0f, 500.0f, 300.0f), 1.0f, 1e-5f);
    // The listener is over 700 away with an outer radius of 10, so only the screen part counts.
    // 625 from the centre is 375 past a full-volume zone of 250, half of the 750 left up to the
    // screen width of 1000, which gives 0.2 again.
    EXPECT_NEAR(manager->positionalSoundVolume(0.0f, 10.0f, 500.0f + 250.0f + 375.0f, 300.0f), 0.2f, 1e-5f);
    manager->zoomVolume = 0.5f;
    EXPECT_NEAR(manager->positionalSoundVolume(0.0f, 10.0f, 500.0f, 300.0f), 0.5f, 1e-5f);
    manager->battleView = nullptr;
}

TEST_F(AudioManagerTest, PositionalPlaysAreSilentOutsideABattleAndPlacedInside) {
    SoundObject* outside =
        manager->playSound(SoundId::Explosion, AudioChannel::Explosion, false, true, nullptr, 50.0f, 50.0f);
    ASSERT_NE(outside, nullptr);
    // The play succeeds and is tracked, but at volume 0, because without a battle view there is no
    // distance to judge by.
    EXPECT_EQ(outside->channel.volume(), 0.0f);
    EXPECT_EQ(manager->playSound(SoundId::Explosion, AudioChannel::Explosion, false, true), nullptr)
        << "no position and no unit: nothing is tracked";
    EXPECT_EQ(manager->soundObjects().size(), 1u);

    FakeBattleView view;
    // Puts the hit below at x = -17000 on the screen, so nearness to the screen centre adds
    // nothing to its volume.
    view.offset = {-20000.0f, 0.0f};
    manager->battleView = &view;
    manager->applyBattleFeed({0.0f, 0.0f}, 0.074f);  // farZoomFactor 0.5
    // Big hits carry W..5W around the listener: 3000 away is 2000 into a 4000 span.
    const float jitter = nextJitter();
    SoundObject* hit =
        manager->playSound(SoundId::Explosion, AudioChannel::Explosion, false, true, nullptr, 3000.0f, 0.01f);
    ASSERT_NE(hit, nullptr);
    // The plain factors make 0.5 x 0.2 x 0.5 = 0.05. At zoom 0.074 zoomVolume is about 0.418 and
    // enters twice, so the level is about 0.0088 times the jitter.
    const float expected = 0.5f * 0.2f * manager->zoomVolume * 0.5f * jitter * manager->zoomVolume;
    EXPECT_NEAR(hit->channel.volume(), expected, 1e-5f);
    EXPECT_EQ(hit->soundId, 55);
    EXPECT_FLOAT_EQ(hit->length, 2.0f);
    // The serials follow each other without a gap: the untracked play between the two used none.
    EXPECT_EQ(hit->serial, outside->serial + 1);
    manager->battleView = nullptr;
}

TEST_F(AudioManagerTest, FollowingSoundsTrackTheirUnitUntilStopped) {
    FakeBattleView view;
    view.offset = {-20000.0f, 0.0f};  // only the distance to the listener counts
    manager->battleView = &view;
    manager->applyBattleFeed({0.0f, 0.0f}, 1.0f);
    FakeUnit missile;
    missile.radius = 20.0f;
    missile.position = {10.0f, 0.0f};
    SoundObject* flight =
        manager->playSound(SoundId::MissileFlight, AudioChannel::Turrets, false, true, &missile, 0.0f, 0.0f);
    ASSERT_NE(flight, nullptr);
    missile.soundObject = flight;
    EXPECT_EQ(flight->channel.volume(), 0.0f) << "a missile's flight starts silent";
    // Distance 10 is inside the radius of 20, so only the fade lowers the level: after 0.25 it is
    // half of 0.1, and after 0.75 in all it stays at 0.1 instead of growing past it.
    manager->frameTick(0.25f);
    EXPECT_NEAR(flight->channel.volume(), 0.1f * 0.5f, 1e-6f) << "fading in";
    manager->frameTick(0.5f);
    EXPECT_NEAR(flight->channel.volume(), 0.1f, 1e-6f);
    // Lowered by hand once the fade is over, and the next tick must keep it. 50 is half of the way
    // from 20 to 80, so the level is 0.5 x 0.2 x 0.1 = 0.01.
    flight->volume = 0.5f;
    missile.position = {50.0f, 0.0f};  // half way from radius to 4 x radius
    manager->frameTick(0.1f);
    EXPECT_NEAR(flight->channel.volume(), 0.5f * 0.2f * 0.1f, 1e-6f);

    FakeUnit ship;
    ship.radius = 100.0f;
    SoundObject* engine =
        manager->playSound(SoundId::PlayerEngineLoop, AudioChannel::Engines, true, true, &ship, 0.0f, 0.0f);
    ASSERT_NE(engine, nullptr);
    ship.soundObject = engine;
    EXPECT_TRUE(engine->looping);

    LogCapture capture;
    // Setting stopped is a request: the next frameTick ends the voice, drops the object from the
    // list and clears the unit's link. Neither object pointer is read after that tick.
    flight->stopped = true;
    engine->stopped = true;
    manager->frameTick(0.1f);
    EXPECT_TRUE(manager->soundObjects().empty());
    EXPECT_EQ(missile.soundObject, nullptr);
    EXPECT_EQ(ship.soundObject, nullptr);
    EXPECT_TRUE(capture.contains("REMOVING ENGINE SOUND!"));
    EXPECT_TRUE(capture.contains("REMOVED SOUND OBJECT"));
    EXPECT_EQ(voices(), 0);
    manager->battleView = nullptr;
}

TEST_F(AudioManagerTest, BattleCleanUpClearsTrackedSoundsAndUnitLinks) {
    manager->farZoomFactor = 1.0f;
    FakeUnit queen;
    queen.radius = 200.0f;
    queen.soundObject =
        manager->playSound(SoundId::QueenEngineLoop, AudioChannel::Engines, true, true, &queen, 0.0f, 0.0f);
    ASSERT_NE(queen.soundObject, nullptr);
    manager->playSound(SoundId::ArtilleryTurret, AudioChannel::Turrets, false, true, nullptr, 40.0f, 40.0f);
    // Two queued plays that differ in their unit. The one tied to the queen must go in the
    // clean-up, or it would start later with a pointer to a unit that may be gone. The click has
    // no unit and stays queued.
    manager->playSound(SoundId::MissileFlight, AudioChannel::Turrets, false, false, &queen, 0.0f, 0.0f, 2.0f);
    manager->playSound(SoundId::MouseClick, AudioChannel::Hud, false, false, nullptr, 0.0f, 0.0f, 2.0f);
    LogCapture capture;
    manager->clearSoundObjects();
    // The two are the tracked engine and turret sounds; queued plays are not counted.
    EXPECT_TRUE(capture.contains("SOUND OBJECTS ERASED: 2"));
    EXPECT_TRUE(manager->soundObjects().empty());
    EXPECT_EQ(queen.soundObject, nullptr);
    EXPECT_EQ(voices(), 0);
    ASSERT_EQ(manager->delayedSounds().size(), 1u) << "queued unit sounds go with the battle's units";
    EXPECT_EQ(manager->delayedSounds()[0].unit, nullptr);
}

TEST_F(AudioManagerTest, ReleaseFreesEverything) {
    EXPECT_EQ(AudioManager::current(), manager.get());
    manager->playSound(SoundId::Ambience, AudioChannel::Ambience, true);
    manager->playSound(SoundId::MouseClick, AudioChannel::Hud, false, false, nullptr, 0.0f, 0.0f, 1.0f);
    LogCapture capture;
    // The manager object itself lives on until TearDown, so its calls must still work after the
    // release: looking up or playing a sound then returns null.
    manager->release();
    EXPECT_TRUE(capture.contains("RELEASING FMOD AUDIO MANAGER"));
    EXPECT_EQ(AudioManager::current(), nullptr);
    EXPECT_TRUE(manager->delayedSounds().empty());
    EXPECT_EQ(manager->sound(SoundId::Ambience), nullptr);
    EXPECT_EQ(manager->playSound(SoundId::MouseClick, AudioChannel::Hud), nullptr);
}

class AudioManagerBrokenFilesTest : public AudioManagerTest {
protected:
    void SetUp() override {
        // ciw_2.wav is left out and exp_1.wav replaced by junk.
        folder.write("SOUNDS/exp_1.wav", "RIFF....WAVEjunk");
        AudioManagerTest::SetUp();
    }
    bool skipped(const std::string& name) const override { return name == "ciw_2.wav" || name == "exp_1.wav"; }
};

TEST_F(AudioManagerBrokenFilesTest, MissingOrCorruptFilesLeaveTheirIdsSilent) {
    // The log of construction is gone; build a second manager to read it.
    manager.reset();
    LogCapture capture;
    manager = std::make_unique<AudioManager>(AudioManager::Output::Loopback, rate);
    EXPECT_TRUE(capture.contains("ERROR! SOUND FILE MISSING!: " + folder.file("SOUNDS/ciw_2.wav")));
    EXPECT_TRUE(capture.contains("AUDIO: CANNOT DECODE SOUND FILE " + folder.file("SOUNDS/exp_1.wav")));
    EXPECT_EQ(manager->sound(SoundId::PointDefence2), nullptr);
    EXPECT_EQ(manager->sound(SoundId::Explosion), nullptr);
    // An entry counts even when its file could not be loaded, so the total is the same as with a
    // full folder.
    EXPECT_EQ(manager->registeredSoundCount(), 55u);

    EXPECT_EQ(manager->playSound(SoundId::Explosion, AudioChannel::Explosion, false, true, nullptr, 5.0f, 5.0f),
              nullptr);
    EXPECT_EQ(voices(), 0);
    EXPECT_EQ(render(0.1), 0.0f);
    manager->playSound(SoundId::BigBulletHit, AudioChannel::Hud);
    EXPECT_GT(render(0.1), 0.0f) << "the other sounds still play";
}

}  // namespace

namespace {

TEST(AudioManagerDeviceTest, WithoutAnOutputDeviceTheGameRunsSilently) {
    TempDir folder;
    folder.write("PLAYERS/conf.cfg", "{}");
    engine::setGameFolder(folder.path());
    engine::setLogFolder(folder.path());
    GameSettings::instance();
    LogCapture capture;
    {
        // The inner scope destroys the manager while the game and log folders are still set.
        // Construction must succeed with or without a device, so the log check below depends on
        // isSilent.
        AudioManager manager(AudioManager::Output::Device);
        // No SOUNDS folder here: every file is reported missing, nothing breaks.
        EXPECT_TRUE(capture.contains("ERROR! SOUND FILE MISSING!"));
        if (manager.audioSystem().isSilent()) {
            EXPECT_TRUE(capture.contains("THE GAME RUNS WITHOUT SOUND"));
        }
        EXPECT_EQ(manager.playSound(SoundId::MouseClick, AudioChannel::Hud), nullptr);
        // No step is passed, so the elapsed time is not fixed here and the clock is only checked
        // for not being negative.
        manager.frameTick();
        EXPECT_GE(manager.clock, 0.0f);
    }
    engine::setGameFolder("");
    engine::setLogFolder("");
}

}  // namespace
