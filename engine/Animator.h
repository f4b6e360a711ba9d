#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vantor {

// Named boolean parameters that scene code reads, or reacts to through
// onParameterChanged (for instance by starting a slide when "slideIn" flips).
// A trigger is a parameter set until it is reset.
class Animator : public Component {
public:
    Event<const std::string&, bool> onParameterChanged;

    void setBool(const std::string& name, bool value);
    bool getBool(std::string_view name) const;  // false when never set
    void setTrigger(const std::string& name) { setBool(name, true); }
    void resetTrigger(const std::string& name) { setBool(name, false); }
    bool hasParameter(std::string_view name) const;

private:
    std::map<std::string, bool, std::less<>> params_;
};

}  // namespace vantor
