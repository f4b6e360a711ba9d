/*
 * Keeps one canvas per set and suit, painted on first request and handed out by reference
 * afterwards.
 */
#include "frontend/art/FacePapers.h"

#include <algorithm>

namespace vantor::art {

const Canvas& FacePapers::paper(int set, int suite) {
    set = std::clamp(set, 0, FaceArt::kSets - 1);
    suite = std::clamp(suite, 1, 4);
    // Set 2 with suit 3 uses entry 10.
    Entry& e = entries_[static_cast<std::size_t>(set * 4 + suite - 1)];
    std::call_once(e.once, [&] {
        e.canvas = std::make_unique<Canvas>(FaceArt::kWidth, FaceArt::kHeight);
        FaceArt::drawPaper(*e.canvas, set, suite);
    });
    return *e.canvas;
}

}  // namespace vantor::art
