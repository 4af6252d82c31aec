#pragma once
// AudioManager is the game's single sound player. It owns the mixer (our
// AudioSystem on OpenAL Soft) with its 150 channels, the table of sounds
// loaded from "SOUNDS/" at start-up, the seven channel groups, a clock
// advanced once per frame, a queue of delayed plays and the list of tracked
// sounds that follow battle units. Everything in the game plays a sound by
// giving a SoundId, an AudioChannel and, for battle sounds, a world position
// or a unit to follow; nothing else talks to the mixer.
//
// Every play that starts draws two values from the game random generator
// (pitch, then volume jitter), a point-defence shot one more before them.
// Positional sounds need the battle: while battleView is null they are
// started at volume 0. The battle writes listenerX/Y, zoomOut, zoomVolume and
// farZoomFactor every tick (applyBattleFeed). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class AudioChannelGroup;
class AudioSound;
class AudioSoundGroup;
class AudioSystem;
}  // namespace engine

namespace game {

class BattleAudioView;
class SoundUnit;
struct SoundObject;

// The channel groups; sfx holds hud, turrets, explosion and engines, master
// holds sfx and ambience.
enum class AudioChannel : int {
    Turrets = 0,
    Explosion = 1,
    Hud = 2,
    Engines = 3,
    Ambience = 4,
    Sfx = 5,
    Master = 6,
};

// Sound ids; the numbers are fixed, the gaps have no sound.
enum class SoundId : int {
    Ambience = 0,
    FuturisticButton = 2,
    SwitchPush = 4,
    SmallBoxSelectClick = 5,
    ElectricitySpark = 6,
    TextNotification = 7,
    WindowSlideIn = 8,
    WindowSlideOut = 9,
    MenuTransition = 10,
    PopupMessage = 11,
    PlayerShipWarp = 12,
    PowerupSwitch = 13,
    ObjectiveAcquire = 14,
    SpecialTouch = 15,
    RadarPing = 17,
    ShipQueued = 18,
    ElectronicButton = 20,
    SwordTransition = 21,
    MissileLauncher = 23,
    MissileLauncherAlt = 24,
    MissileLauncherQuiet = 26,
    Sonar = 27,
    SystemFortification = 28,
    Close = 29,
    ShapeAddPoint = 30,
    RemoveShipPart = 31,
    MouseClick = 32,
    MouseClickAlt = 33,
    MouseClickPanel = 34,
    ResearchSelected = 35,
    ResearchSelectConnection = 36,
    ResearchComplete = 37,
    ResearchEffect = 38,
    ResearchSuccess = 39,
    ResearchFail = 40,
    ResourceAdd = 43,
    GameLost = 46,
    GameComplete = 47,
    GlitchedItem = 48,
    HolographicItem = 49,
    BattleDefeat = 50,
    BattleVictory = 51,
    BigBulletHit = 54,
    Explosion = 55,
    ImpactShot = 56,
    DistantNuke = 57,
    PlayerEngineLoop = 61,
    QueenEngineLoop = 63,
    PointDefence = 65,
    PointDefence2 = 66,
    PointDefence3 = 67,
    ArtilleryTurret = 68,
    LaserTurret = 70,
    LaserBeam = 72,
    MissileFlight = 75,
};

// One queued play.
struct DelayedSound {
    int soundId = -1;
    int channel = 0;
    bool createObject = false;
    bool loop = false;
    SoundUnit* unit = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    bool played = false;
    float delay = 0.0f;
    float queuedAt = 0.0f;
};

class AudioManager {
public:
    enum class Output {
        Device,    // the default output device; silent (logged) when there is none
        Loopback,  // mixes only when the system's renderLoopback is called (tests)
    };

    // The game's manager, built on first use with the output device.
    static AudioManager* instance();
    // The manager built most recently and not yet released, or null.
    static AudioManager* current();
    // Program exit: releases and deletes the game's manager (building one first
    // when none exists).
    static void destroyInstance();

    explicit AudioManager(Output output = Output::Device, int loopbackSampleRate = 48000);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // One row of the sound table. A file that is missing or cannot be decoded
    // is logged and leaves the id silent.
    void registerSound(SoundId id, bool loop, float baseVolume, int maxAudible, const std::string& fileName,
                       const std::string& soundGroupName);

    // Plays a sound; see the class comment. A positive delay queues the play
    // and returns null. Returns the tracked object when createObject is set and
    // the sound has a position or a unit (still owned here), else null.
    SoundObject* playSound(SoundId id, AudioChannel channel, bool loop = false, bool createObject = false,
                           SoundUnit* unit = nullptr, float x = 0.0f, float y = 0.0f, float delay = -1.0f);

    // Told of every play asked for, in order, before anything is mixed (a
    // delayed play when it is asked for); tests follow the interface's sounds
    // through it. Null removes it.
    using PlayObserver = std::function<void(SoundId id, AudioChannel channel)>;
    void setPlayObserver(PlayObserver observer) { playObserver_ = std::move(observer); }

    // 0..1 loudness of a battle point between an inner radius (full) and an
    // outer one (silent) around the listener, or near the screen centre,
    // times zoomVolume; 0 with no battle view.
    float positionalSoundVolume(float inner, float outer, float x, float y) const;

    // Ambience, sfx and master volumes and mutes from GameSettings.
    void applyVolumeSettings();
    // Pauses or resumes the turrets, engines and explosion groups.
    void pauseBattleGroups(bool paused);
    // The battle tick's feed: listener point and camera zoom give zoomOut,
    // zoomVolume and farZoomFactor.
    void applyBattleFeed(const engine::Point& listener, float zoom);

    // The per-frame tick: advances the clock by the wall time since the last
    // tick, then updates tracked and delayed sounds and the mixer.
    void frameTick();
    // The same with a given time step (tests drive time this way).
    void frameTick(float elapsedSeconds);
    void updateSoundObjects();
    void updateDelayedSounds();
    // Stops and deletes every tracked sound (battle clean-up).
    void clearSoundObjects();
    // Shutdown: frees every sound and the mixer; queued plays are dropped.
    void release();

    float baseVolume(SoundId id) const;
    // Null for an id without a loaded sound.
    engine::AudioSound* sound(SoundId id) const;
    engine::AudioChannelGroup* channelGroup(AudioChannel channel) const;
    std::size_t registeredSoundCount() const { return baseVolumes_.size(); }
    const std::vector<SoundObject*>& soundObjects() const { return soundObjects_; }
    const std::vector<DelayedSound>& delayedSounds() const { return delayedSounds_; }
    engine::AudioSystem& audioSystem() { return *system_; }

    float listenerX = 0.0f;
    float listenerY = 0.0f;
    float zoomOut = 0.0f;
    float clock = 0.0f;
    float zoomVolume = 1.0f;
    float farZoomFactor = 0.0f;
    // Wall time of the last frame tick in 100-nanosecond units.
    int64_t lastTicks = 0;
    // The running battle layer; null outside a battle.
    const BattleAudioView* battleView = nullptr;

private:
    void registerSoundTable();
    void deleteSoundObject(SoundObject* object);

    std::unique_ptr<engine::AudioSystem> system_;
    std::map<int, engine::AudioSound*> sounds_;
    std::map<int, float> baseVolumes_;
    std::map<AudioChannel, engine::AudioChannelGroup*> channelGroups_;
    std::map<std::string, engine::AudioSoundGroup*> soundGroups_;
    std::vector<SoundObject*> soundObjects_;
    std::vector<DelayedSound> delayedSounds_;
    bool released_ = false;
    PlayObserver playObserver_;
};

}  // namespace game
