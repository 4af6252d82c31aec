/*
 * Synthesizes the game's sounds from oscillators, filtered noise and decaying envelopes, with no
 * recorded material. makeGameSounds runs the recipes in turn: one-shots pass through mono, which
 * sets their peak and softens the ends, engine loops through loopFile, which leaves the ends
 * alone, and ambience builds its own two-channel file. Since the peak is set at the end, the gains
 * inside a recipe matter only relative to each other. The noise seeds are fixed numbers, so a
 * recipe repeats itself on every run. Oscillators and filters carry state from sample to sample
 * and must be run in order.
 */
#include "SoundRecipes.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Normalizing comes first and the edge fade second, so peak refers to the sound before its ends
// are softened. The samples are taken by value and moved into a file with one channel.
SoundFile mono(std::string name, Samples samples, double peak) {
    normalize(samples, peak);
    softenEdges(samples);
    return {std::move(name), {std::move(samples)}};
}

// --- interface sounds -------------------------------------------------------

Samples click(uint32_t seed, double bodyHz, double seconds) {
    Samples out(framesFor(seconds));
    Noise noise(seed);
    Biquad body;
    // A very short noise burst sets this narrow filter ringing at bodyHz, and a quieter sine at
    // one and a half times that is laid over it. With bodyHz at 2200 the overtone sits at 3300 Hz.
    body.bandpass(bodyHz, 4.0);
    Oscillator tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        double impulse = noise.white() * attackDecay(t, 0.0003, 0.0015);
        double ring = tone.sine(bodyHz * 1.5) * attackDecay(t, 0.0005, 0.006) * 0.4;
        out[i] = static_cast<float>(body.process(impulse) * 3.0 + ring);
    }
    return out;
}

Samples futuristicButton() {
    Samples out;
    mixInto(out, blip(1200, 1800, 0.06, 0.002, 0.03), 0.0);
    // Starts 10 ms before the first chirp ends, so the two rising tones run together; the whole
    // lasts 0.05 + 0.09 = 0.14 s.
    mixInto(out, blip(1800, 2400, 0.09, 0.002, 0.04), 0.05, 0.8);
    Oscillator fm;
    // The length is known only after the chirps are mixed in, as out starts empty and grows with
    // them. The 60 Hz sine then moves the volume between 0.6 and 1.0.
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(out[i] * (0.8 + 0.2 * fm.sine(60.0)));
    }
    return out;
}

Samples switchPush() {
    Samples out;
    mixInto(out, click(41, 2200, 0.05), 0.0);
    // A second, lower and weaker click 45 ms later acts as the release of the switch. Its
    // different seed keeps it from being a copy of the first.
    mixInto(out, click(42, 1600, 0.05), 0.045, 0.6);
    return out;
}

Samples electricitySpark() {
    Samples out(framesFor(0.7));
    Noise noise(61);
    Biquad high;
    high.highpass(1800, 0.9);
    Oscillator buzz;
    // Lies before time zero, so a burst may begin with the very first sample.
    double burstEnd = -1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        // Crackle: random short bursts, denser at the start.
        if (t > burstEnd && noise.fraction() < 0.0025 * (1.0 - t / 0.8)) {
            // A burst lasts 3 to 18 ms. The chance of one per sample falls from 0.0025 to half of
            // that at 0.4 s, and it stays above zero because 0.8 is longer than the 0.7 s sound.
            burstEnd = t + 0.003 + noise.fraction() * 0.015;
        }
        // Between bursts the filter is fed silence instead of being skipped, so its ringing dies
        // away rather than freezing until the next burst.
        double crackle = t <= burstEnd ? high.process(noise.white()) : high.process(0.0);
        double hum = buzz.saw(120.0) * 0.15 * attackDecay(t, 0.005, 0.2);
        out[i] = static_cast<float>((crackle + hum) * attackDecay(t, 0.001, 0.35));
    }
    return out;
}

Samples textNotification() {
    Samples out;
    mixInto(out, blip(880, 880, 0.2, 0.003, 0.06, 1), 0.0);
    // About a fifth above the first note, and entering while that one still sounds.
    mixInto(out, blip(1318.5, 1318.5, 0.3, 0.003, 0.09, 1), 0.09);
    return out;
}

Samples whoosh(uint32_t seed, double seconds, double fromHz, double toHz, double peakAt) {
    Samples out(framesFor(seconds));
    Noise noise(seed);
    Biquad band;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        // The sweep sets new coefficients only every 32 samples. Sample 0 is included, so the
        // filter is ready before its first use.
        if (i % 32 == 0) {
            band.bandpass(glide(t, fromHz, toHz, seconds), 1.4);
        }
        // Rises in a straight line to peakAt and then decays with a quarter of the length as time
        // constant. For 0.9 s with the peak at 0.3 that is 0.225 s, which leaves about 7 percent
        // at the end.
        double env = t < peakAt ? t / peakAt : std::exp(-(t - peakAt) / (seconds * 0.25));
        out[i] = static_cast<float>(band.process(noise.white()) * env);
    }
    return out;
}

Samples menuTransition() {
    Samples out = whoosh(101, 0.9, 3000, 300, 0.3);
    // A quiet tone climbs from 200 to 600 Hz while the noise band falls from 3000 to 300, so the
    // two layers cross.
    Samples sweep = blip(200, 600, 0.9, 0.25, 0.3, 1);
    mixInto(out, sweep, 0.0, 0.25);
    return out;
}

Samples popupMessage() {
    Samples out;
    mixInto(out, blip(500, 900, 0.08, 0.002, 0.04), 0.0);
    mixInto(out, bell(1200, 0.35, 0.12, 0.5), 0.06, 0.6);
    return out;
}

Samples playerShipWarp() {
    const double seconds = 2.4;
    Samples out(framesFor(seconds));
    Noise noise(121);
    Biquad band;
    Oscillator core, vibrato, sub;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        // Climbs from 0 to 1 over the first 1.9 s and then holds. Volume of the tone, depth and
        // speed of the vibrato and strength of the air all follow it.
        double charge = std::min(t / 1.9, 1.0);
        // The vibrato grows deeper and faster together: at half charge it bends the pitch by 1.5
        // percent, 17 times a second.
        double hz = glide(t, 80.0, 1600.0, 1.9) * (1.0 + 0.03 * charge * vibrato.sine(7.0 + 20.0 * charge));
        double tone = core.saw(hz) * 0.35 * charge;
        if (i % 32 == 0) {
            band.bandpass(glide(t, 200.0, 5000.0, 1.9), 2.0);
        }
        double air = band.process(noise.white()) * (0.3 + 0.7 * charge);
        // From 1.9 s on, the charging layers die away within a fraction of a second and make room
        // for the thump.
        double release = t < 1.9 ? 1.0 : std::exp(-(t - 1.9) / 0.08);
        // The jump: a low thump as the ship leaves.
        double thump = sub.sine(glide(std::max(t - 1.9, 0.0), 120.0, 35.0, 0.4)) * attackDecay(t - 1.9, 0.004, 0.18);
        // The thump is added outside release, as it starts just when release begins to fall. Its
        // envelope is given negative times before that moment and is relied on to be silent there.
        out[i] = static_cast<float>((tone + air) * release * 0.8 + thump);
    }
    return out;
}

Samples arpeggio(const std::vector<double>& notes, double step, double noteSeconds, int waveform, double tau) {
    Samples out;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        // Notes may be longer than the step and then overlap. Four notes of 0.16 s at steps of
        // 0.055 start last at 0.165 and end at 0.325 s.
        mixInto(out, blip(notes[n], notes[n], noteSeconds, 0.003, tau, waveform), step * static_cast<double>(n));
    }
    return out;
}

Samples powerupSwitch() {
    Samples out = arpeggio({523.25, 659.25, 783.99, 1046.5}, 0.055, 0.16, 2, 0.05);
    // One filter runs over the finished mix, so the overlapping notes are rounded off together.
    Biquad soft;
    soft.lowpass(4000);
    for (float& s : out) {
        s = static_cast<float>(soft.process(s));
    }
    return out;
}

Samples objectiveAcquire() {
    Samples out;
    // Three bells on a root, its fifth and its octave, each entering 90 ms after the one before
    // and softer than it.
    mixInto(out, bell(1046.5, 1.0, 0.35), 0.0);
    mixInto(out, bell(1568.0, 1.0, 0.35), 0.09, 0.8);
    mixInto(out, bell(2093.0, 0.9, 0.3), 0.18, 0.5);
    return out;
}

Samples specialTouch() {
    Samples out;
    Noise pick(151);
    // The generator serves here as a source of pitches, not as sound. The fixed seed gives the
    // same seven bells between 2000 and 5000 Hz each time.
    for (int i = 0; i < 7; ++i) {
        double hz = 2000.0 + pick.fraction() * 3000.0;
        // The volume drops by a tenth per bell, so the last one starts at 0.27 s with a gain of
        // 0.4.
        mixInto(out, bell(hz, 0.3, 0.06, 0.4), 0.045 * i, 1.0 - 0.1 * i);
    }
    return out;
}

Samples radarPing() {
    // Allocated far longer than the 0.5 s ping, since the echoes need room to ring out behind it.
    Samples out(framesFor(1.6), 0.0f);
    Samples ping = blip(1250, 1240, 0.5, 0.002, 0.09);
    mixInto(out, ping, 0.0);
    echo(out, 0.23, 0.45, 0.5);
    return out;
}

Samples sonar() {
    Samples out(framesFor(2.6), 0.0f);
    Samples ping = blip(720, 700, 1.2, 0.01, 0.35);
    Biquad soft;
    soft.lowpass(2500);
    // The ping is dulled before the echo is applied, so the repeats are copies of the softened
    // sound.
    for (float& s : ping) {
        s = static_cast<float>(soft.process(s));
    }
    mixInto(out, ping, 0.0);
    echo(out, 0.37, 0.5, 0.45);
    return out;
}

Samples twoNotes(double first, double second) {
    Samples out;
    mixInto(out, blip(first, first, 0.12, 0.003, 0.05, 1), 0.0);
    // The second note overlaps the end of the first by 40 ms. The order of the two pitches alone
    // makes the sound rise or fall.
    mixInto(out, blip(second, second, 0.2, 0.003, 0.07, 1), 0.08);
    return out;
}

Samples electronicButton() {
    Samples tone = blip(1000, 900, 0.09, 0.002, 0.03, 2);
    Biquad soft;
    soft.lowpass(3000);
    for (float& s : tone) {
        s = static_cast<float>(soft.process(s));
    }
    // The click is mixed in after the lowpass, so it keeps the high end that the tone has lost.
    mixInto(tone, click(201, 3000, 0.02), 0.0, 0.3);
    return tone;
}

Samples swordTransition() {
    Samples out = whoosh(211, 0.7, 1500, 7000, 0.2);
    Samples ring;
    // The partials stand at about 1 : 1.59 : 2.72, far from whole multiples, which makes the ring
    // metallic rather than tonal. Each bends down by 2 percent.
    for (double hz : {2100.0, 3340.0, 5720.0}) {
        mixInto(ring, blip(hz, hz * 0.98, 0.7, 0.15, 0.2), 0.0, 0.25);
    }
    mixInto(out, ring, 0.0);
    return out;
}

Samples missileLauncher() {
    const double seconds = 1.0;
    Samples out(framesFor(seconds));
    Noise noise(231);
    Biquad hiss;
    Oscillator thump;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        if (i % 32 == 0) {
            hiss.lowpass(glide(t, 6000.0, 600.0, seconds), 0.8);
        }
        // The pitch of the thump drops within 0.2 s, while the noise above darkens over the full
        // second.
        double body = thump.sine(glide(t, 95.0, 40.0, 0.2)) * attackDecay(t, 0.002, 0.09);
        double air = hiss.process(noise.white()) * attackDecay(t, 0.01, 0.28);
        out[i] = static_cast<float>(body * 0.9 + air * 0.7);
    }
    return out;
}

Samples systemFortification() {
    const double seconds = 1.4;
    Samples out(framesFor(seconds));
    Oscillator low, low2;
    Biquad filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        if (i % 32 == 0) {
            filter.lowpass(glide(t, 150.0, 2500.0, 0.9), 2.5);
        }
        double hz = glide(t, 55.0, 110.0, 0.5);
        // Two saws 0.5 percent apart beat slowly against each other, about once in two seconds at
        // 110 Hz. The filter opening over 0.9 s lets more of their overtones through as the drone
        // rises.
        double drone = filter.process(low.saw(hz) + low2.saw(hz * 1.005));
        out[i] = static_cast<float>(drone * attackDecay(t, 0.05, 0.6));
    }
    // An A major chord of bells joins at 0.45 s. With 0.9 s each they end at 1.35, inside the 1.4
    // s of the drone.
    for (double hz : {220.0, 277.18, 329.63}) {
        mixInto(out, bell(hz, 0.9, 0.35, 0.3), 0.45, 0.35);
    }
    return out;
}

Samples removeShipPart() {
    Samples out = blip(800, 180, 0.08, 0.001, 0.03);
    mixInto(out, click(311, 2500, 0.02), 0.0, 0.3);
    return out;
}

Samples researchSelectConnection() {
    Samples out = blip(300, 1200, 0.3, 0.01, 0.15, 1);
    Oscillator tremolo;
    for (float& s : out) {
        // The tremolo moves the volume between 0.4 and 1.0, 30 times a second.
        s = static_cast<float>(s * (0.7 + 0.3 * tremolo.sine(30.0)));
    }
    return out;
}

Samples researchComplete() {
    Samples out;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        // The bells start 80 ms apart but ring for 1.3 s, so the run of four notes piles up into a
        // chord.
        mixInto(out, bell(notes[i], 1.3, 0.45, 0.6), 0.08 * i, 0.8);
    }
    return out;
}

Samples researchEffect() {
    const double seconds = 1.0;
    Samples out(framesFor(seconds));
    Oscillator voices[6];
    Oscillator shimmer;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        double sum = 0.0;
        for (int v = 0; v < 6; ++v) {
            // Six sines spaced 37 Hz apart, from 1900 to 2085, beat against each other. The last
            // term adds 90 Hz per elapsed second to each, so the cluster rises without changing
            // its spacing.
            sum += voices[v].sine(1900.0 + 37.0 * v + 90.0 * t);
        }
        out[i] = static_cast<float>(sum * (0.6 + 0.4 * shimmer.sine(12.0)) * gate(t, 0.1, 0.75, 0.2));
    }
    return out;
}

Samples researchFail() {
    Samples out;
    Biquad soft;
    soft.lowpass(1800, 1.0);
    Oscillator a, b;
    const double seconds = 0.7;
    out.resize(framesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        // The pitch drops at 0.25 s but the oscillators run on, so the phase makes no jump. Each
        // half has an envelope of its own.
        double hz = t < 0.25 ? 330.0 : 220.0;
        double env = t < 0.25 ? gate(t, 0.01, 0.2, 0.01) : gate(t, 0.28, 0.55, 0.05);
        out[i] = static_cast<float>(soft.process(a.saw(hz) + b.saw(hz * 1.01)) * env);
    }
    return out;
}

Samples resourceAdd() {
    Samples out;
    mixInto(out, bell(1318.5, 0.5, 0.15, 0.7), 0.0);
    mixInto(out, bell(1760.0, 0.6, 0.2, 0.7), 0.07);
    return out;
}

// A soft brass-like voice: filtered detuned saws with a slow attack.
Samples brass(double hz, double seconds, double attack, double release) {
    Samples out(framesFor(seconds));
    Oscillator a, b, c;
    Biquad filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        // The ramps up and down are multiplied, so a note shorter than attack plus release never
        // reaches full volume. attack must be above zero, or the first sample would divide zero by
        // zero.
        double env = std::min(t / attack, 1.0) * std::min((seconds - t) / release, 1.0);
        if (i % 32 == 0) {
            // The cutoff follows the loudness from twice to six times the pitch: a 220 Hz note
            // opens from 440 to 1320 Hz. This brightening with volume is what makes the saws sound
            // like brass.
            filter.lowpass(hz * (2.0 + 4.0 * env), 0.9);
        }
        double v = a.saw(hz) + b.saw(hz * 1.004) + c.saw(hz * 0.997);
        // env is clamped for the volume in case rounding puts the last sample's time past seconds,
        // where the release ramp would turn negative.
        out[i] = static_cast<float>(filter.process(v) * std::max(env, 0.0));
    }
    return out;
}

Samples chord(const std::vector<double>& notes, double seconds, double attack, double release) {
    Samples out;
    for (double hz : notes) {
        // Each note is divided by their number, so a chord of five is mixed at the same overall
        // weight as one of three. An empty list gives an empty result without dividing.
        mixInto(out, brass(hz, seconds, attack, release), 0.0, 1.0 / static_cast<double>(notes.size()));
    }
    return out;
}

Samples gameLost() {
    Samples out;
    // Chords of 1.3 s follow at 1.1 s, so each fades out under the start of the next. The last one
    // adds 82.41 Hz, an octave below its root, and ends at 4.2 s.
    mixInto(out, chord({220.0, 261.63, 329.63}, 1.3, 0.2, 0.4), 0.0);
    mixInto(out, chord({174.61, 220.0, 261.63}, 1.3, 0.2, 0.4), 1.1);
    mixInto(out, chord({164.81, 207.65, 246.94, 82.41}, 2.0, 0.3, 1.2), 2.2);
    return out;
}

Samples gameComplete() {
    Samples out;
    mixInto(out, brass(523.25, 0.25, 0.02, 0.08), 0.0);
    mixInto(out, brass(659.25, 0.25, 0.02, 0.08), 0.22);
    mixInto(out, brass(783.99, 0.4, 0.02, 0.1), 0.44);
    // The three single notes climb the chord that answers them here at 0.8 s. It is held for 2.4 s
    // with a quiet bell on top, so the piece ends at 3.2 s.
    mixInto(out, chord({523.25, 659.25, 783.99, 1046.5, 261.63}, 2.4, 0.05, 1.2), 0.8);
    mixInto(out, bell(2093.0, 1.5, 0.5, 0.4), 0.8, 0.2);
    return out;
}

Samples glitchedItem() {
    const double seconds = 0.5;
    Samples out(framesFor(seconds));
    Noise pick(481);
    Oscillator pulse, overtone;
    double hz = 600.0;
    double held = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        // Picks a new pitch between 300 and 1800 Hz every 30 ms. Sample 0 already picks one, so
        // the starting value of hz is never heard.
        if (i % framesFor(0.03) == 0) {
            hz = 300.0 + pick.fraction() * 1500.0;
        }
        // Sample-and-hold at a low rate crushes the tone into steps.
        double raw = pulse.square(hz, 0.3) * 4.0 + overtone.sine(hz * 2.0) * 2.0;
        // The two tones add up to at most 6 either way, so rounding leaves 13 levels and the
        // division brings them back to -1 to 1. Each level is held for six samples.
        if (i % 6 == 0) {
            held = std::round(raw) / 6.0;
        }
        out[i] = static_cast<float>(held * attackDecay(t, 0.002, 0.2));
    }
    return out;
}

Samples holographicItem() {
    const double seconds = 0.9;
    Samples out(framesFor(seconds));
    Oscillator voices[5];
    Oscillator vibrato;
    Oscillator sparkle;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        double wobble = 1.0 + 0.01 * vibrato.sine(5.5);
        double sum = 0.0;
        for (int v = 0; v < 5; ++v) {
            // The voices are detuned in steps of 0.4 percent around 880 Hz, and the last also
            // sounds an octave up. Without wobble, voice 0 is at 872.96 Hz and voice 4 at 1774.08.
            sum += voices[v].sine(880.0 * wobble * (1.0 + 0.004 * (v - 2)) * (v == 4 ? 2.0 : 1.0));
        }
        // The sparkle swings between 3120 and 3920 Hz a little over six times a second.
        sum += 0.3 * sparkle.sine(3520.0 + 400.0 * std::sin(t * 40.0));
        out[i] = static_cast<float>(sum * attackDecay(t, 0.08, 0.3));
    }
    return out;
}

Samples battleDefeat() {
    Samples out;
    mixInto(out, brass(196.0, 0.9, 0.05, 0.3), 0.0);
    mixInto(out, brass(146.83, 1.8, 0.05, 1.0), 0.8);
    Noise noise(501);
    Biquad rumble;
    rumble.lowpass(120.0);
    Samples low(framesFor(2.6));
    for (std::size_t i = 0; i < low.size(); ++i) {
        // Little of the white noise passes a 120 Hz lowpass, hence the factor 3 to make the rumble
        // audible beside the brass.
        low[i] = static_cast<float>(rumble.process(noise.white()) * attackDecay(timeAt(i), 0.3, 0.9) * 3.0);
    }
    mixInto(out, low, 0.0, 0.6);
    return out;
}

Samples battleVictory() {
    Samples out;
    // The same note twice, then a step up and the full chord at 0.66 s. Each single note is
    // slightly longer than the wait for the next, so no silence opens between them.
    mixInto(out, brass(392.0, 0.2, 0.02, 0.06), 0.0);
    mixInto(out, brass(392.0, 0.2, 0.02, 0.06), 0.18);
    mixInto(out, brass(523.25, 0.35, 0.02, 0.1), 0.36);
    mixInto(out, chord({523.25, 659.25, 783.99, 261.63}, 1.9, 0.04, 1.0), 0.66);
    return out;
}

// --- battle sounds ------------------------------------------------------------

// A noise explosion: a low thump under noise whose brightness falls away.
Samples blast(uint32_t seed, double seconds, double brightHz, double darkHz, double tau, double thumpHz) {
    Samples out(framesFor(seconds));
    Noise noise(seed);
    Biquad filter;
    Biquad second;
    Oscillator thump;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        if (i % 32 == 0) {
            // Both filters get the same falling cutoff and run in series, which cuts the highs
            // more steeply than one would. The glide takes 60 percent of the length: for a 2 s
            // blast from 4500 to 150 Hz that is 1.2 s.
            double hz = glide(t, brightHz, darkHz, seconds * 0.6);
            filter.lowpass(hz, 0.7);
            second.lowpass(hz, 0.7);
        }
        double rumble = second.process(filter.process(noise.white())) * attackDecay(t, 0.002, tau);
        // The thump slides down to 0.4 of its pitch, for example from 65 to 26 Hz in 0.3 s, and
        // fades sooner than the long rumbles.
        double body = thump.sine(glide(t, thumpHz, thumpHz * 0.4, 0.3)) * attackDecay(t, 0.003, 0.12);
        out[i] = static_cast<float>(rumble * 2.0 + body * 0.8);
    }
    return out;
}

Samples bigBulletHit() {
    Samples out = blast(541, 0.5, 5000, 300, 0.08, 120);
    // A sharp click at the very start gives the dull blast a hard edge on contact.
    mixInto(out, click(542, 3500, 0.03), 0.0, 0.5);
    return out;
}

Samples impactShot() {
    Samples out = blast(561, 0.45, 8000, 600, 0.05, 300);
    Noise noise(562);
    Biquad crack;
    // Only the top of the spectrum passes, for 20 ms. Mixed in at 1.5 it puts a crack in front of
    // the blast.
    crack.highpass(3000);
    Samples snap(framesFor(0.02));
    for (std::size_t i = 0; i < snap.size(); ++i) {
        snap[i] = static_cast<float>(crack.process(noise.white()) * attackDecay(timeAt(i), 0.0005, 0.004));
    }
    mixInto(out, snap, 0.0, 1.5);
    return out;
}

Samples distantNuke() {
    const double seconds = 4.6;
    Samples out(framesFor(seconds));
    Noise noise(571);
    Biquad a, b;
    // Two lowpasses in series at 160 Hz leave only the deep end, as distance does to a real
    // explosion. The slow attack further down adds to this, and the gain of 6 makes up for what
    // the filters remove.
    a.lowpass(160.0, 0.8);
    b.lowpass(160.0, 0.8);
    Oscillator boom;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        double rumble = b.process(a.process(noise.white())) * attackDecay(t, 0.06, 1.3) * 6.0;
        double body = boom.sine(glide(t, 55.0, 28.0, 1.0)) * attackDecay(t, 0.02, 0.5);
        out[i] = static_cast<float>(rumble + body);
    }
    return out;
}

Samples pointDefenceBurst(uint32_t seed, int shots, double spacing, double pitch) {
    Samples out;
    Noise noise(seed);
    for (int s = 0; s < shots; ++s) {
        Samples shot(framesFor(0.06));
        // Filter and ring are new for each shot and start clean, while the noise source runs on
        // through the burst, so no two shots are alike.
        Biquad band;
        // The pitch varies by up to 10 percent either way: 2600 becomes something from 2340 to
        // 2860 Hz.
        band.bandpass(pitch * (0.9 + 0.2 * noise.fraction()), 1.5);
        Oscillator ring;
        for (std::size_t i = 0; i < shot.size(); ++i) {
            double t = timeAt(i);
            double crack = band.process(noise.white()) * attackDecay(t, 0.0005, 0.008) * 3.0;
            double tone = ring.sine(pitch * 0.5) * attackDecay(t, 0.001, 0.012) * 0.5;
            shot[i] = static_cast<float>(crack + tone);
        }
        // Shots last 0.06 s and may overlap when the spacing is shorter. Each is 8 percent weaker
        // than the one before, so the sixth plays at 0.6; a burst of more than 13 would reach a
        // negative gain.
        mixInto(out, shot, spacing * s, 1.0 - 0.08 * s);
    }
    return out;
}

Samples artilleryTurret() {
    Samples out = blast(681, 1.0, 3000, 150, 0.22, 80);
    mixInto(out, click(682, 1800, 0.03), 0.0, 0.6);
    return out;
}

Samples laserTurret() {
    const double seconds = 0.28;
    Samples out(framesFor(seconds));
    Oscillator carrier, modulator;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        double hz = glide(t, 2400.0, 380.0, 0.2);
        // Frequency modulation by up to 180 Hz at half the carrier's own pitch roughens the tone.
        // The swing is fixed while the pitch falls, so it grows stronger in proportion: near 380
        // Hz it spans 200 to 560.
        double v = carrier.sine(hz + 180.0 * modulator.sine(hz * 0.5)) * 0.7;
        out[i] = static_cast<float>(v * attackDecay(t, 0.002, 0.07));
    }
    return out;
}

Samples laserBeam() {
    const double seconds = 1.7;
    Samples out(framesFor(seconds));
    Oscillator a, b, high, vibrato;
    Biquad band;
    band.bandpass(900.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        double wobble = 1.0 + 0.015 * vibrato.sine(9.0);
        // Saws 1.7 Hz apart give the beam a slow pulse. All the tones share one wobble, so they
        // bend together and keep their intervals.
        double v = band.process(a.saw(220.0 * wobble) + b.saw(221.7 * wobble)) * 1.5 +
                   high.sine(1760.0 * wobble) * 0.25;
        out[i] = static_cast<float>(v * gate(t, 0.05, seconds - 0.25, 0.05));
    }
    return out;
}

Samples missileFlight() {
    const double seconds = 3.0;
    Samples out(framesFor(seconds));
    Noise noise(751);
    Biquad hiss, rumble;
    hiss.bandpass(2500.0, 0.6);
    rumble.lowpass(200.0);
    Oscillator flutter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = timeAt(i);
        // Drawn once per sample and fed to both filters, so hiss and rumble are two bands of the
        // same noise. The flutter moves only the hiss.
        double n = noise.white();
        double v = hiss.process(n) * (0.8 + 0.2 * flutter.sine(23.0)) + rumble.process(n) * 2.0;
        out[i] = static_cast<float>(v * gate(t, 0.15, seconds - 0.6, 0.15));
    }
    return out;
}

// --- loops --------------------------------------------------------------------

// Frequencies and rates below are whole multiples of 1 / loop length, so the
// tonal layers repeat exactly; only the noise layers need the cross-fade.

SoundFile ambience() {
    const double loopSeconds = 16.0;
    const std::size_t loopFrames = framesFor(loopSeconds);
    const std::size_t fadeFrames = framesFor(2.0);
    const std::size_t warmFrames = framesFor(0.5);
    std::vector<Samples> channels;
    for (int side = 0; side < 2; ++side) {
        Samples tonal(loopFrames);
        Oscillator drones[5];
        // Each pitch makes a whole number of cycles in 16 s, 880 for 55 Hz and 882 for 55.125 Hz.
        // That pair beats once every 8 s, so twice per loop. A new pitch has to keep to this rule
        // or the loop will click.
        const double notes[] = {55.0, 55.125, 82.5, 110.0, 165.0};
        const double levels[] = {0.5, 0.5, 0.3, 0.2, 0.08};
        // The swells start at different points on the two sides, so the sound drifts between left
        // and right.
        Oscillator swell(side * 0.25), swell2(0.5 - side * 0.2);
        for (std::size_t i = 0; i < loopFrames; ++i) {
            double sum = 0.0;
            double motion = 0.6 + 0.4 * swell.sine(1.0 / 16.0);
            for (int d = 0; d < 5; ++d) {
                // The highest drone swells three times per loop and can fade out entirely; the
                // others share one slow swell between 0.2 and 1.0.
                double lfo = d == 4 ? 0.5 + 0.5 * swell2.sine(3.0 / 16.0) : motion;
                sum += drones[d].sine(notes[d]) * levels[d] * lfo;
            }
            tonal[i] = static_cast<float>(sum);
        }
        // Separate seeds make the wind differ between the channels, which widens it. With one seed
        // they would share the same noise.
        Noise noise(side == 0 ? 1001u : 1002u);
        Biquad wind;
        // Half a second for the filter to settle, the loop itself and two more seconds as material
        // for the cross-fade: 18.5 s in all.
        Samples air(warmFrames + loopFrames + fadeFrames);
        for (std::size_t i = 0; i < air.size(); ++i) {
            if (i % 64 == 0) {
                // The band wanders between 150 and 850 Hz once per loop. Adding side shifts the
                // second channel's sweep by one radian.
                wind.bandpass(500.0 + 350.0 * std::sin(2.0 * pi * timeAt(i) / 16.0 + side), 1.2);
            }
            air[i] = static_cast<float>(wind.process(noise.white()) * 0.25);
        }
        // Drops the warm-up, so the start-up of the filter does not end in the loop. What remains
        // is the loop plus its fade.
        Samples settled(air.begin() + static_cast<std::ptrdiff_t>(warmFrames), air.end());
        Samples loop = seamlessLoop(settled, loopFrames);
        for (std::size_t i = 0; i < loopFrames; ++i) {
            // The drones are added after the cross-fade because they already repeat exactly, and
            // blending them with a later stretch could only disturb that.
            loop[i] += tonal[i];
        }
        channels.push_back(std::move(loop));
    }
    // The peak is taken over both channels and one factor is applied to both. Scaling each to its
    // own peak would shift the balance between the sides.
    float highest = 0.0f;
    for (const Samples& c : channels) {
        for (float s : c) {
            highest = std::max(highest, std::fabs(s));
        }
    }
    for (Samples& c : channels) {
        scale(c, 0.7 / highest);
    }
    return {"008879705-sci-fi-ambience.wav", std::move(channels)};
}

// baseHz, half of it and throbHz must each make whole cycles in loopSeconds. The queen's 42 Hz
// over 3 s gives 126, 63 and 6; the player's 58 Hz over 2 s gives 116, 58 and 8. growl is how far
// the main pitch swings, in Hz.
Samples engineLoop(uint32_t seed, double loopSeconds, double baseHz, double throbHz, double noiseHz,
                   double lowpassHz, double growl) {
    const std::size_t loopFrames = framesFor(loopSeconds);
    // Three periods through the filter, keeping the settled last one.
    Samples tonalLong(loopFrames * 3);
    Oscillator saw, sub, second, throb, modulator;
    Biquad filter;
    filter.lowpass(lowpassHz, 1.2);
    for (std::size_t i = 0; i < tonalLong.size(); ++i) {
        double amp = 0.75 + 0.25 * throb.sine(throbHz);
        // A growl of 6 swings a 42 Hz saw between 36 and 48 Hz; 0 switches the effect off. The
        // modulator runs at twice baseHz and so repeats with the loop.
        double fm = growl * modulator.sine(baseHz * 2.0);
        double v = saw.saw(baseHz + fm) + 0.6 * sub.sine(baseHz * 0.5) + 0.3 * second.saw(baseHz * 2.0);
        tonalLong[i] = static_cast<float>(filter.process(v) * amp);
    }
    // By the third period the filter has forgotten its start, so the end of this stretch runs on
    // smoothly into its beginning.
    Samples tonal = lastFrames(tonalLong, loopFrames);

    Noise noise(seed);
    Biquad band;
    band.bandpass(noiseHz, 0.9);
    const std::size_t warm = framesFor(0.5);
    // Half a second of warm-up in front, cut off below, and half a second behind the loop for the
    // cross-fade.
    Samples air(warm + loopFrames + framesFor(0.5));
    for (std::size_t i = 0; i < air.size(); ++i) {
        air[i] = static_cast<float>(band.process(noise.white()) * 0.6);
    }
    Samples settled(air.begin() + static_cast<std::ptrdiff_t>(warm), air.end());
    Samples loop = seamlessLoop(settled, loopFrames);
    // A fresh oscillator is still in step with the throb of the tonal layer, because a whole
    // number of throbs fits in each period that went before.
    Oscillator throbAir;
    for (std::size_t i = 0; i < loopFrames; ++i) {
        // The throb is put on the noise after the seam is closed. Applied earlier it would be
        // blended with a shifted copy of itself inside the cross-fade.
        loop[i] = static_cast<float>(loop[i] * (0.7 + 0.3 * throbAir.sine(throbHz)) + tonal[i]);
    }
    return loop;
}

SoundFile loopFile(std::string name, Samples samples, double peak) {
    // No edge fades: the ends must meet.
    normalize(samples, peak);
    return {std::move(name), {std::move(samples)}};
}

}  // namespace

// Each entry pairs a file name with a recipe and a peak level. The peaks are the only place where
// sounds are balanced against each other, interface clicks lower and explosions higher.
std::vector<SoundFile> makeGameSounds() {
    std::vector<SoundFile> files;
    files.push_back(ambience());
    files.push_back(mono("040464883-futuristic-button-3.wav", futuristicButton(), 0.8));
    files.push_back(mono("008887891-switch-push.wav", switchPush(), 0.8));
    files.push_back(mono("UI_Small_Box_Select_Click.wav", click(51, 3500, 0.05), 0.7));
    files.push_back(mono("008744096-electricityspark.wav", electricitySpark(), 0.8));
    files.push_back(mono("Text_Notification03.wav", textNotification(), 0.8));
    files.push_back(mono("WINDOW_SLIDE_IN.wav", whoosh(81, 0.4, 400, 3000, 0.22), 0.8));
    files.push_back(mono("Menu_Transition_Effect.wav", menuTransition(), 0.8));
    files.push_back(mono("059000182-mild-popup-message-notificatio.wav", popupMessage(), 0.7));
    files.push_back(mono("Player_Ship_Warp.wav", playerShipWarp(), 0.9));
    files.push_back(mono("006201722-powerup-switch-05.wav", powerupSwitch(), 0.8));
    files.push_back(mono("054959409-objective-item-aquire-1.wav", objectiveAcquire(), 0.8));
    files.push_back(mono("054623182-over-play-game-special-touch-3.wav", specialTouch(), 0.7));
    files.push_back(mono("011838352-clean-radar-ping.wav", radarPing(), 0.8));
    files.push_back(mono("049943197-confirm-12.wav", twoNotes(659.25, 987.77), 0.8));
    files.push_back(mono("057541650-electronic-button.wav", electronicButton(), 0.7));
    files.push_back(mono("011008286-sword-transition.wav", swordTransition(), 0.8));
    files.push_back(mono("008866378-missile-launcher.wav", missileLauncher(), 0.9));
    files.push_back(mono("008884448-sonar.wav", sonar(), 0.8));
    files.push_back(mono("System_Fortification_Command.wav", systemFortification(), 0.85));
    // The same two pitches as the confirm sound in reverse order, so closing falls where
    // confirming rises.
    files.push_back(mono("049943168-close-04.wav", twoNotes(987.77, 659.25), 0.8));
    files.push_back(mono("Ship_Shape_Add_Point.wav", blip(4000, 3800, 0.03, 0.001, 0.006), 0.6));
    files.push_back(mono("Remove_Ship_Part.wav", removeShipPart(), 0.6));
    files.push_back(mono("mouse_click_1.wav", click(321, 3000, 0.04), 0.7));
    // Two bells a fifth apart start together, the upper one softer, so they are heard as one
    // chime.
    files.push_back(mono("Research_Selected.wav", [] {
        Samples out;
        mixInto(out, bell(659.25, 0.6, 0.25, 0.3), 0.0);
        mixInto(out, bell(987.77, 0.6, 0.25, 0.3), 0.0, 0.6);
        return out;
    }(), 0.6));
    files.push_back(mono("Research_Select_Connection.wav", researchSelectConnection(), 0.6));
    files.push_back(mono("Research_Complete.wav", researchComplete(), 0.85));
    files.push_back(mono("Research_Effect.wav", researchEffect(), 0.7));
    // Five notes 0.07 s apart, each 0.35 s long: the last starts at 0.28 and the run ends at 0.63
    // s.
    files.push_back(mono("research_success.wav", arpeggio({523.25, 659.25, 783.99, 1046.5, 1318.5}, 0.07, 0.35, 1, 0.12), 0.8));
    files.push_back(mono("research_fail.mp3", researchFail(), 0.8));
    files.push_back(mono("Resource_Add_04.wav", resourceAdd(), 0.8));
    files.push_back(mono("Game_Lost.wav", gameLost(), 0.85));
    files.push_back(mono("Game_Complete.wav", gameComplete(), 0.85));
    files.push_back(mono("054623512-glitched-game-item-3.wav", glitchedItem(), 0.7));
    files.push_back(mono("055491253-holographic-item-3.wav", holographicItem(), 0.7));
    files.push_back(mono("Battle_Defeat.wav", battleDefeat(), 0.85));
    files.push_back(mono("Battle_Victory.wav", battleVictory(), 0.85));
    files.push_back(mono("big_bullet_hit.wav", bigBulletHit(), 0.9));
    files.push_back(mono("exp_1.wav", blast(551, 2.0, 4500, 150, 0.45, 65), 0.95));
    files.push_back(mono("045423859-impacts-old-shot.wav", impactShot(), 0.9));
    files.push_back(mono("011130970-distant-nuke-explosion_instant.wav", distantNuke(), 0.95));
    // Loops go through loopFile, not mono: fading the ends would leave a dip at each repeat.
    files.push_back(loopFile("Player_Engine_LOOP.wav", engineLoop(611, 2.0, 58.0, 4.0, 320.0, 420.0, 0.0), 0.8));
    files.push_back(loopFile("Queen_Engine_LOOP.wav", engineLoop(631, 3.0, 42.0, 2.0, 180.0, 300.0, 6.0), 0.8));
    // Three variants that differ in seed, number of shots, spacing and pitch.
    files.push_back(mono("ciw_1.wav", pointDefenceBurst(651, 5, 0.045, 2600), 0.85));
    files.push_back(mono("ciw_2.wav", pointDefenceBurst(661, 4, 0.05, 2300), 0.85));
    files.push_back(mono("ciw_3.wav", pointDefenceBurst(671, 6, 0.04, 2900), 0.85));
    files.push_back(mono("artillery_turret_medium.wav", artilleryTurret(), 0.9));
    files.push_back(mono("laser_turret_medium.wav", laserTurret(), 0.8));
    files.push_back(mono("008861944-laser-beam.wav", laserBeam(), 0.8));
    files.push_back(mono("missile_flight_no_loop.wav", missileFlight(), 0.8));
    return files;
}

}  // namespace synth
