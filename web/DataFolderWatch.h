#pragma once

#include <cstdint>
#include <filesystem>

namespace vantor {

// Notices that something in a folder was written since the last look (a
// file added, removed, grown or touched): the page then copies the data
// folder into the browser's storage. A look is one pass over the folder's
// few entries, made after each frame that ran.
class DataFolderWatch {
public:
    explicit DataFolderWatch(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // True when the folder differs from what the last call saw (the first
    // call only takes note).
    bool changed();

private:
    std::uint64_t fingerprint() const;

    std::filesystem::path folder_;
    std::uint64_t seen_ = 0;
    bool looked_ = false;
};

}  // namespace vantor
