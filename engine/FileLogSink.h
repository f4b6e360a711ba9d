#pragma once

#include "engine/LogSink.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace vantor {

// Appends "[level] message" lines to a file, flushing each one so a crash
// leaves everything logged before it on disk. The parent folder is created
// if missing. If the file cannot be opened, lines are dropped (isOpen() is false).
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(std::filesystem::path path);
    ~FileLogSink() override;

    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    void write(LogLevel level, std::string_view message) override;

    bool isOpen() const;
    const std::filesystem::path& path() const;

private:
    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace vantor
