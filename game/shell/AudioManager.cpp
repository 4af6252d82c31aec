/*
 * Plays the game's sounds through an audio system: it loads a fixed table of sounds, routes them
 * through nested channel groups and sets their volume from zoom and position. playSound starts a
 * voice at once or queues it, and wraps it in a SoundObject if the caller wants to follow it.
 * applyBattleFeed supplies the listener and zoom that later volumes use. frameTick drives the
 * rest: it advances the clock, updates and removes sound objects, starts queued sounds that are
 * due and then updates the audio system. After release the manager has no sounds or groups left.
 */
#include "game/shell/AudioManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/audio/AudioChannelGroup.h"
#include "engine/platform/audio/AudioSound.h"
#include "engine/platform/audio/AudioSoundGroup.h"
#include "engine/platform/audio/AudioSystem.h"
#include "engine/platform/audio/AudioVoice.h"
#include "game/shell/BattleAudioView.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/SoundObject.h"
#include "game/shell/SoundUnit.h"

namespace game {

using engine::logMessage;

namespace {
constexpr int channelCount = 150;

// The manager made by instance(). A static inside a function is created at first use, so it is
// ready however early it is asked for.
AudioManager*& gameInstance() {
    static AudioManager* manager = nullptr;
    return manager;
}

// The manager constructed last, until it is released. It may be one that instance() didn't make,
// which is why the two pointers are kept apart.
AudioManager*& liveInstance() {
    static AudioManager* manager = nullptr;
    return manager;
}

// Shared by all managers, so a serial is not used again when a manager is replaced.
int& serialCounter() {
    static int counter = 0;
    return counter;
}

// Ticks of 100 nanoseconds, ten million to a second, from a steady clock, so changes to the system
// time don't disturb the sounds.
int64_t wallTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The loudness curve falls to 0.2 at half its span.
float curveExponent() { return static_cast<float>(std::log(0.2) / std::log(0.5)); }

// 1 at the near edge, 0 at the far edge; a span of 0 is a hard edge.
float falloff(float distance, float span) {
    // Keeps the division below from meeting a zero span.
    if (span <= 0.0f) {
        return distance <= 0.0f ? 1.0f : 0.0f;
    }
    // A negative distance, inside the near edge, counts as 0 and gives full volume. With a span of
    // 100, a distance of 50 gives 0.2 and 75 gives about 0.04.
    float d = std::clamp(distance, 0.0f, span);
    return std::pow(1.0f - d / span, curveExponent());
}

bool isPointDefence(int id) { return id >= 65 && id <= 67; }
}  // namespace

AudioManager* AudioManager::instance() {
    if (gameInstance() == nullptr) {
        gameInstance() = new AudioManager();
    }
    return gameInstance();
}

// Unlike instance(), this creates nothing and can give null.
AudioManager* AudioManager::current() { return liveInstance(); }

void AudioManager::destroyInstance() {
    AudioManager* manager = instance();
    // release() sets released_, so the destructor that follows doesn't release a second time.
    manager->release();
    delete manager;
    gameInstance() = nullptr;
}

AudioManager::AudioManager(Output output, int loopbackSampleRate) : system_(std::make_unique<engine::AudioSystem>()) {
    // Set at the start, so current() already finds this manager while its sounds are loading.
    liveInstance() = this;
    if (output == Output::Loopback) {
        system_->initLoopback(channelCount, loopbackSampleRate);
    } else {
        system_->init(channelCount);
    }
    int bufferLength = 0;
    int bufferCount = 0;
    system_->getDspBufferSize(bufferLength, bufferCount);
    logMessage("BUFFER_SIZE: %d BUFFER_LENGHT: %d", bufferCount, bufferLength);

    auto create = [this](AudioChannel channel, const char* name) {
        channelGroups_[channel] = system_->createChannelGroup(name);
    };
    create(AudioChannel::Hud, "hud");
    create(AudioChannel::Ambience, "ambience");
    create(AudioChannel::Turrets, "turrets");
    create(AudioChannel::Engines, "engines");
    create(AudioChannel::Explosion, "explosion");
    create(AudioChannel::Sfx, "sfx");
    create(AudioChannel::Master, "master");
    // Hud, turrets, explosion and engines hang under sfx, so its volume and mute reach them.
    // Ambience hangs directly under master and keeps a volume of its own.
    engine::AudioChannelGroup* sfx = channelGroups_[AudioChannel::Sfx];
    engine::AudioChannelGroup* master = channelGroups_[AudioChannel::Master];
    sfx->addGroup(channelGroups_[AudioChannel::Hud]);
    sfx->addGroup(channelGroups_[AudioChannel::Turrets]);
    sfx->addGroup(channelGroups_[AudioChannel::Explosion]);
    sfx->addGroup(channelGroups_[AudioChannel::Engines]);
    master->addGroup(sfx);
    master->addGroup(channelGroups_[AudioChannel::Ambience]);

    registerSoundTable();
    // Needs the groups created above, because it uses them without a null test.
    applyVolumeSettings();
    // Taken last, so the time spent loading sounds isn't added to the clock by the first tick.
    lastTicks = wallTicks();
}

AudioManager::~AudioManager() {
    if (!released_) {
        release();
    }
    if (gameInstance() == this) {
        gameInstance() = nullptr;
    }
}

void AudioManager::registerSoundTable() {
    struct Row {
        SoundId id;
        const char* file;
        float volume;
        bool loop;
    };
    // The volume is the base that playSound multiplies. Several ids may share a file, each with
    // its own base, such as the three missile launchers at 0.1, 0.1 and 0.05.
    static const Row rows[] = {
        {SoundId::Ambience, "008879705-sci-fi-ambience.wav", 0.075f, true},
        {SoundId::FuturisticButton, "040464883-futuristic-button-3.wav", 0.075f, false},
        {SoundId::SwitchPush, "008887891-switch-push.wav", 0.2f, false},
        {SoundId::SmallBoxSelectClick, "UI_Small_Box_Select_Click.wav", 0.05f, false},
        {SoundId::ElectricitySpark, "008744096-electricityspark.wav", 0.2f, false},
        {SoundId::TextNotification, "Text_Notification03.wav", 0.1f, false},
        {SoundId::WindowSlideIn, "WINDOW_SLIDE_IN.wav", 0.2f, false},
        {SoundId::WindowSlideOut, "WINDOW_SLIDE_IN.wav", 0.2f, false},
        {SoundId::MenuTransition, "Menu_Transition_Effect.wav", 0.05f, false},
        {SoundId::PopupMessage, "059000182-mild-popup-message-notificatio.wav", 0.2f, false},
        {SoundId::PlayerShipWarp, "Player_Ship_Warp.wav", 0.05f, false},
        {SoundId::PowerupSwitch, "006201722-powerup-switch-05.wav", 0.2f, false},
        {SoundId::ObjectiveAcquire, "054959409-objective-item-aquire-1.wav", 0.2f, false},
        {SoundId::SpecialTouch, "054623182-over-play-game-special-touch-3.wav", 0.4f, false},
        {SoundId::RadarPing, "011838352-clean-radar-ping.wav", 0.2f, false},
        {SoundId::ShipQueued, "049943197-confirm-12.wav", 0.2f, false},
        {SoundId::ElectronicButton, "057541650-electronic-button.wav", 0.2f, false},
        {SoundId::SwordTransition, "011008286-sword-transition.wav", 0.25f, false},
        {SoundId::MissileLauncher, "008866378-missile-launcher.wav", 0.1f, false},
        {SoundId::MissileLauncherAlt, "008866378-missile-launcher.wav", 0.1f, false},
        {SoundId::MissileLauncherQuiet, "008866378-missile-launcher.wav", 0.05f, false},
        {SoundId::Sonar, "008884448-sonar.wav", 0.2f, false},
        {SoundId::SystemFortification, "System_Fortification_Command.wav", 0.4f, false},
        {SoundId::Close, "049943168-close-04.wav", 0.2f, false},
        {SoundId::ShapeAddPoint, "Ship_Shape_Add_Point.wav", 0.015f, false},
        {SoundId::RemoveShipPart, "Remove_Ship_Part.wav", 0.01f, false},
        {SoundId::MouseClick, "mouse_click_1.wav", 0.2f, false},
        {SoundId::MouseClickAlt, "mouse_click_1.wav", 0.2f, false},
        {SoundId::MouseClickPanel, "mouse_click_1.wav", 0.2f, false},
        {SoundId::ResearchSelected, "Research_Selected.wav", 0.5f, false},
        {SoundId::ResearchSelectConnection, "Research_Select_Connection.wav", 0.5f, false},
        {SoundId::ResearchComplete, "Research_Complete.wav", 0.2f, false},
        {SoundId::ResearchEffect, "Research_Effect.wav", 0.1f, false},
        {SoundId::ResearchSuccess, "research_success.wav", 0.2f, false},
        {SoundId::ResearchFail, "research_fail.mp3", 0.2f, false},
        {SoundId::ResourceAdd, "Resource_Add_04.wav", 0.5f, false},
        {SoundId::GameLost, "Game_Lost.wav", 0.5f, false},
        {SoundId::GameComplete, "Game_Complete.wav", 0.5f, false},
        {SoundId::GlitchedItem, "054623512-glitched-game-item-3.wav", 0.4f, false},
        {SoundId::HolographicItem, "055491253-holographic-item-3.wav", 0.4f, false},
        {SoundId::BattleDefeat, "Battle_Defeat.wav", 0.5f, false},
        {SoundId::BattleVictory, "Battle_Victory.wav", 0.5f, false},
        {SoundId::BigBulletHit, "big_bullet_hit.wav", 0.11f, false},
        {SoundId::Explosion, "exp_1.wav", 0.5f, false},
        {SoundId::ImpactShot, "045423859-impacts-old-shot.wav", 1.0f, false},
        {SoundId::DistantNuke, "011130970-distant-nuke-explosion_instant.wav", 1.0f, false},
        {SoundId::PlayerEngineLoop, "Player_Engine_LOOP.wav", 0.18f, true},
        {SoundId::QueenEngineLoop, "Queen_Engine_LOOP.wav", 0.25f, true},
        {SoundId::PointDefence, "ciw_1.wav", 0.1f, false},
        {SoundId::PointDefence2, "ciw_2.wav", 0.1f, false},
        {SoundId::PointDefence3, "ciw_3.wav", 0.1f, false},
        {SoundId::ArtilleryTurret, "artillery_turret_medium.wav", 0.2f, false},
        {SoundId::LaserTurret, "laser_turret_medium.wav", 0.5f, false},
        {SoundId::LaserBeam, "008861944-laser-beam.wav", 0.3f, false},
        {SoundId::MissileFlight, "missile_flight_no_loop.wav", 0.1f, false},
    };
    for (const Row& row : rows) {
        // The three point defence sounds share one sound group limited to 10 audible voices; a
        // limit of -1 means no group.
        bool pointDefence = isPointDefence(static_cast<int>(row.id));
        registerSound(row.id, row.loop, row.volume, pointDefence ? 10 : -1, row.file,
                      pointDefence ? "ciw_sound_group" : "");
    }
}

void AudioManager::registerSound(SoundId id, bool loop, float baseVolume, int maxAudible, const std::string& fileName,
                                 const std::string& soundGroupName) {
    const std::string relativePath = "SOUNDS/" + fileName;
    const std::string path = engine::resolveGamePath(GameState::instance().searchPath + "//" + relativePath);
    // The overload with an error code reports a failure without throwing. A missing file is logged
    // and registration goes on.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        logMessage("ERROR! SOUND FILE MISSING!: %s", path.c_str());
    }
    engine::AudioSound* sound = system_->createSound(path, loop);
    if (maxAudible > 0) {
        engine::AudioSoundGroup*& group = soundGroups_[soundGroupName];
        // The limit is set when the group is first made; a later sound naming the same group joins
        // it and its own limit is ignored.
        if (group == nullptr) {
            group = system_->createSoundGroup(soundGroupName);
            group->setMaxAudible(maxAudible);
        }
        if (sound != nullptr) {
            sound->setSoundGroup(group);
        }
    }
    const int key = static_cast<int>(id);
    baseVolumes_[key] = baseVolume;
    // The entry is stored even when the sound is null, so sound() can give null for a registered
    // id as well as for an unknown one.
    sounds_[key] = sound;
}

float AudioManager::baseVolume(SoundId id) const {
    auto found = baseVolumes_.find(static_cast<int>(id));
    return found == baseVolumes_.end() ? 0.0f : found->second;
}

engine::AudioSound* AudioManager::sound(SoundId id) const {
    auto found = sounds_.find(static_cast<int>(id));
    return found == sounds_.end() ? nullptr : found->second;
}

engine::AudioChannelGroup* AudioManager::channelGroup(AudioChannel channel) const {
    auto found = channelGroups_.find(channel);
    return found == channelGroups_.end() ? nullptr : found->second;
}

// Returns an object only for a sound with a position or unit and createObject set. Null therefore
// doesn't mean silence: plain sounds play and return null too, as do queued ones.
SoundObject* AudioManager::playSound(SoundId soundId, AudioChannel channel, bool loop, bool createObject,
                                     SoundUnit* unit, float x, float y, float delay) {
    // Called before any sound is queued or dropped, so it sees requests, not started voices. A
    // delayed sound is reported when queued and again when it comes due.
    if (playObserver_) {
        playObserver_(soundId, channel);
    }
    int id = static_cast<int>(soundId);
    if (id == 18) {
        logMessage("SHIP QUEUE SOUND! CHANNEL: %d REPEAT: %d CREATE_SOUND_OBJECT: %d", static_cast<int>(channel),
                   loop ? 1 : 0, createObject ? 1 : 0);
    }
    if (delay > 0.0f) {
        logMessage("CREATING DELAYD SFX: %d  WITH DELAY: %f  MANAGER_TIME: %f", id, static_cast<double>(delay),
                   static_cast<double>(clock));
        // The request is kept with the current clock and started later by updateDelayedSounds. It
        // holds the bare unit pointer, which is why clearSoundObjects drops such entries.
        delayedSounds_.push_back(
            {id, static_cast<int>(channel), createObject, loop, unit, x, y, false, delay, clock});
        return nullptr;
    }
    if (id == 0) {
        logMessage("BG TRACK STARTED!");
    }
    // At extreme zoom-out battle noise is dropped before it reaches the mixer.
    if (channel != AudioChannel::Hud && !createObject && zoomVolume <= 0.01f) {
        return nullptr;
    }
    // Id 65 stands for the whole trio and is replaced by 65, 66 or 67 with about equal chance; a
    // draw of 0.5 gives 66. Asking for 66 or 67 plays exactly that sound.
    if (id == 65) {
        if (farZoomFactor <= 0.0f) {
            return nullptr;
        }
        float r = static_cast<float>(engine::visualRand()) / 32767.0f;
        id = r <= 0.33f ? 65 : (r < 0.66f ? 66 : 67);
    }
    // A request at (0, 0) counts as having no position.
    const bool positional = x > 0.01f || y > 0.01f;

    // Looked up after the choice above, so the picked variant's own file and base volume are used.
    engine::AudioSound* sound = this->sound(static_cast<SoundId>(id));
    engine::AudioVoice voice = system_->playSound(sound, channelGroup(channel), false);
    if (!voice) {
        return nullptr;
    }
    voice.setPaused(false);
    if (loop) {
        // A loop count of -1 repeats until the voice is stopped.
        voice.setLoopCount(-1);
    }

    static const float semitoneRatio = static_cast<float>(std::pow(2.0, 1.0 / 12.0));
    // The pitch is drawn between range semitones down and one up: -5 to +1 for ids 54 and 55, -2
    // to +1 for point defence, 0 to +1 otherwise. A middle draw with range 5 gives -2 semitones,
    // about 0.89 of the default frequency.
    const int range = (id == 54 || id == 55) ? 5 : (isPointDefence(id) ? 2 : 0);
    const float semitones = static_cast<float>(-range) +
                            static_cast<float>(engine::visualRand()) / (32767.0f / static_cast<float>(1 + range));
    voice.setFrequency(sound->defaultFrequency() * std::pow(semitoneRatio, semitones));

    // Varies the volume between 0.9 and 1.1 of its base, so repeated sounds differ slightly.
    const float jitter = 0.9f + static_cast<float>(engine::visualRand()) / 163834.97f;
    const float base = baseVolume(static_cast<SoundId>(id));
    float volume = base * jitter;
    if (channel != AudioChannel::Hud) {
        volume *= zoomVolume;
    }
    // Final for sounds without position or unit; for the others it is replaced further down.
    voice.setVolume(volume);

    if (!positional && unit == nullptr) {
        return nullptr;
    }
    // Distances are measured in battle view widths. Without a view the width is 0 and
    // positionalSoundVolume gives 0, so a placed sound starts silent.
    const float width = battleView != nullptr ? std::floor(battleView->designSize().width) : 0.0f;
    float inner = width;
    float outer = 3.0f * width;
    engine::Point position(x, y);
    // The tests that follow override one another, so their order matters. Point defence is full
    // within a tenth of the width and gone at one width, but a unit replaces these values, and ids
    // 54 and 55 replace the unit's distances while keeping its position.
    if (isPointDefence(id)) {
        inner = 0.1f * width;
        outer = width;
    }
    if (unit != nullptr) {
        position = unit->soundPosition();
        inner = unit->radius;
        outer = 2.0f * width;
    }
    if (id == 54 || id == 55) {
        inner = width;
        outer = 5.0f * width;
    }
    // Id 75 starts at zero volume wherever it is placed.
    const float placed = id == 75 ? 0.0f
                                   : positionalSoundVolume(inner, outer, position.x, position.y) * base * jitter *
                                         zoomVolume;
    voice.setVolume(farZoomFactor * placed);

    // Without an object the voice keeps the volume it was given here, even if the listener or zoom
    // changes later.
    if (!createObject) {
        return nullptr;
    }
    // The manager owns the object and deletes it through deleteSoundObject. The unit's own
    // soundObject pointer is not set here.
    auto* object = new SoundObject();
    object->unit = unit;
    object->sound = sound;
    object->channel = voice;
    object->soundId = id;
    object->startTime = clock;
    object->looping = loop;
    object->length = static_cast<float>(sound->lengthMs()) / 1000.0f;
    object->serial = ++serialCounter();
    soundObjects_.push_back(object);
    return object;
}

float AudioManager::positionalSoundVolume(float inner, float outer, float x, float y) const {
    if (battleView == nullptr) {
        return 0.0f;
    }
    const float listenerTerm = falloff(std::hypot(x - listenerX, y - listenerY) - inner, outer - inner);
    const engine::Size size = battleView->designSize();
    const float width = std::floor(size.width);
    const float height = std::floor(size.height);
    const engine::Point screen = battleView->battleToScreen({x, y});
    // Full within a quarter of the width from the centre and silent at one full width. On a width
    // of 1000, a sound 625 from the centre is halfway through the span and gets 0.2.
    const float fromCentre = std::hypot(screen.x - width / 2.0f, screen.y - height / 2.0f) - width / 4.0f;
    const float screenTerm = falloff(fromCentre, 0.75f * width);
    return zoomVolume * std::max(listenerTerm, screenTerm);
}

// Copies the settings to the groups, so call it after a volume or mute setting changes. It must
// not run after release, which empties the group map.
void AudioManager::applyVolumeSettings() {
    const GameSettings& settings = GameSettings::instance();
    engine::AudioChannelGroup* ambience = channelGroup(AudioChannel::Ambience);
    engine::AudioChannelGroup* sfx = channelGroup(AudioChannel::Sfx);
    engine::AudioChannelGroup* master = channelGroup(AudioChannel::Master);
    ambience->setVolume(settings.volumeAmbience);
    sfx->setVolume(settings.volumeSfx);
    master->setVolume(settings.volumeMaster);
    logMessage("VOLUME UPDATED TO -  MASTER: %f  SFX: %f  AMBIENCE: %f", static_cast<double>(settings.volumeMaster),
               static_cast<double>(settings.volumeSfx), static_cast<double>(settings.volumeAmbience));
    sfx->setMute(settings.muteSounds);
    ambience->setMute(settings.muteSounds);
    master->setMute(settings.muteSounds);
}

// Hud and ambience keep playing, and so do sounds started directly on the sfx group.
void AudioManager::pauseBattleGroups(bool paused) {
    for (AudioChannel channel : {AudioChannel::Turrets, AudioChannel::Engines, AudioChannel::Explosion}) {
        channelGroup(channel)->setPaused(paused);
    }
}

void AudioManager::applyBattleFeed(const engine::Point& listener, float zoom) {
    listenerX = listener.x;
    listenerY = listener.y;
    const float safeZoom = std::max(zoom, 0.0f);
    // Zoom 1 gives 0 and zoom 0.1 gives 9. At zoom 0 the division gives infinity, which the cap in
    // the next step turns into zero volume.
    zoomOut = 1.0f / safeZoom - 1.0f;
    // Battle sounds fade along the same curve as distance: at a zoomOut of 20 the volume is 0.2,
    // and from 40 on it is 0.
    zoomVolume = std::pow(1.0f - std::min(zoomOut / 40.0f, 1.0f), curveExponent());
    // A second fade for placed sounds, linear between zoom 0.084 and 0.064: a zoom of 0.074 gives
    // 0.5.
    if (safeZoom >= 0.084f) {
        farZoomFactor = 1.0f;
    } else if (safeZoom > 0.064f) {
        farZoomFactor = (safeZoom - 0.064f) / 0.02f;
    } else {
        farZoomFactor = 0.0f;
    }
}

// The clock moves first, so volumes and due times use this frame's time; the audio system is
// updated last and takes in the changes just made.
void AudioManager::frameTick() {
    const int64_t now = wallTicks();
    const int64_t micros = (now - lastTicks) / 10;
    // The microseconds pass through 32 bits, so a gap above about 2147 seconds wraps to a negative
    // number. The absolute value keeps the clock from running backwards.
    clock += std::fabs(static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(micros))) / 1000000.0f);
    updateSoundObjects();
    updateDelayedSounds();
    system_->update();
    lastTicks = wallTicks();
}

// For callers that supply the time themselves. It renews lastTicks too, so a later tick by wall
// time doesn't count these seconds again.
void AudioManager::frameTick(float elapsedSeconds) {
    clock += std::fabs(elapsedSeconds);
    updateSoundObjects();
    updateDelayedSounds();
    system_->update();
    lastTicks = wallTicks();
}

// Works in two passes, because erasing during the first would invalidate its iteration. Finished
// objects are noted by serial and then found again one by one.
void AudioManager::updateSoundObjects() {
    std::vector<int> stoppedSerials;
    for (SoundObject* object : soundObjects_) {
        if (!object->stopped) {
            object->updateVolume(*this);
        }
        // Tested again, as updateVolume may have just marked the object as stopped.
        if (object->stopped) {
            stoppedSerials.push_back(object->serial);
        }
    }
    for (auto serial = stoppedSerials.rbegin(); serial != stoppedSerials.rend(); ++serial) {
        auto found = std::find_if(soundObjects_.begin(), soundObjects_.end(),
                                  [&](const SoundObject* object) { return object->serial == *serial; });
        if (found == soundObjects_.end()) {
            continue;
        }
        SoundObject* object = *found;
        if (object->soundId == 61) {
            logMessage("REMOVING ENGINE SOUND!");
        }
        logMessage("REMOVED SOUND OBJECT: %d", object->serial);
        // Taken out of the list before deletion, so the list doesn't hold a dangling pointer.
        soundObjects_.erase(found);
        deleteSoundObject(object);
    }
}

void AudioManager::updateDelayedSounds() {
    for (std::size_t i = 0; i < delayedSounds_.size(); ++i) {
        // The delay must be strictly exceeded: a sound queued at 10.0 with delay 0.5 starts on the
        // first tick whose clock is past 10.5.
        if (delayedSounds_[i].played || !(clock - delayedSounds_[i].queuedAt > delayedSounds_[i].delay)) {
            continue;
        }
        // A copy, and a loop by index: playSound can append to this vector when given a delay,
        // which could move its elements. The delay of -1 passed below makes it play now instead of
        // queueing again.
        const DelayedSound entry = delayedSounds_[i];
        delayedSounds_[i].played = true;
        logMessage("PLAYED DELAYD SOUND OBJECT: %f", static_cast<double>(clock));
        playSound(static_cast<SoundId>(entry.soundId), static_cast<AudioChannel>(entry.channel), entry.loop,
                  entry.createObject, entry.unit, entry.x, entry.y, -1.0f);
    }
    // Played entries are removed after the loop, so its indices stay valid while sounds start.
    for (auto played = std::find_if(delayedSounds_.begin(), delayedSounds_.end(),
                                    [](const DelayedSound& entry) { return entry.played; });
         played != delayedSounds_.end();
         played = std::find_if(delayedSounds_.begin(), delayedSounds_.end(),
                               [](const DelayedSound& entry) { return entry.played; })) {
        delayedSounds_.erase(played);
        logMessage("SOUND DELAY OBJECT REMOVED");
    }
}

// Doesn't touch soundObjects_; the caller removes the pointer from the list. The unit is read
// here, so it must still exist.
void AudioManager::deleteSoundObject(SoundObject* object) {
    // The unit's link is cleared only if it points to this object, so a newer sound on the same
    // unit keeps its own.
    if (object->unit != nullptr && object->unit->soundObject == object) {
        object->unit->soundObject = nullptr;
    }
    object->channel.stop();
    delete object;
}

// Call this while the battle's units still exist, since deleting an object may reach into its
// unit.
void AudioManager::clearSoundObjects() {
    const std::size_t count = soundObjects_.size();
    for (SoundObject* object : soundObjects_) {
        deleteSoundObject(object);
    }
    soundObjects_.clear();
    logMessage("SOUND OBJECTS ERASED: %d", static_cast<int>(count));
    // Queued plays that follow a unit would outlive the battle's units.
    auto followsUnit = [](const DelayedSound& entry) { return entry.unit != nullptr; };
    const auto dropped = std::count_if(delayedSounds_.begin(), delayedSounds_.end(), followsUnit);
    if (dropped > 0) {
        // Queued sounds without a unit stay and are still played when due.
        delayedSounds_.erase(std::remove_if(delayedSounds_.begin(), delayedSounds_.end(), followsUnit),
                             delayedSounds_.end());
        logMessage("DELAYED UNIT SOUNDS DROPPED: %d", static_cast<int>(dropped));
    }
}

// Sounds and sound objects go before the system they came from, and the group pointers are dropped
// after it. Like clearSoundObjects, it needs the followed units to be alive.
void AudioManager::release() {
    if (liveInstance() == this) {
        liveInstance() = nullptr;
    }
    logMessage("RELEASING FMOD AUDIO MANAGER");
    for (auto& [id, sound] : sounds_) {
        if (sound != nullptr) {
            sound->release();
            // The map entry itself is set to null, so sound() gives null afterwards instead of a
            // released sound.
            sound = nullptr;
        }
    }
    for (SoundObject* object : soundObjects_) {
        deleteSoundObject(object);
    }
    soundObjects_.clear();
    soundObjects_.shrink_to_fit();
    delayedSounds_.clear();
    delayedSounds_.shrink_to_fit();
    system_->release();
    channelGroups_.clear();
    soundGroups_.clear();
    released_ = true;
}

}  // namespace game
