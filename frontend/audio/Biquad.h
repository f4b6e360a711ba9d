#pragma once

namespace vantor {

// A second-order filter (the usual audio-cookbook shapes) for the generated
// sound effects. Coefficients may change between samples without resetting
// the state, so a sweep stays smooth.
class Biquad {
public:
    // Passes a band around freq (peak gain 1); q sets how narrow it is.
    void setBandPass(double freq, double q, double sampleRate);
    // Passes below freq; q = 0.7071 gives the flattest pass band.
    void setLowPass(double freq, double q, double sampleRate);

    float process(float x);
    void reset();

private:
    void setNormalised(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace vantor
