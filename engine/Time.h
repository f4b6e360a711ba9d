#pragma once

#include <cstdint>

namespace vantor {

// The engine's clock. It moves only when Engine::frame(dt) is called, so tests
// and benchmarks run whole games with a fixed dt and the window passes real
// frame times.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;  // 50 fixed steps per scaled second

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }                  // scaled seconds since start
    double unscaledTime() const { return unscaledTime_; }  // real seconds since start
    double realtimeSinceStartup() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Called by the engine at the start of a frame.
    void advance(float dt) {
        if (dt < 0) dt = 0;
        unscaledDeltaTime_ = dt;
        deltaTime_ = dt * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += dt;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
};

}  // namespace vantor
