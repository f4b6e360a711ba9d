#pragma once

// Every command-line option once: its name, the value it takes, its line in
// `vantor --help` and its entry in the manual page. The parser, the help text
// and the manual page are all made from this list, so they cannot drift apart.

#include <span>
#include <string>

namespace vantor {

class OptionTable {
public:
    struct Option {
        const char* name;       // "--seed"
        const char* shortName;  // "-h", or nullptr
        const char* value;      // "S", or "" for a switch
        const char* group;      // starts a new block in --help: nullptr (same block), "" or its heading
        bool windowOnly;        // only in a build with the window
        const char* help;       // --help's description, lines broken with '\n'
        const char* manual;     // the manual page's description, in roff
    };

    static std::span<const Option> options();
    // What `vantor --help` prints.
    static std::string usage();
    // The manual page's OPTIONS entries (.TP paragraphs), in roff.
    static std::string manualEntries();
};

}  // namespace vantor
