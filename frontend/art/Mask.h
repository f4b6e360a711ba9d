#pragma once

#include <cstdint>
#include <vector>

namespace vantor::art {

// A one-channel coverage picture (0 to 255), such as rendered text: drawn
// through Canvas::drawMask in any colour, scale and angle.
class Mask {
public:
    Mask() = default;
    Mask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    std::uint8_t at(int x, int y) const { return alpha_[static_cast<std::size_t>(y) * width_ + x]; }
    void set(int x, int y, std::uint8_t a) { alpha_[static_cast<std::size_t>(y) * width_ + x] = a; }

    // Coverage 0 to 1 at a point in mask pixels (centres at +0.5), bilinear,
    // zero outside.
    float sample(float x, float y) const;

    // The same ink without the empty rows and columns around it, so that text
    // can be centred on what is drawn rather than on the font's line box.
    Mask trimmed() const;
    // A soft copy, grown by radius on every side (three box passes, close to
    // a Gaussian): the halo of neon text.
    Mask blurred(int radius) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> alpha_;
};

}  // namespace vantor::art
