/*
 * Computes a sine wave in memory and writes it in one call through libsndfile, returning false if
 * the format is refused, the file cannot be opened or fewer frames are written than asked for.
 */
#include "support/ToneFile.h"

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace testing_support {

bool writeToneFile(const std::string& path, double seconds, double hz, int sampleRate, float amplitude, int channels,
                   ToneFormat format) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    switch (format) {
        case ToneFormat::WavFloat: info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT; break;
        case ToneFormat::WavPcm16: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
        case ToneFormat::Mp3: info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; break;
    }
    // Asked before opening, so a format this library build cannot write creates no file.
    if (!sf_format_check(&info)) {
        return false;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    // Rounded to whole frames: 0.5 seconds at 44100 Hz gives 22050.
    const auto frames = static_cast<sf_count_t>(std::lround(seconds * sampleRate));
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * 3.14159265358979323846 * hz * static_cast<double>(i) / sampleRate;
        const auto value = static_cast<float>(amplitude * std::sin(phase));
        for (int c = 0; c < channels; ++c) {
            // Channels are interleaved: in stereo, frame 3 fills samples 6 and 7.
            samples[static_cast<std::size_t>(i * channels + c)] = value;
        }
    }
    // Counts frames, not single samples, so the result compares directly with `frames`.
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return written == frames;
}

}  // namespace testing_support
