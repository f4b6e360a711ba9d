#include "engine/FileLogSink.h"

#include "engine/Log.h"

#include <string>
#include <system_error>

namespace vantor {

FileLogSink::FileLogSink(std::filesystem::path path) : path_(std::move(path)) {
    if (path_.has_parent_path()) {
        std::error_code ignored;  // a failure shows up as the open failing
        std::filesystem::create_directories(path_.parent_path(), ignored);
    }
    file_ = std::fopen(path_.c_str(), "a");
    if (file_ == nullptr) {
        // Not through Log: this sink may be the only one and we may be inside Log::write.
        const std::string line =
            Log::format(LogLevel::Error, "Cannot open log file " + path_.string()) + '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

FileLogSink::~FileLogSink() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void FileLogSink::write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) {
        return;
    }
    std::string line = Log::format(level, message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

bool FileLogSink::isOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

const std::filesystem::path& FileLogSink::path() const { return path_; }

}  // namespace vantor
