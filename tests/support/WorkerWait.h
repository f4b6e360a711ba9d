#pragma once

#include "engine/Engine.h"

#include <chrono>
#include <functional>
#include <thread>

namespace vantor::test {

// Steps frames until pred holds (checked before each frame), for results
// that come from another thread (the web worker). A frame takes microseconds
// while a transfer takes milliseconds, so the bound is in real seconds; it
// only ends a test that would otherwise hang. Each frame yields the
// processor to the worker.
inline bool stepUntil(Engine& engine, const std::function<bool()>& pred, float dt = 0.02f,
                      double maxRealSeconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine.frame(dt);
        std::this_thread::yield();
    }
    return true;
}

}  // namespace vantor::test
