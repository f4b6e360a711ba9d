/*
 * Keeps a process-wide list of reset callbacks and runs them in the order they were added.
 */
#include "engine/StaticRegistry.h"

#include <vector>

namespace vantor {

namespace {
// Built on first use, so add() works from another file's static initialisers.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

bool StaticRegistry::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void StaticRegistry::resetAll() {
    for (auto& r : resets()) r();
}

}  // namespace vantor
