/*
 * Keeps named templates in one process-wide map that every method goes through; a failed lookup is
 * logged and yields an empty template instead of stopping the game.
 */
#include "engine/TemplateRegistry.h"

#include "engine/Log.h"

#include <map>

namespace vantor {

namespace {
// A function-local static, so registration during static initialisation finds the map already
// built.
std::map<std::string, Template, std::less<>>& templates() {
    static std::map<std::string, Template, std::less<>> t;
    return t;
}
}  // namespace

void TemplateRegistry::add(std::string name, Template tmpl) { templates()[std::move(name)] = std::move(tmpl); }

Template TemplateRegistry::get(const std::string& name) {
    auto it = templates().find(name);
    if (it == templates().end()) {
        Log::error("Template '" + name + "' is not registered");
        return {};
    }
    return it->second;
}

bool TemplateRegistry::has(const std::string& name) { return templates().count(name) != 0; }

// Removing a name that is not registered does nothing.
void TemplateRegistry::remove(const std::string& name) { templates().erase(name); }

}  // namespace vantor
