// Sound files: the header probe and the whole decode of every format
// libsndfile reads.

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/platform/audio/AudioDecoder.h"

namespace fuzz {

int audioFile(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("audio_file");
    const std::string path = writeScratchFile("sound.wav", data, size);
    engine::DecodedAudio audio;
    std::string error;
    if (engine::probeAudioFile(path, audio, error) && (audio.frames <= 0 || audio.sampleRate <= 0)) {
        std::abort();
    }
    if (engine::decodeAudioFile(path, audio, error) &&
        (audio.frames <= 0 || audio.samples.size() != static_cast<std::size_t>(audio.frames) * 2)) {
        std::abort();
    }
    return 0;
}

}  // namespace fuzz
