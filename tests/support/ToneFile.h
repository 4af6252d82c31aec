#pragma once
// Writes sine-tone sound files for audio tests (through libsndfile).

#include <string>

namespace testing_support {

enum class ToneFormat { WavFloat, WavPcm16, Mp3 };

// A sine of `hz` at `amplitude` (1.0 = full scale) on every channel. False
// when the file cannot be written (or this libsndfile cannot write MP3).
bool writeToneFile(const std::string& path, double seconds, double hz, int sampleRate, float amplitude = 1.0f,
                   int channels = 1, ToneFormat format = ToneFormat::WavFloat);

}  // namespace testing_support
