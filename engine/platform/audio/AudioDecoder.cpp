/*
 * Turns sound files into stereo float samples, or finds just their rate and length. Both entry
 * points open the file through the same helper, whose handle closes itself on every return path.
 * Probing trusts a plausible length in the header and otherwise falls back to a full decode.
 */
#include "engine/platform/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {
// A damaged header can claim any length; decoding stops here instead.
constexpr int64_t maxFrames = int64_t{48000} * 60 * 10;
constexpr int64_t chunkFrames = 4096;

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

// The open file with its header read; null, with the reason, when it cannot
// be opened or names no channel or sample rate.
SndFile openSoundFile(const std::string& path, SF_INFO& info, std::string& error) {
    info = SF_INFO{};
    SndFile file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        // A failed open leaves no handle to ask, so the library's reason is fetched with null.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        error = "no channels or sample rate";
        return nullptr;
    }
    return file;
}
}  // namespace

bool decodeAudioFile(const std::string& path, DecodedAudio& out, std::string& error) {
    out = DecodedAudio();
    SF_INFO info;
    SndFile file = openSoundFile(path, info, error);
    if (!file) {
        return false;
    }
    const int channels = info.channels;
    std::vector<float> chunk(static_cast<std::size_t>(chunkFrames * channels));
    // The limit is tested between chunks, so a long file can pass it by less than one chunk: full
    // chunks stop at 28,803,072 frames for a limit of 28,800,000. The cut-off result still counts
    // as success.
    while (out.frames < maxFrames) {
        sf_count_t got = sf_readf_float(file.get(), chunk.data(), chunkFrames);
        if (got <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < got; ++i) {
            const float* frame = chunk.data() + i * channels;
            out.samples.push_back(frame[0]);
            // A mono sample of 0.3 is stored as 0.3, 0.3.
            out.samples.push_back(channels > 1 ? frame[1] : frame[0]);
        }
        out.frames += got;
    }
    // The loop ends the same way at the end of the file and on a read error; only the library's
    // status tells them apart.
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        error = sf_strerror(file.get());
        out = DecodedAudio();
        return false;
    }
    if (out.frames == 0) {
        error = "no samples";
        out = DecodedAudio();
        return false;
    }
    out.sampleRate = info.samplerate;
    return true;
}

bool probeAudioFile(const std::string& path, DecodedAudio& out, std::string& error) {
    out = DecodedAudio();
    SF_INFO info;
    SndFile file = openSoundFile(path, info, error);
    if (!file) {
        return false;
    }
    if (info.frames <= 0 || info.frames > maxFrames) {
        // Closes this handle before the decoder opens the same path again.
        file.reset();
        if (!decodeAudioFile(path, out, error)) {
            return false;
        }
        // Only the counted frames and the rate are kept.
        out.samples = {};
        return true;
    }
    out.sampleRate = info.samplerate;
    out.frames = info.frames;
    return true;
}

}  // namespace engine
