#pragma once

#include "engine/GameObject.h"

#include <string>

namespace vantor {

// The game's built-in resources that are loaded by name at run time (the
// toast's "Message"). Scene code registers them; like other content they
// outlive Engine instances.
class TemplateRegistry {
public:
    // Registers (or replaces) a template.
    static void add(std::string name, Template tmpl);
    // The template of that name; an empty one (and an error line) when none
    // is registered.
    static Template get(const std::string& name);
    static bool has(const std::string& name);
    static void remove(const std::string& name);

    TemplateRegistry() = delete;
};

}  // namespace vantor
