/*
 * Computes windowed magnitude spectra of real samples, and the bare complex transform beneath
 * them. Fft and MagnitudeSpectrum check the size first, because the butterfly code assumes a power
 * of two. A spectrum then passes through three stages: samples times window into the work buffer,
 * an in-place transform, and scaled magnitudes out to the caller's bins. SpectrumWork holds the
 * twiddles and window between calls, so one work object must not be used by two threads at once.
 */
#include "engine/audio/fft.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

void CheckFftSize(const char* call, int n) {
    if (!IsPowerOfTwo(n))
        throw std::invalid_argument(std::string(call) + ": size " + std::to_string(n) + " is not a power of two");
}

// Each twiddle straight from cos/sin (not a running product) so large transforms stay accurate.
void MakeTwiddles(std::vector<std::complex<float>>& twiddles, int n) {
    twiddles.resize(static_cast<size_t>(n / 2));
    const double angle = -2.0 * 3.14159265358979323846 / n;
    for (int k = 0; k < n / 2; ++k)
        twiddles[static_cast<size_t>(k)] = {static_cast<float>(std::cos(angle * k)), static_cast<float>(std::sin(angle * k))};
}

// The butterflies written out: std::complex's operator* checks for infinities at every product, which
// costs more than the transform itself.
void FftWithTwiddles(std::span<std::complex<float>> data, const std::vector<std::complex<float>>& twiddles) {
    const int n = static_cast<int>(data.size());
    // Bit-reversal permutation so the butterflies below can work in place.
    for (int i = 1, j = 0; i < n; ++i) {
        // j counts upwards with its bits mirrored: the carry clears set bits from the top down,
        // then sets the first clear one. For n = 8, j runs 4, 2, 6 while i runs 1, 2, 3.
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges a pair once; a second swap would undo it.
        if (i < j) std::swap(data[i], data[j]);
    }
    for (int len = 2; len <= n; len <<= 1) {
        const int half = len / 2;
        // One table made for size n serves the shorter stages by skipping entries. With n = 8 and
        // len = 4 the stride is 2, so k = 1 reads entry 2, which is -i.
        const int stride = n / len;
        for (int k = 0; k < half; ++k) {
            const std::complex<float> w = twiddles[static_cast<size_t>(k * stride)];
            const float wr = w.real(), wi = w.imag();
            for (int start = 0; start < n; start += len) {
                const std::complex<float> even = data[start + k];
                const std::complex<float> o = data[start + k + half];
                const float orr = o.real() * wr - o.imag() * wi;
                const float oi = o.real() * wi + o.imag() * wr;
                data[start + k] = {even.real() + orr, even.imag() + oi};
                data[start + k + half] = {even.real() - orr, even.imag() - oi};
            }
        }
    }
}

}  // namespace

void Fft(std::span<std::complex<float>> data) {
    const int n = static_cast<int>(data.size());
    CheckFftSize("Fft", n);
    std::vector<std::complex<float>> twiddles;
    MakeTwiddles(twiddles, n);
    FftWithTwiddles(data, twiddles);
}

float WindowValue(FftWindow window, int i, int n) {
    const double x = 2.0 * 3.14159265358979323846 * i / n;
    switch (window) {
        case FftWindow::Rectangular:
            return 1.0f;
        case FftWindow::Hann:
            return static_cast<float>(0.5 - 0.5 * std::cos(x));
        case FftWindow::BlackmanHarris: {
            constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
            return static_cast<float>(a0 - a1 * std::cos(x) + a2 * std::cos(2 * x) - a3 * std::cos(3 * x));
        }
    }
    return 1.0f;
}

void MagnitudeSpectrum(std::span<const float> samples, std::span<float> bins, FftWindow window) {
    SpectrumWork work;
    MagnitudeSpectrum(samples, bins, window, work);
}

void MagnitudeSpectrum(std::span<const float> samples, std::span<float> bins, FftWindow window,
                       SpectrumWork& work) {
    const int n = static_cast<int>(samples.size());
    CheckFftSize("MagnitudeSpectrum", n);
    if (static_cast<int>(bins.size()) > n / 2) {
        throw std::invalid_argument("MagnitudeSpectrum: more bins than half the transform size");
    }
    // The twiddles depend on the size alone, but a change of window rebuilds them too. The sum is
    // kept with the window because the scale below needs it.
    if (work.size != n || work.windowKind != window || work.window.size() != static_cast<size_t>(n)) {
        MakeTwiddles(work.twiddles, n);
        work.window.resize(static_cast<size_t>(n));
        work.windowSum = 0.0;
        for (int i = 0; i < n; ++i) {
            work.window[static_cast<size_t>(i)] = WindowValue(window, i, n);
            work.windowSum += work.window[static_cast<size_t>(i)];
        }
        work.windowKind = window;
        work.size = n;
    }
    work.data.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) work.data[static_cast<size_t>(i)] = {samples[i] * work.window[static_cast<size_t>(i)], 0.0f};
    FftWithTwiddles(work.data, work.twiddles);
    // A real sine splits evenly between bin k and its mirror n - k, each reading A * windowSum /
    // 2, hence the factor 2.
    const float scale = static_cast<float>(2.0 / work.windowSum);
    for (size_t k = 0; k < bins.size(); ++k) {
        const std::complex<float> c = work.data[k];
        bins[k] = std::sqrt(c.real() * c.real() + c.imag() * c.imag()) * scale;
    }
}

}  // namespace engine
