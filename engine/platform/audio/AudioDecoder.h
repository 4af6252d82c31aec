#pragma once
// Decodes a whole sound file with libsndfile into interleaved stereo floats.
// The format is found from the file's content, never from its name. Mono is
// widened to both channels; files with more channels keep their first two.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedAudio {
    std::vector<float> samples;  // left, right, left, right ...
    int sampleRate = 0;
    int64_t frames = 0;
};

// False, with the reason in `error`, when the file cannot be opened or decoded
// or holds no sample.
bool decodeAudioFile(const std::string& path, DecodedAudio& out, std::string& error);

// Reads only the header: the sample rate and the length in frames, with no
// sample in `out`. A header that does not tell the length (or claims an
// impossible one) is decoded whole to count the frames. Fails as
// decodeAudioFile does for a file that cannot be opened or is empty.
bool probeAudioFile(const std::string& path, DecodedAudio& out, std::string& error);

}  // namespace engine
