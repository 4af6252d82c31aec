// particle_textures <folder>: writes the small white particle pictures the
// particle files name (their shape is in the alpha channel; the files tint
// them). The output is the same on every run.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ValueNoise.h"
#include "engine/render/Image.h"

namespace {

using guiart::ValueNoise;

// Coverage in [0, 1] at (x, y), both in [-1, 1] from the picture's centre.
using Shape = std::function<float(float x, float y)>;

struct Picture {
    const char* name;
    int size;
    Shape shape;
};

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// A soft round glow: gaussian falloff, nothing at the rim.
float glow(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float edge = std::clamp(1.0f - r, 0.0f, 1.0f);
    return std::exp(-r * r / 0.12f) * smooth(edge);
}

// A bright core with four thin rays: a sparkle that reads at small sizes.
float spark(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float core = std::exp(-r * r / 0.05f);
    const float along = smooth(std::clamp(1.0f - r, 0.0f, 1.0f));
    const float rays = std::max(std::exp(-x * x / 0.006f), std::exp(-y * y / 0.006f)) * along;
    return std::clamp(core + 0.8f * rays, 0.0f, 1.0f);
}

// A thin streak along x, brightest just ahead of the middle: a flying spark
// for emitters that turn their particles along their direction.
float streak(float x, float y) {
    const float across = std::exp(-y * y / 0.006f);
    const float length = smooth(std::clamp(1.0f - std::fabs(x - 0.15f) / 0.85f, 0.0f, 1.0f));
    return std::clamp(across * length * 1.3f, 0.0f, 1.0f);
}

// A thin bright ring with a faint fill: a shock front.
float ring(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float band = std::exp(-(r - 0.82f) * (r - 0.82f) / 0.004f);
    const float inside = r < 0.82f ? 0.12f * r : 0.0f;
    return std::clamp(band + inside, 0.0f, 1.0f) * smooth(std::clamp((1.0f - r) * 8.0f, 0.0f, 1.0f));
}

// A soft puff broken up by three octaves of noise: smoke and debris dust.
float smoke(float x, float y) {
    static const ValueNoise coarse(4, 17);
    static const ValueNoise middle(8, 29);
    static const ValueNoise fine(16, 43);
    const float u = (x + 1.0f) * 0.5f;
    const float v = (y + 1.0f) * 0.5f;
    const float noise = 0.5f * coarse.at(u, v) + 0.3f * middle.at(u, v) + 0.2f * fine.at(u, v);
    const float r = std::sqrt(x * x + y * y);
    const float puff = smooth(std::clamp(1.0f - r, 0.0f, 1.0f));
    return std::clamp(puff * (0.35f + 0.9f * noise) * puff, 0.0f, 1.0f);
}

bool writePicture(const std::filesystem::path& folder, const Picture& picture) {
    const int n = picture.size;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(n * n * 4));
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            // Pixel centres, y up.
            const float x = (static_cast<float>(column) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f;
            const float y = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(n) * 2.0f;
            const float coverage = std::clamp(picture.shape(x, y), 0.0f, 1.0f);
            unsigned char* p = &pixels[static_cast<std::size_t>((row * n + column) * 4)];
            p[0] = 255;
            p[1] = 255;
            p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(coverage * 255.0f));
        }
    }
    auto* image = new engine::Image();
    bool written = image->initWithRawData(pixels.data(), static_cast<uint32_t>(n), static_cast<uint32_t>(n)) &&
                   image->savePng((folder / picture.name).string());
    image->release();
    if (!written) {
        std::fprintf(stderr, "particle_textures: cannot write %s\n", picture.name);
    }
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: particle_textures <folder>\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const Picture pictures[] = {
        {"particle_glow.png", 64, glow},
        {"particle_spark.png", 32, spark},
        {"particle_streak.png", 64, streak},
        {"particle_ring.png", 128, ring},
        {"particle_smoke.png", 64, smoke},
    };
    bool ok = true;
    for (const Picture& picture : pictures) {
        ok = writePicture(folder, picture) && ok;
    }
    return ok ? 0 : 1;
}
