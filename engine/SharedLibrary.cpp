/*
 * Opens a library with dlopen, resolving its functions at once and keeping its symbols local;
 * after a failed open, symbol gives null, so bind reports failure.
 */
#include "engine/SharedLibrary.h"

#include <dlfcn.h>

namespace vantor {

bool SharedLibrary::open(const char* file, std::string& problem) {
    file_ = file;
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        problem = std::string("cannot load ") + file + (why ? std::string(" (") + why + ")" : std::string());
    }
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace vantor
