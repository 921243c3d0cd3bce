// The sound of one note: an oscillator or noise shaped by an ADSR envelope and simple filters, added into
// a clip. The definition parser (synth.cpp) turns JSON into these; nothing else needs them.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Seconds, except sustain (a level 0..1).
struct Envelope {
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.02;
};

struct Instrument {
    Wave wave = Wave::Sine;
    double volume = 1.0;
    Envelope envelope;
    double duty = 0.5;     // square only: the share of each period spent high
    double detune = 0.0;   // cents; a second oscillator this far up thickens the tone
    double lowpass = 0.0;  // cutoff in Hz, 0: off
    double highpass = 0.0;
    double glideFrom = 0.0, glideTime = 0.0;  // semitones off at the start, seconds to slide onto the note
};

struct Voice {
    const Instrument* instrument = nullptr;
    double frequency = 0.0;  // Hz before glide; unused by noise
    double velocity = 1.0;
    int64_t start = 0, gate = 0;  // in samples: where it starts and how long it is held
    uint32_t seed = 1;            // noise only
};

// Level of the envelope t seconds into a note held for gateSeconds; the release starts from wherever the
// attack or decay had got to, so short notes never click.
double EnvelopeLevel(const Envelope& envelope, double t, double gateSeconds);

// Samples from the voice's start to the end of its release.
int64_t VoiceLength(const Voice& voice, int sampleRate);

// Adds the voice into out. Past the end it stops, or with loop wraps round to the start.
void RenderVoice(const Voice& voice, int sampleRate, double gain, bool loop, std::vector<float>& out);

}  // namespace engine::synth
