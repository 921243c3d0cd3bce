#include "engine/audio/fft.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

void Fft(std::span<std::complex<float>> data) {
    const int n = static_cast<int>(data.size());
    if (!IsPowerOfTwo(n))
        throw std::invalid_argument("Fft: size " + std::to_string(n) + " is not a power of two");

    // Bit-reversal permutation so the butterflies below can work in place.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    for (int len = 2; len <= n; len <<= 1) {
        // Each twiddle straight from cos/sin (not a running product) so large transforms stay accurate.
        const double angle = -2.0 * 3.14159265358979323846 / len;
        for (int k = 0; k < len / 2; ++k) {
            const std::complex<float> w(static_cast<float>(std::cos(angle * k)),
                                        static_cast<float>(std::sin(angle * k)));
            for (int start = 0; start < n; start += len) {
                const std::complex<float> even = data[start + k];
                const std::complex<float> odd = data[start + k + len / 2] * w;
                data[start + k] = even + odd;
                data[start + k + len / 2] = even - odd;
            }
        }
    }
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
    std::vector<std::complex<float>> work;
    MagnitudeSpectrum(samples, bins, window, work);
}

void MagnitudeSpectrum(std::span<const float> samples, std::span<float> bins, FftWindow window,
                       std::vector<std::complex<float>>& work) {
    const int n = static_cast<int>(samples.size());
    if (!IsPowerOfTwo(n)) {
        throw std::invalid_argument("MagnitudeSpectrum: size " + std::to_string(n) +
                                    " is not a power of two");
    }
    if (static_cast<int>(bins.size()) > n / 2) {
        throw std::invalid_argument("MagnitudeSpectrum: more bins than half the transform size");
    }
    if (work.size() < static_cast<size_t>(n)) work.resize(static_cast<size_t>(n));
    const std::span<std::complex<float>> data(work.data(), static_cast<size_t>(n));
    double windowSum = 0.0;
    for (int i = 0; i < n; ++i) {
        const float w = WindowValue(window, i, n);
        windowSum += w;
        data[i] = {samples[i] * w, 0.0f};
    }
    Fft(data);
    const float scale = static_cast<float>(2.0 / windowSum);
    for (size_t k = 0; k < bins.size(); ++k) bins[k] = std::abs(data[k]) * scale;
}

}  // namespace engine
