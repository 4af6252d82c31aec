/*
 * Builds sounds as mono float buffers at sampleRate. Lengths and offsets arrive in seconds and
 * framesFor turns them into frame counts, while timeAt goes the other way inside the per-sample
 * loops. Oscillator and Biquad carry state between samples, so they need one call per sample, in
 * order; the envelopes depend only on the time passed in. The generators multiply an oscillator by
 * attackDecay, and the buffer functions then mix, scale or fade samples in place or cut loops out
 * of them.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Rounds to the nearest frame, so 0.0005 s (22.05 frames) becomes 22. A negative time must not be
// passed, because the cast to an unsigned size would wrap to a huge count.
std::size_t framesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * sampleRate)); }

double timeAt(std::size_t frame) { return static_cast<double>(frame) / sampleRate; }

// Returns the phase from before the step, so the first sample sits exactly at the start phase. At
// 11025 Hz the results are 0, 0.25, 0.5, 0.75, then 0 again. Subtracting the floor keeps the phase
// in 0..1 for negative frequencies too.
double Oscillator::advance(double hz) {
    double current = phase_;
    phase_ += hz / sampleRate;
    phase_ -= std::floor(phase_);
    return current;
}

double Oscillator::sine(double hz) { return std::sin(2.0 * pi * advance(hz)); }

double Oscillator::saw(double hz) { return 2.0 * advance(hz) - 1.0; }

double Oscillator::square(double hz, double duty) { return advance(hz) < duty ? 1.0 : -1.0; }

// Starts at its lowest point: phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0.
double Oscillator::triangle(double hz) {
    double p = advance(hz);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

// Dividing by a0 here lets process leave that factor out. The stored past samples are untouched,
// so a cutoff can be changed in the middle of a signal.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::lowpass(double hz, double q) {
    // The clamp to 10..19845 Hz keeps w strictly between 0 and pi, where alpha is positive for a
    // positive q.
    double w = 2.0 * pi * std::clamp(hz, 10.0, sampleRate * 0.45) / sampleRate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::highpass(double hz, double q) {
    double w = 2.0 * pi * std::clamp(hz, 10.0, sampleRate * 0.45) / sampleRate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

// The gain at the centre frequency is 1 whatever q is; a higher q only narrows the band.
void Biquad::bandpass(double hz, double q) {
    double w = 2.0 * pi * std::clamp(hz, 10.0, sampleRate * 0.45) / sampleRate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

double Biquad::process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first; the other way round, both history slots would hold the newest
    // sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double attackDecay(double t, double attack, double tau) {
    if (t < 0.0) {
        return 0.0;
    }
    // With an attack of 0 this branch is never taken, so nothing is divided by zero and the decay
    // starts at full level.
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

// The ramps lie outside the interval: with start 1, end 2 and ramp 0.1, t = 0.95 gives 0.5.
double gate(double t, double start, double end, double ramp) {
    if (t < start - ramp || t > end + ramp) {
        return 0.0;
    }
    if (t < start) {
        return (t - (start - ramp)) / ramp;
    }
    if (t > end) {
        return ((end + ramp) - t) / ramp;
    }
    return 1.0;
}

// Equal times give equal pitch ratios: 200 to 800 passes 400 halfway, not 500. Both ends must be
// nonzero and share a sign.
double glide(double t, double a, double b, double duration) {
    double k = std::clamp(t / duration, 0.0, 1.0);
    return a * std::pow(b / a, k);
}

Samples bell(double hz, double seconds, double tau, double brightness) {
    static const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    static const double levels[] = {1.0, 0.45, 0.22, 0.1};
    Samples out(framesFor(seconds));
    Oscillator partials[4];
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        double sum = 0.0;
        for (int p = 0; p < 4; ++p) {
            // The divisors are 1, 2.5, 4 and 5.5, so with tau 1 the second partial decays with
            // 0.4. The sum is not normalised and can exceed 1.
            double partialTau = tau / (1.0 + p * 1.5);
            sum += levels[p] * std::pow(brightness, p) * partials[p].sine(hz * ratios[p]) *
                   attackDecay(t, 0.002, partialTau);
        }
        out[i] = static_cast<float>(sum);
    }
    return out;
}

Samples blip(double from, double to, double seconds, double attack, double tau, int waveform) {
    Samples out(framesFor(seconds));
    Oscillator osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        double hz = glide(t, from, to, seconds);
        double v = waveform == 1 ? osc.triangle(hz) : (waveform == 2 ? osc.square(hz) * 0.5 : osc.sine(hz));
        out[i] = static_cast<float>(v * attackDecay(t, attack, tau));
    }
    return out;
}

void mixInto(Samples& target, const Samples& source, double atSeconds, double gain) {
    std::size_t offset = framesFor(atSeconds);
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += static_cast<float>(source[i] * gain);
    }
}

void scale(Samples& samples, double gain) {
    for (float& s : samples) {
        s = static_cast<float>(s * gain);
    }
}

// Scales by the largest magnitude of either sign. A silent or empty buffer is left alone, which
// avoids dividing by zero.
void normalize(Samples& samples, double peak) {
    float highest = 0.0f;
    for (float s : samples) {
        highest = std::max(highest, std::fabs(s));
    }
    if (highest > 0.0f) {
        scale(samples, peak / highest);
    }
}

void softenEdges(Samples& samples, double inSeconds, double outSeconds) {
    std::size_t in = std::min(framesFor(inSeconds), samples.size());
    std::size_t out = std::min(framesFor(outSeconds), samples.size());
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] = static_cast<float>(samples[i] * (static_cast<double>(i) / static_cast<double>(in)));
    }
    for (std::size_t i = 0; i < out; ++i) {
        std::size_t at = samples.size() - 1 - i;
        samples[at] = static_cast<float>(samples[at] * (static_cast<double>(i) / static_cast<double>(out)));
    }
}

void echo(Samples& samples, double delaySeconds, double feedback, double mix) {
    std::size_t delay = framesFor(delaySeconds);
    Samples line(samples.size(), 0.0f);
    for (std::size_t i = delay; i < samples.size(); ++i) {
        // Reading back from line as well as samples makes the repeats: with feedback 0.5 and mix
        // 0.4 they come in at 0.4, 0.2, 0.1. The input is only changed in the second loop, so this
        // one always reads the dry signal.
        line[i] = static_cast<float>(samples[i - delay] + line[i - delay] * feedback);
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(samples[i] + line[i] * mix);
    }
}

// The first output frame is almost wholly source[loopFrames], the natural successor of the last
// output frame, which hides the jump back. The source must be at least loopFrames long, and the
// surplus no longer than loopFrames.
Samples seamlessLoop(const Samples& source, std::size_t loopFrames) {
    Samples out(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(loopFrames));
    std::size_t fade = source.size() - loopFrames;
    for (std::size_t i = 0; i < fade; ++i) {
        double w = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        out[i] = static_cast<float>(source[i] * std::sqrt(w) + source[loopFrames + i] * std::sqrt(1.0 - w));
    }
    return out;
}

Samples lastFrames(const Samples& source, std::size_t frames) {
    return Samples(source.end() - static_cast<std::ptrdiff_t>(frames), source.end());
}

}  // namespace synth
