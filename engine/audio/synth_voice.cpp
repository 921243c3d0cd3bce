/*
 * Turns one note into samples and adds them to a clip buffer. RenderVoice makes a raw wave or
 * noise value for each sample, passes it through the optional lowpass and then highpass, scales it
 * by the envelope and adds it to what the buffer already holds. Phases, filter memory and noise
 * state are locals, so each voice starts afresh and the same seed gives the same noise.
 */
#include "engine/audio/synth_voice.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// Band-limits the hard edges of saw and square (polyBLEP) so high notes do not fold back as hiss.
double PolyBlep(double phase, double dt) {
    // Non-zero only within one step of the wrap: with dt 0.1, phase 0.05 gives t = 0.5 and a
    // correction of -0.25, which lifts a saw there from -0.9 to -0.65.
    if (phase < dt) {
        const double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(const Instrument& inst, double phase, double dt) {
    switch (inst.wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4.0 * std::fabs(phase - 0.5) - 1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square: {
            const double d = inst.duty;
            double s = (phase < d ? 1.0 : -1.0) + PolyBlep(phase, dt);
            // The falling edge sits at phase d; shifting by d moves it to the wrap, the one place
            // PolyBlep smooths.
            double fall = phase - d;
            if (fall < 0.0) fall += 1.0;
            s -= PolyBlep(fall, dt);
            // With duty 0.25 the mean is -0.5, so the levels become 1.5 and -0.5.
            return s - (2.0 * d - 1.0);  // a narrow pulse would otherwise sit off centre
        }
        case Wave::Noise:
            return 0.0;
    }
    return 0.0;
}

}  // namespace

double EnvelopeLevel(const Envelope& env, double t, double gateSeconds) {
    // A zero attack or decay fails its comparison, so neither division meets a zero.
    auto held = [&](double time) {
        if (time < env.attack) return time / env.attack;
        time -= env.attack;
        if (time < env.decay) return 1.0 - (1.0 - env.sustain) * (time / env.decay);
        return env.sustain;
    };
    if (t < gateSeconds) return held(t);
    if (env.release <= 0.0) return 0.0;
    const double r = (t - gateSeconds) / env.release;
    // A note released 0.05 s into a 0.1 s attack fades from 0.5, not from the sustain level.
    return r >= 1.0 ? 0.0 : held(gateSeconds) * (1.0 - r);
}

int64_t VoiceLength(const Voice& v, int sampleRate) {
    return v.gate + static_cast<int64_t>(std::ceil(v.instrument->envelope.release * sampleRate));
}

void RenderVoice(const Voice& v, int sampleRate, double gain, bool loop, std::vector<float>& out) {
    const Instrument& inst = *v.instrument;
    const int64_t total = VoiceLength(v, sampleRate);
    const double rate = sampleRate;
    const double gateSeconds = v.gate / rate;
    // A cutoff this rate cannot carry leaves its filter open.
    const bool lowpass = inst.lowpass > 0.0 && inst.lowpass < 0.45 * rate;
    const bool highpass = inst.highpass > 0.0 && inst.highpass < 0.45 * rate;
    const double lp = lowpass ? 1.0 - std::exp(-kTwoPi * inst.lowpass / rate) : 1.0;
    const double hp = highpass ? 1.0 / (1.0 + kTwoPi * inst.highpass / rate) : 0.0;
    const double detuneRatio = std::pow(2.0, inst.detune / 1200.0);
    const double amp = inst.volume * v.velocity * gain;
    const int64_t size = static_cast<int64_t>(out.size());
    double phase = 0.0, phase2 = 0.25, lp1 = 0.0, lp2 = 0.0, hpOut = 0.0, hpIn = 0.0;
    uint32_t noise = v.seed;
    for (int64_t i = 0; i < total; ++i) {
        const double t = i / rate;
        double f = v.frequency;
        if (inst.glideTime > 0.0 && t < inst.glideTime) {
            // With glideFrom 12, the middle of the slide gives 2^0.5, about 1.41 times the note's
            // frequency.
            f *= std::pow(2.0, inst.glideFrom * (1.0 - t / inst.glideTime) / 12.0);
        }
        double s = 0.0;
        if (inst.wave == Wave::Noise) {
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits, divided by 2^23 and less 1, span -1 to just under 1; the low bits
            // of such a generator repeat soonest.
            s = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
        } else {
            const double dt = std::min(f / rate, 0.5);
            s = Oscillator(inst, phase, dt);
            phase += dt;
            phase -= std::floor(phase);
            if (inst.detune > 0.0) {
                const double dt2 = std::min(dt * detuneRatio, 0.5);
                s = 0.5 * (s + Oscillator(inst, phase2, dt2));
                phase2 += dt2;
                phase2 -= std::floor(phase2);
            }
        }
        if (lowpass) {
            lp1 += lp * (s - lp1);
            lp2 += lp * (lp1 - lp2);
            s = lp2;
        }
        if (highpass) {
            hpOut = hp * (hpOut + s - hpIn);
            hpIn = s;
            s = hpOut;
        }
        const double y = s * amp * EnvelopeLevel(inst.envelope, t, gateSeconds);
        int64_t at = v.start + i;
        if (at >= size) {
            // Looping folds a tail round as often as its length needs; the size test keeps the
            // modulo below from dividing by zero.
            if (!loop || size == 0) break;
            at %= size;
        }
        out[at] += static_cast<float>(y);
    }
}

}  // namespace engine::synth
