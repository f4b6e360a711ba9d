/*
 * Filters a sound one sample at a time, with coefficients computed from a frequency, a width and a
 * sample rate. Either setter replaces the coefficients and leaves the two state values alone;
 * process uses both. Until a setter is called, samples pass unchanged.
 */
#include "frontend/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor {

namespace {
// Keeps the centre strictly inside (0, Nyquist) so the coefficients stay finite.
double clampedOmega(double freq, double sampleRate) {
    const double nyquist = sampleRate / 2;
    // At 48000 samples a second, a request for 30000 Hz becomes 23760.
    return 2 * std::numbers::pi * std::clamp(freq, 1.0, nyquist * 0.99) / sampleRate;
}
}  // namespace

void Biquad::setBandPass(double freq, double q, double sampleRate) {
    const double w0 = clampedOmega(freq, sampleRate);
    // The lower limit on q prevents a division by zero.
    const double alpha = std::sin(w0) / (2 * std::max(q, 0.05));
    setNormalised(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w0), 1 - alpha);
}

void Biquad::setLowPass(double freq, double q, double sampleRate) {
    const double w0 = clampedOmega(freq, sampleRate);
    const double alpha = std::sin(w0) / (2 * std::max(q, 0.05));
    const double c = std::cos(w0);
    setNormalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setNormalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::process(float x) {
    // Transposed direct form II: two state values, well behaved under sweeps.
    const double y = b0_ * x + z1_;
    // z1_ needs the old z2_, so it must be updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

void Biquad::reset() { z1_ = z2_ = 0; }

}  // namespace vantor
