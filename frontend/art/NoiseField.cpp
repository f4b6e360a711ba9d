/*
 * Fills a coarse grid with noise once, at construction, for at() to interpolate.
 */
#include "frontend/art/NoiseField.h"

#include "frontend/art/Noise.h"

#include <algorithm>

namespace vantor::art {

// The spare columns and rows give at() a right and lower neighbour; rows get one more because top
// may fall inside a cell.
NoiseField::NoiseField(int width, int height, int cell, float scale, std::uint32_t seed, int octaves, int top)
    : cell_(std::max(cell, 1)),
      inv_(1.0f / cell_),
      row0_(std::max(top, 0) / cell_),
      cols_(std::max(width, 1) / cell_ + 2),
      rows_(std::max(height, 1) / cell_ + 3),
      v_(static_cast<std::size_t>(cols_) * rows_) {
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < cols_; ++i)
            v_[static_cast<std::size_t>(j) * cols_ + i] =
                Noise::fbm(static_cast<float>(i * cell_) * scale, static_cast<float>((j + row0_) * cell_) * scale, seed, octaves);
}

}  // namespace vantor::art
