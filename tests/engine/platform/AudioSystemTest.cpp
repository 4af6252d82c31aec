/*
 * Plays generated tones through the sound system and measures the mixed output in memory, so most
 * tests need no sound device. Rendering serves as both clock and meter: a loopback system moves
 * its voices on as blocks are mixed, so a sound of 0.1 s ends after 0.1 s of rendered output,
 * however long the test takes. The fixture opens such a system and loads a long tone and a short
 * blip. Tests about few channels, a missing device or two systems at once build their own. Volumes
 * are read as peaks, which works because the tones are full scale unless a test asks for less.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/audio/AudioChannelGroup.h"
#include "engine/platform/audio/AudioDecoder.h"
#include "engine/platform/audio/AudioSound.h"
#include "engine/platform/audio/AudioSoundGroup.h"
#include "engine/platform/audio/AudioSystem.h"
#include "engine/platform/audio/AudioVoice.h"
#include "support/LogCapture.h"
#include "support/OutputCapture.h"
#include "support/TempDir.h"
#include "support/ToneFile.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::OutputCapture;
using testing_support::TempDir;
using testing_support::ToneFormat;
using testing_support::writeToneFile;

namespace {

// The output and most of the tone files share this rate, so a sound played at its own frequency
// needs no resampling that could shift its peaks.
constexpr int rate = 48000;

struct Peaks {
    float left = 0.0f;
    float right = 0.0f;
};

// Mixes `seconds` of output and returns the loudest sample of each channel.
Peaks render(AudioSystem& system, double seconds) {
    Peaks peaks;
    // 480 stereo frames, left and right interleaved: 10 ms at this rate, which is exactly one
    // period of a 100 Hz tone. Any full block of such a tone therefore contains its peak.
    std::vector<float> block(2 * 480);
    // Time is rounded up to whole blocks: 0.1 s is 4800 frames, so 10 blocks.
    for (int done = 0; done < static_cast<int>(seconds * rate); done += 480) {
        system.renderLoopback(block.data(), 480);
        for (std::size_t i = 0; i < block.size(); i += 2) {
            peaks.left = std::max(peaks.left, std::fabs(block[i]));
            peaks.right = std::max(peaks.right, std::fabs(block[i + 1]));
        }
    }
    return peaks;
}

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use
        // tone and blip without checking them.
        ASSERT_TRUE(system.initLoopback(150, rate));
        // A one-second full-scale 100 Hz tone and a short blip.
        ASSERT_TRUE(writeToneFile(dir.file("tone.wav"), 1.0, 100.0, rate));
        ASSERT_TRUE(writeToneFile(dir.file("blip.wav"), 0.1, 100.0, rate));
        tone = system.createSound(dir.file("tone.wav"), false);
        blip = system.createSound(dir.file("blip.wav"), false);
        ASSERT_NE(tone, nullptr);
        ASSERT_NE(blip, nullptr);
    }

    TempDir dir;
    // Declared after dir, so it is destroyed before the directory that holds its sound files.
    AudioSystem system;
    AudioSound* tone = nullptr;
    AudioSound* blip = nullptr;
};

TEST_F(AudioSystemTest, MonoSoundPlaysAtItsVolumeOnBothChannels) {
    AudioVoice voice = system.playSound(tone, nullptr, false);
    ASSERT_TRUE(voice.isPlaying());
    EXPECT_TRUE(voice.setVolume(0.5f));
    Peaks peaks = render(system, 0.1);
    EXPECT_NEAR(peaks.left, 0.5f, 1e-3f);
    EXPECT_NEAR(peaks.right, 0.5f, 1e-3f);
    // Above unity is not clipped by the mixer.
    voice.setVolume(1.1f);
    EXPECT_NEAR(render(system, 0.1).left, 1.1f, 1e-3f);
    EXPECT_EQ(tone->lengthMs(), 1000u);
    EXPECT_FLOAT_EQ(tone->defaultFrequency(), static_cast<float>(rate));
}

TEST_F(AudioSystemTest, NestedGroupsMultiplyVolumeMuteAndPauseDownToTheVoice) {
    AudioChannelGroup* master = system.createChannelGroup("master");
    AudioChannelGroup* sfx = system.createChannelGroup("sfx");
    AudioChannelGroup* hud = system.createChannelGroup("hud");
    // Builds the chain from the outer end inwards: hud inside sfx, sfx inside master. Putting
    // master into hud would close a loop, so addGroup refuses it, as it refuses a group inside
    // itself.
    ASSERT_TRUE(sfx->addGroup(hud));
    ASSERT_TRUE(master->addGroup(sfx));
    EXPECT_FALSE(hud->addGroup(master)) << "a cycle";
    EXPECT_FALSE(hud->addGroup(hud));

    struct Case {
        float hud, sfx, master, voice;
        bool muteSfx, pauseMaster, muteVoice;
        float expected;
    };
    // The expected peak is the product of the four volumes, or 0 when something on the path is
    // muted or paused. In the third row 0.5 * 0.5 * 0.5 * 0.8 = 0.1.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, false, false, false, 1.0f},
        {1.0f, 0.5f, 0.5f, 1.0f, false, false, false, 0.25f},
        {0.5f, 0.5f, 0.5f, 0.8f, false, false, false, 0.1f},
        {1.0f, 1.0f, 1.0f, 1.0f, true, false, false, 0.0f},
        {1.0f, 1.0f, 1.0f, 1.0f, false, true, false, 0.0f},
        {1.0f, 1.0f, 1.0f, 1.0f, false, false, true, 0.0f},
    };
    AudioVoice voice = system.playSound(tone, hud, false);
    voice.setLoopCount(-1);
    // Six cases of 0.07 s come to 0.42 s, well within the one-second tone, so the voice cannot run
    // out before the last check.
    for (const Case& c : cases) {
        hud->setVolume(c.hud);
        sfx->setVolume(c.sfx);
        master->setVolume(c.master);
        sfx->setMute(c.muteSfx);
        master->setPaused(c.pauseMaster);
        voice.setVolume(c.voice);
        voice.setMute(c.muteVoice);
        render(system, 0.02);  // let the gain ramp settle
        EXPECT_NEAR(render(system, 0.05).left, c.expected, 1e-3f)
            << c.hud << " " << c.sfx << " " << c.master << " " << c.voice << " mute " << c.muteSfx << " pause "
            << c.pauseMaster;
        EXPECT_TRUE(voice.isPlaying()) << "paused and muted voices keep their place";
    }
    // The last case muted the voice itself, which does not show in its group's effective volume.
    EXPECT_FLOAT_EQ(hud->effectiveVolume(), 1.0f);
}

TEST_F(AudioSystemTest, PausedGroupHoldsTheSoundUntilResumed) {
    AudioChannelGroup* group = system.createChannelGroup("turrets");
    AudioVoice voice = system.playSound(blip, group, false);
    group->setPaused(true);
    // Five times the length of the blip. If the pause did not hold its position, the voice would
    // have ended here.
    render(system, 0.5);
    EXPECT_TRUE(voice.isPlaying()) << "a paused sound does not run out";
    group->setPaused(false);
    EXPECT_GT(render(system, 0.05).left, 0.5f);
    // With the 0.05 s above, 0.15 s have been mixed since the pause ended, more than the blip's
    // 0.1 s.
    render(system, 0.1);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(AudioSystemTest, EndedVoicesAreReusedAndOldHandlesGoStale) {
    AudioVoice first = system.playSound(blip, nullptr, false);
    ASSERT_TRUE(first.isPlaying());
    // A voice ends by being rendered past its sound. From then on its handle refuses changes and
    // names no sound.
    render(system, 0.15);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_FALSE(first.setVolume(0.3f));
    EXPECT_FALSE(first.stop());
    EXPECT_EQ(first.currentSound(), nullptr);

    AudioVoice second = system.playSound(tone, nullptr, false);
    ASSERT_TRUE(second.isPlaying());
    EXPECT_FALSE(first.isPlaying()) << "the reused voice serves a new play";
    // A handle stands for one play, not for the channel behind it. If the old one still worked,
    // this stop would cut off the second sound.
    EXPECT_FALSE(first.stop());
    EXPECT_TRUE(second.isPlaying());
    EXPECT_TRUE(second.stop());
    EXPECT_FALSE(second.isPlaying());
    EXPECT_EQ(render(system, 0.05).left, 0.0f);

    // A handle that never belonged to a play refuses calls in the same way as a stale one.
    AudioVoice none;
    EXPECT_FALSE(none.isPlaying());
    EXPECT_FALSE(none.setPaused(true));
}

TEST_F(AudioSystemTest, LoopCountsApplyToLoopingSoundsOnly) {
    AudioSound* loop = system.createSound(dir.file("blip.wav"), true);
    ASSERT_NE(loop, nullptr);
    AudioVoice endless = system.playSound(loop, nullptr, false);
    EXPECT_EQ(endless.loopCount(), -1);
    // More than five passes of the 0.1 s blip, so a sound that did not loop would be long over.
    render(system, 0.55);
    EXPECT_TRUE(endless.isPlaying());
    endless.stop();

    AudioVoice counted = system.playSound(loop, nullptr, false);
    counted.setLoopCount(2);  // three passes of 0.1 s
    // 0.25 s lies inside the third pass, which runs from 0.2 to 0.3 s; the 0.1 s rendered next
    // goes past its end.
    render(system, 0.25);
    EXPECT_TRUE(counted.isPlaying());
    render(system, 0.1);
    EXPECT_FALSE(counted.isPlaying());

    AudioVoice once = system.playSound(blip, nullptr, false);
    once.setLoopCount(-1);
    render(system, 0.15);
    EXPECT_FALSE(once.isPlaying()) << "a sound made without looping plays once";
}

// At double, normal and half rate the 0.1 s blip lasts 0.05, 0.1 and 0.2 s. The checks fall at
// 0.07, 0.12 and 0.22 s, so that one more voice has ended at each of them.
TEST_F(AudioSystemTest, FrequencySetsThePlaybackRate) {
    AudioVoice normal = system.playSound(blip, nullptr, false);
    AudioVoice fast = system.playSound(blip, nullptr, false);
    AudioVoice slow = system.playSound(blip, nullptr, false);
    fast.setFrequency(2.0f * blip->defaultFrequency());
    slow.setFrequency(0.5f * blip->defaultFrequency());
    EXPECT_FLOAT_EQ(fast.frequency(), 2.0f * rate);
    render(system, 0.07);
    EXPECT_FALSE(fast.isPlaying());
    EXPECT_TRUE(normal.isPlaying());
    render(system, 0.05);
    EXPECT_FALSE(normal.isPlaying());
    EXPECT_TRUE(slow.isPlaying());
    render(system, 0.1);
    EXPECT_FALSE(slow.isPlaying());
}

TEST_F(AudioSystemTest, SoundGroupRefusesPlaysBeyondItsMaximum) {
    AudioSoundGroup* group = system.createSoundGroup("shots");
    group->setMaxAudible(2);
    blip->setSoundGroup(group);
    AudioVoice a = system.playSound(blip, nullptr, false);
    AudioVoice b = system.playSound(blip, nullptr, false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(group->numPlaying(), 2);
    // The play over the limit is the one that fails; the two already running are not cut short to
    // make room.
    EXPECT_FALSE(system.playSound(blip, nullptr, false).isPlaying());
    EXPECT_TRUE(system.playSound(tone, nullptr, false).isPlaying()) << "other sounds are not limited";

    // Stopping a voice frees its place at once, with nothing rendered in between. The next play
    // brings the group back to 2, and the one after that is refused again.
    a.stop();
    EXPECT_TRUE(system.playSound(blip, nullptr, false).isPlaying());
    EXPECT_FALSE(system.playSound(blip, nullptr, false).isPlaying());
    render(system, 0.15);  // both blips end by themselves
    EXPECT_EQ(group->numPlaying(), 0);
    EXPECT_TRUE(system.playSound(blip, nullptr, false).isPlaying());
}

TEST(AudioSystemChannelsTest, PlaysFailWhenEveryChannelIsTaken) {
    TempDir dir;
    ASSERT_TRUE(writeToneFile(dir.file("tone.wav"), 1.0, 100.0, rate));
    AudioSystem system;
    ASSERT_TRUE(system.initLoopback(3, rate));
    EXPECT_EQ(system.channelCount(), 3);
    AudioSound* tone = system.createSound(dir.file("tone.wav"), false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(system.playSound(tone, nullptr, false).isPlaying());
    }
    // With the three channels taken, a new play gets a handle that is not playing, and the count
    // stays at 3 because no running voice gives way.
    EXPECT_FALSE(system.playSound(tone, nullptr, false).isPlaying());
    EXPECT_EQ(system.playingVoiceCount(), 3);
}

TEST_F(AudioSystemTest, ReleasingASoundStopsItsVoices) {
    AudioVoice voice = system.playSound(tone, nullptr, false);
    AudioVoice other = system.playSound(blip, nullptr, false);
    // Ends the plays of this sound and leaves others alone. The fixture's tone pointer must not be
    // used after this line.
    tone->release();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_TRUE(other.isPlaying());
}

TEST_F(AudioSystemTest, UnreadableFilesAreLoggedAndGiveNoSound) {
    dir.write("text.wav", "this is not a sound file");
    dir.write("empty.wav", "");
    // A WAV header whose data was cut away.
    ASSERT_TRUE(writeToneFile(dir.file("whole.wav"), 0.1, 100.0, rate, 1.0f, 1, ToneFormat::WavPcm16));
    dir.write("cut.wav", dir.read("whole.wav").substr(0, 30));
    LogCapture capture;
    for (const char* name : {"missing.wav", "text.wav", "empty.wav", "cut.wav"}) {
        EXPECT_EQ(system.createSound(dir.file(name), false), nullptr) << name;
    }
    // One line for each of the four files: a failed load is reported once, not once per decoder or
    // attempt.
    EXPECT_EQ(capture.lines().size(), 4u);
    EXPECT_TRUE(capture.contains("AUDIO: CANNOT DECODE SOUND FILE"));
    EXPECT_FALSE(system.playSound(nullptr, nullptr, false).isPlaying());
}

TEST_F(AudioSystemTest, FormatIsFoundFromTheContentNotTheName) {
    // The names are crossed on purpose, MP3 data under .wav and WAV data under .mp3, so choosing a
    // decoder by extension would fail. Whether MP3 can be written depends on how libsndfile was
    // built, hence the skip.
    if (!writeToneFile(dir.file("mp3-data.wav"), 0.5, 440.0, 44100, 0.5f, 1, ToneFormat::Mp3)) {
        GTEST_SKIP() << "this libsndfile cannot write MP3";
    }
    ASSERT_TRUE(writeToneFile(dir.file("wav-data.mp3"), 0.5, 440.0, 44100, 0.5f, 2, ToneFormat::WavPcm16));
    AudioSound* mp3 = system.createSound(dir.file("mp3-data.wav"), false);
    AudioSound* wav = system.createSound(dir.file("wav-data.mp3"), false);
    ASSERT_NE(mp3, nullptr);
    ASSERT_NE(wav, nullptr);
    EXPECT_NEAR(static_cast<double>(mp3->lengthMs()), 500.0, 60.0);  // an encoder may pad a frame
    EXPECT_EQ(wav->lengthMs(), 500u);
    system.playSound(mp3, nullptr, false);
    // The tolerance is far wider than for the WAV tones, since lossy coding and the step from
    // 44100 to 48000 Hz both move the peak.
    EXPECT_NEAR(render(system, 0.2).left, 0.5f, 0.05f);
}

TEST(AudioSystemSilentTest, WithoutADeviceEverythingLoadsAndNothingPlays) {
    TempDir dir;
    ASSERT_TRUE(writeToneFile(dir.file("tone.wav"), 0.25, 100.0, rate));
    LogCapture capture;
    AudioSystem system;
    // A device name that does not exist makes the failure happen on any machine. A false result is
    // not the end: the system stays usable, with sounds loading, groups taking settings and plays
    // returning handles that are not playing.
    EXPECT_FALSE(system.init(150, "no such output device"));
    EXPECT_TRUE(capture.contains("THE GAME RUNS WITHOUT SOUND"));
    EXPECT_TRUE(system.isSilent());
    AudioSound* tone = system.createSound(dir.file("tone.wav"), true);
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->lengthMs(), 250u);
    AudioChannelGroup* group = system.createChannelGroup("master");
    group->setVolume(0.5f);
    group->setPaused(true);
    AudioVoice voice = system.playSound(tone, group, false);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_FALSE(voice.setVolume(1.0f));
    float out[2] = {1.0f, 1.0f};
    // A silent system is not a loopback one, so there is nothing to mix and the call reports
    // false.
    EXPECT_FALSE(system.renderLoopback(out, 1));
    system.update();
    system.release();
}

// The default device: on a machine without a sound card (CI) OpenAL and ALSA
// fail to open it, and only the game's own log line may say so.
TEST(AudioSystemSilentTest, TheLibrariesPrintNothingWhileLookingForTheDefaultDevice) {
    LogCapture capture;
    // Captures the file descriptor, so text that C libraries write directly is seen as well.
    OutputCapture errors(STDERR_FILENO);
    AudioSystem system;
    // Where a device does exist, init succeeds and the test just checks that nothing was printed.
    if (!system.init(150, "")) {
        EXPECT_TRUE(capture.contains("AUDIO: NO OUTPUT DEVICE, THE GAME RUNS WITHOUT SOUND"));
    }
    // Released before the text is read, so anything printed while closing counts too.
    system.release();
    EXPECT_EQ(errors.text(), "");
}

// A silent system reads only headers; lengths and refusals must match decoding.
TEST(AudioSystemSilentTest, HeadersGiveTheDecodedLengthsAndBadFilesAreStillRefused) {
    TempDir dir;
    struct Case {
        const char* name;
        ToneFormat format;
        int sampleRate;
        int channels;
    };
    const Case cases[] = {
        {"float.wav", ToneFormat::WavFloat, rate, 1},
        {"pcm.wav", ToneFormat::WavPcm16, 44100, 2},
        {"tone.mp3", ToneFormat::Mp3, 44100, 1},
    };
    // Holds pointers into cases for the files that could be written. MP3 may be missing, but the
    // two WAV files must be there, hence the minimum of 2.
    std::vector<const Case*> written;
    for (const Case& c : cases) {
        if (writeToneFile(dir.file(c.name), 0.5, 440.0, c.sampleRate, 0.5f, c.channels, c.format)) {
            written.push_back(&c);
        }
    }
    ASSERT_GE(written.size(), 2u);
    for (const Case* c : written) {
        SCOPED_TRACE(c->name);
        DecodedAudio probed;
        DecodedAudio decoded;
        std::string error;
        ASSERT_TRUE(probeAudioFile(dir.file(c->name), probed, error)) << error;
        ASSERT_TRUE(decodeAudioFile(dir.file(c->name), decoded, error)) << error;
        // Probing fills in the rate and frame count but no samples; both numbers must match a full
        // decode, or a sound's length would depend on whether a device is present.
        EXPECT_TRUE(probed.samples.empty());
        EXPECT_EQ(probed.sampleRate, decoded.sampleRate);
        EXPECT_EQ(probed.frames, decoded.frames);
    }

    dir.write("text.wav", "this is not a sound file");
    dir.write("empty.wav", "");
    ASSERT_TRUE(writeToneFile(dir.file("whole.wav"), 0.1, 100.0, rate, 1.0f, 1, ToneFormat::WavPcm16));
    dir.write("cut.wav", dir.read("whole.wav").substr(0, 30));
    LogCapture capture;
    AudioSystem system;
    EXPECT_FALSE(system.init(150, "no such output device"));
    // The same four bad files as in the loopback test: reading just the header must not let
    // through what decoding refuses.
    for (const char* name : {"missing.wav", "text.wav", "empty.wav", "cut.wav"}) {
        EXPECT_EQ(system.createSound(dir.file(name), false), nullptr) << name;
    }
    AudioSound* pcm = system.createSound(dir.file("pcm.wav"), false);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->lengthMs(), 500u);
    EXPECT_FLOAT_EQ(pcm->defaultFrequency(), 44100.0f);
}

TEST(AudioSystemContextsTest, TwoSystemsMixOnlyTheirOwnSounds) {
    TempDir dir;
    ASSERT_TRUE(writeToneFile(dir.file("tone.wav"), 1.0, 100.0, rate));
    AudioSystem first;
    AudioSystem second;
    ASSERT_TRUE(first.initLoopback(4, rate));
    ASSERT_TRUE(second.initLoopback(4, rate));
    AudioSound* firstTone = first.createSound(dir.file("tone.wav"), false);
    AudioSound* secondTone = second.createSound(dir.file("tone.wav"), false);
    first.playSound(firstTone, nullptr, false).setVolume(0.25f);
    second.playSound(secondTone, nullptr, false).setVolume(0.75f);
    // Both tones are already playing when the first system is rendered. If the systems shared a
    // mix, the peaks would add up to about 1.0 instead of staying at 0.25 and 0.75.
    EXPECT_NEAR(render(first, 0.05).left, 0.25f, 1e-3f);
    EXPECT_NEAR(render(second, 0.05).left, 0.75f, 1e-3f);
    EXPECT_EQ(first.playingVoiceCount(), 1);
}

}  // namespace
