#pragma once

#include "platform/Vibrator.h"

#include <vector>

namespace vantor {

// Logs "Vibrate <ms> ms" and remembers each duration, in order.
class RecordingVibrator final : public Vibrator {
public:
    void vibrate(int ms) override;

    const std::vector<int>& durations() const { return durations_; }
    void clear() { durations_.clear(); }

private:
    std::vector<int> durations_;
};

}  // namespace vantor
