#pragma once

#include "frontend/art/Canvas.h"
#include "frontend/art/FaceArt.h"

#include <array>
#include <memory>
#include <mutex>

namespace vantor::art {

// The card stock of each face set and suit, drawn once on first use and
// copied under every face of that suit: the paper is the costliest layer of
// a face and does not depend on the rank. Safe to use from several threads;
// different papers are drawn at the same time.
class FacePapers {
public:
    const Canvas& paper(int set, int suite);

private:
    struct Entry {
        std::once_flag once;
        std::unique_ptr<Canvas> canvas;
    };
    std::array<Entry, FaceArt::kSets * 4> entries_;
};

}  // namespace vantor::art
