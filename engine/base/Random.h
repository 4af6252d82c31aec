#pragma once
// The game's random generator: the classic 15-bit linear congruential form
// (state = state * 214013 + 2531011, output bits 16..30, values 0..32767).
// gameRand/gameSrand use one generator per thread, seeded with 1 at start, so
// galaxy and battle code that seeds it reproduces its results; fractions are
// drawn as gameRand() / 32767. RandomGenerator is the same form as an object,
// for code that carries its own seeded stream; visualRandom (below) is the
// one such stream for looks and sounds.

#include <cstdint>

namespace engine {

inline constexpr int gameRandMax = 32767;

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 1) : state_(seed) {}
    void seed(uint32_t seed) { state_ = seed; }
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }
    // A fraction in [0, 1].
    float nextFraction() { return static_cast<float>(next()) / static_cast<float>(gameRandMax); }
    // A uniform value between min and max, drawn as the game always has:
    // next() / (32767 / (max - min)) + min in single precision. Equal bounds
    // give min (after the draw, so the stream advances the same either way).
    float nextBetween(float min, float max) {
        const auto draw = static_cast<float>(next());
        const float span = max - min;
        return span == 0.0f ? min : draw / (static_cast<float>(gameRandMax) / span) + min;
    }
    uint32_t state() const { return state_; }

private:
    uint32_t state_;
};

// The calling thread's generator.
RandomGenerator& threadRandom();
inline int gameRand() { return threadRandom().next(); }
inline void gameSrand(uint32_t seed) { threadRandom().seed(seed); }
// gameRand() / 32767 as a float in [0, 1].
inline float gameRandFraction() { return threadRandom().nextFraction(); }

// The calling thread's stream for what only shows or sounds (particles, the
// shaders' random uniform, sound variants and pitch, trail jitter). It is
// seeded apart and never by the game, so that effects on or off, or a run
// without window or sound, leave the game's own numbers as they are.
RandomGenerator& visualRandom();
inline int visualRand() { return visualRandom().next(); }
inline float visualRandFraction() { return visualRandom().nextFraction(); }

}  // namespace engine
