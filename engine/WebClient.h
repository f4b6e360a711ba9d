#pragma once

#include "engine/WebRequest.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantor {

// What the main thread and the web worker share about one transfer. The
// main thread fills the request part before submitting; the worker fills the
// answer part and then sets `done` (release), after which only the main
// thread reads it (acquire). `cancelled` goes the other way.
struct WebTransfer {
    // The request, fixed before submission.
    std::string url;
    WebRequest::Options options;
    std::filesystem::path extraCaFile;

    // The answer, written by the worker before `done`.
    WebRequest::Result result = WebRequest::Result::InProgress;
    long responseCode = 0;
    std::string error;
    std::string body;

    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};

    // Worker only, while the transfer runs.
    bool bodyTooLarge = false;
    char errorBuffer[256] = {};
};

// The process's one web worker: a thread running a libcurl multi handle, so
// any number of transfers proceed side by side without blocking the game.
// Started by the first request; stopped and joined when the process ends.
class WebClient {
public:
    static WebClient& instance();

    void submit(std::shared_ptr<WebTransfer> transfer);
    // The transfer is dropped at the worker's next turn (at once when idle).
    void cancel(const std::shared_ptr<WebTransfer>& transfer);

    // Transfers the worker holds right now (submitted, running, or cancelled
    // and not yet dropped).
    std::size_t activeCount() const;

    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

private:
    WebClient();
    void run();
    void wake();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> incoming_;
    std::size_t held_ = 0;  // transfers the worker has taken and not finished
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM*, owned
    std::string unavailable_;  // why libcurl could not be loaded
    std::thread thread_;
};

}  // namespace vantor
