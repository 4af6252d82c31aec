// sound_synth <folder>: writes every sound the game loads from SOUNDS/ into
// <folder> (WAV, 16-bit, 44.1 kHz; "research_fail.mp3" as MPEG layer III).
// The output is the same on every run.

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SoundRecipes.h"

namespace {

// The length test has to come first, since the unsigned subtraction would wrap for a text shorter
// than the tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Writes one sound and returns false after reporting the problem on stderr, so the caller can go
// on with the rest. The sound needs at least one channel, and the first channel's length is used
// for all of them.
bool writeSound(const std::filesystem::path& folder, const synth::SoundFile& sound) {
    SF_INFO info{};
    info.samplerate = synth::sampleRate;
    info.channels = static_cast<int>(sound.channels.size());
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (endsWith(sound.name, ".mp3")) {
        // The MP3 format is tried on a copy, so info still describes a valid WAV file if the check
        // refuses it.
        SF_INFO mp3 = info;
        mp3.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        if (sf_format_check(&mp3)) {
            info = mp3;
        } else {
            // The game decodes by content, so WAV data under this name still plays.
            std::fprintf(stderr, "sound_synth: this libsndfile cannot write MP3; %s holds WAV data\n",
                         sound.name.c_str());
        }
    }
    const std::string path = (folder / sound.name).string();
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "sound_synth: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // Without clipping, float samples beyond full scale could wrap around in the conversion to
    // 16-bit integers and be heard as loud clicks.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const std::size_t frames = sound.channels.front().size();
    std::vector<float> interleaved(frames * sound.channels.size());
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < sound.channels.size(); ++c) {
            // Samples are grouped by frame: in a stereo sound, frame 3 of channel 1 lands at index
            // 7.
            interleaved[i * sound.channels.size() + c] = sound.channels[c][i];
        }
    }
    // This call counts frames, not single samples, so the result is compared with frames whatever
    // the channel count.
    const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    if (written != static_cast<sf_count_t>(frames)) {
        std::fprintf(stderr, "sound_synth: short write to %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exit code 2 means wrong usage, 1 means the folder or at least one sound failed, and 0 means
// everything was written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_synth <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    // A folder that already exists is not an error here, so repeated runs into the same place
    // work.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "sound_synth: cannot create %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    int failures = 0;
    const std::vector<synth::SoundFile> sounds = synth::makeGameSounds();
    for (const synth::SoundFile& sound : sounds) {
        if (!writeSound(folder, sound)) {
            ++failures;
        }
    }
    std::printf("sound_synth: %zu sounds written to %s\n", sounds.size() - static_cast<std::size_t>(failures),
                argv[1]);
    return failures == 0 ? 0 : 1;
}
