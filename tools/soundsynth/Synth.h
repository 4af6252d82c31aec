#pragma once
// Small deterministic synthesis kit for the game's sounds: oscillators with a
// running phase (so frequencies can glide), seeded noise, RBJ biquad filters,
// envelopes, and buffer helpers (mixing, echoes, normalising, seamless loops).
// All noise comes from the game's own generator with a fixed seed per sound,
// so every build writes the same files.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Random.h"

namespace synth {

inline constexpr int sampleRate = 44100;
inline constexpr double pi = 3.14159265358979323846;

using Samples = std::vector<float>;

std::size_t framesFor(double seconds);
double timeAt(std::size_t frame);

class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}
    // Each call advances by one sample at the given frequency.
    double sine(double hz);
    double saw(double hz);
    double square(double hz, double duty = 0.5);
    double triangle(double hz);

private:
    double advance(double hz);
    double phase_;  // 0..1
};

class Noise {
public:
    explicit Noise(uint32_t seed) : random_(seed) {}
    double white() { return random_.nextFraction() * 2.0 - 1.0; }
    double fraction() { return random_.nextFraction(); }

private:
    engine::RandomGenerator random_;
};

class Biquad {
public:
    void lowpass(double hz, double q = 0.707);
    void highpass(double hz, double q = 0.707);
    void bandpass(double hz, double q = 1.0);
    double process(double x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// 0 -> 1 linearly over `attack`, then exp(-(t - attack) / tau).
double attackDecay(double t, double attack, double tau);
// 1 inside [start, end] with linear ramps of `ramp` seconds on both sides.
double gate(double t, double start, double end, double ramp);
// Exponential glide from a to b over `duration` (held at b afterwards).
double glide(double t, double a, double b, double duration);

// A bell-like strike: inharmonic partials, higher ones fading faster.
Samples bell(double hz, double seconds, double tau, double brightness = 1.0);
// A tone whose pitch glides from `from` to `to`, shaped by attack/decay.
Samples blip(double from, double to, double seconds, double attack, double tau, int waveform = 0);

void mixInto(Samples& target, const Samples& source, double atSeconds, double gain = 1.0);
void scale(Samples& samples, double gain);
void normalize(Samples& samples, double peak);
// Short fades at both ends so nothing starts or stops with a click.
void softenEdges(Samples& samples, double inSeconds = 0.0005, double outSeconds = 0.01);
// Feedback echo (adds the tail in place; the buffer must already be long enough).
void echo(Samples& samples, double delaySeconds, double feedback, double mix);
// Turns `source` (loopFrames + fade frames long) into exactly loopFrames that
// repeat without a seam: the extra tail is cross-faded into the head with
// equal power, which keeps the level of uncorrelated material steady.
Samples seamlessLoop(const Samples& source, std::size_t loopFrames);
// The last `frames` of `source`: the settled period of a filtered periodic signal.
Samples lastFrames(const Samples& source, std::size_t frames);

}  // namespace synth
