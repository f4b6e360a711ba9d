#pragma once

#include <string>

namespace vantor {

// A library opened while the program runs instead of when it starts, for
// what the first frame does not need. It stays open for the life of the
// process (the functions taken from it may be called until the end).
class SharedLibrary {
public:
    // False, with the loader's reason in problem, when file cannot be opened.
    bool open(const char* file, std::string& problem);

    // Looks up the function name; false, with the reason in problem, when the
    // library has no such function.
    template <class F>
    bool bind(const char* name, F& into, std::string& problem) const {
        into = reinterpret_cast<F>(symbol(name));
        if (!into) problem = file_ + " has no " + name;
        return into != nullptr;
    }

private:
    void* symbol(const char* name) const;

    void* handle_ = nullptr;
    std::string file_;
};

}  // namespace vantor
