#pragma once
// AudioSystem is the game's mixer, built on OpenAL Soft: a fixed pool of voices
// (the "channels" a play takes), channel groups that nest and multiply their
// volume, mute and pause down to every voice below them, sound groups that cap
// how many of their sounds may sound at once, and sounds decoded whole into
// memory when they are created.
//
// Every sample is mixed as stereo: mono files are widened when decoded and the
// voices bypass OpenAL's panning, so a full-scale sample at volume v comes out
// at exactly v on both channels. A system opened with initLoopback mixes only
// when renderLoopback is called, which lets tests measure real mixed output.
// When no output device can be opened the system runs silent: sounds are
// only probed, not decoded (their lengths are known from the file headers),
// and every play fails quietly.
//
// The system owns every group and sound it creates; they die with release() or
// the destructor, and voice handles must not be used after that. Main thread only.

#include <memory>
#include <string>

namespace engine {

class AudioChannelGroup;
class AudioSound;
class AudioSoundGroup;
class AudioVoice;

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens an output device (the default one for an empty name) with `channels`
    // voices. False, with a log line, when none can be opened: the system then
    // stays usable but silent.
    bool init(int channels, const std::string& deviceName = "");
    // Opens a device that mixes 32-bit float stereo at `sampleRate` only when
    // renderLoopback asks for it.
    bool initLoopback(int channels, int sampleRate);

    bool isSilent() const;
    bool isLoopback() const;
    int channelCount() const;
    int sampleRate() const;
    // Frames mixed per device update, and how many such buffers the device keeps.
    void getDspBufferSize(int& bufferLength, int& bufferCount) const;

    // Mixes `frames` stereo frames into `interleaved` (2 * frames floats). False
    // when this is not a loopback system.
    bool renderLoopback(float* interleaved, int frames);

    // New groups stand alone until added under another group.
    AudioChannelGroup* createChannelGroup(const std::string& name);
    AudioSoundGroup* createSoundGroup(const std::string& name);
    // Decodes the whole file (format found from its content); a silent system
    // reads only its header. Null, logged, when the file cannot be read or
    // decoded. A looping sound repeats endlessly
    // unless a voice's loop count says otherwise.
    AudioSound* createSound(const std::string& path, bool loop);

    // Starts `sound` on a free voice under `group` (null: no group). Fails (an
    // invalid handle) when the system is silent, no voice is free, or the
    // sound's group already has its maximum number of sounds playing.
    AudioVoice playSound(AudioSound* sound, AudioChannelGroup* group, bool paused);

    // Voices currently taken (playing or paused).
    int playingVoiceCount() const;
    // Frees the voices whose sounds have ended.
    void update();
    // Stops everything, frees every sound and group and closes the device.
    void release();

private:
    friend class AudioVoice;
    friend class AudioChannelGroup;
    friend class AudioSound;
    friend class AudioSoundGroup;

    struct Impl;

    bool openContext(int channels, bool loopback, int sampleRate, const std::string& deviceName);
    void groupChanged();
    void releaseSound(AudioSound* sound);
    int playingCount(const AudioSoundGroup* group);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
