#include "engine/Animator.h"

namespace vantor {

void Animator::setBool(const std::string& name, bool value) {
    auto it = params_.find(name);
    if (it != params_.end() && it->second == value) return;
    // A parameter that was never set reads false, so setting it to false
    // records it without a change to report.
    const bool changed = it != params_.end() || value;
    params_[name] = value;
    if (changed) onParameterChanged.invoke(name, value);
}

bool Animator::getBool(std::string_view name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second;
}

bool Animator::hasParameter(std::string_view name) const { return params_.find(name) != params_.end(); }

}  // namespace vantor
