// Writes the manual page: the configured page with its OPTIONS entries made
// from the program's option list.
//   vantor_manual_page IN OUT

#include "app/OptionTable.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Reads the whole input page into memory, swaps its marker line for the generated entries and only
// then opens the output, so a bad input leaves an existing output file alone. Exits with 2 for
// wrong arguments and 1 for a failed read, missing marker or failed write.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vantor_manual_page IN OUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream page;
    page << in.rdbuf();
    if (!in) {
        std::cerr << "vantor_manual_page: can't read " << argv[1] << "\n";
        return 1;
    }
    std::string text = page.str();
    const std::string mark = "@VANTOR_MAN_OPTIONS@\n";
    const auto at = text.find(mark);
    if (at == std::string::npos) {
        std::cerr << "vantor_manual_page: " << argv[1] << " has no " << mark;
        return 1;
    }
    // The marker's own line break goes too, and only its first occurrence is replaced.
    text.replace(at, mark.size(), vantor::OptionTable::manualEntries());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here makes a failed open or a full disk show up in the exit status; the destructor
    // would lose it.
    if (!out.flush()) {
        std::cerr << "vantor_manual_page: can't write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
