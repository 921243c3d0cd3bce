// Spectrum tools for audio analysis: an in-place radix-2 FFT and the windows used before it.
#pragma once

#include <complex>
#include <span>
#include <vector>

namespace engine {

inline bool IsPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Forward transform in place (no scaling). The size must be a power of two; throws std::invalid_argument
// otherwise.
void Fft(std::span<std::complex<float>> data);

enum class FftWindow { Rectangular, Hann, BlackmanHarris };

// Value i of an n-point window. The periodic forms are used (not the symmetric ones) so bins sit exactly
// on multiples of sampleRate / n. BlackmanHarris is the 4-term, -92 dB one.
float WindowValue(FftWindow window, int i, int n);

// What repeated transforms of one size can keep: the buffer, the twiddle factors and the window. A meter
// that reads every frame with the same work allocates nothing and computes no trigonometry after the
// first read; a new size or window rebuilds them.
struct SpectrumWork {
    std::vector<std::complex<float>> data;
    std::vector<std::complex<float>> twiddles;  // e^(-2 pi i k / size), k < size / 2
    std::vector<float> window;
    double windowSum = 0.0;
    FftWindow windowKind = FftWindow::Rectangular;
    int size = 0;
};

// Windows `samples` (a power of two, N, of them), transforms them and writes the magnitudes of the first
// `bins.size()` bins (at most N / 2). Magnitudes are scaled by 2 / sum(window) so that a sine of
// amplitude A centred on a bin reads A whatever the window.
void MagnitudeSpectrum(std::span<const float> samples, std::span<float> bins,
                       FftWindow window = FftWindow::BlackmanHarris);
// The same, in work.
void MagnitudeSpectrum(std::span<const float> samples, std::span<float> bins, FftWindow window,
                       SpectrumWork& work);

}  // namespace engine
