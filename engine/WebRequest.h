#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace vantor {

struct WebTransfer;

// One HTTPS GET, run by libcurl on the web worker thread (WebClient) while
// the game goes on. The result is handed over on the main thread: isDone()
// turns true at the earliest in the frame after the one that sent the
// request, never in the middle of it, so a routine waits for it with
//   co_await WaitUntil([&] { return request->isDone(); });
// Only https addresses are fetched (redirects too), with the server's
// certificate and host name checked against the system's certificate
// authorities, plus the extra file set with setExtraCaFile(). A body larger
// than the cap ends the transfer with BodyTooLarge and no body.
//
// Destroying the request releases it; a transfer still running is dropped by
// the worker, which never touches the request object itself.
class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,          // a final answer with an HTTP status below 400
        ConnectionError,  // no answer: refused address, TLS failure, timeout
        ProtocolError,    // an HTTP status of 400 or more
        BodyTooLarge,     // more bytes than maxBodyBytes
    };

    struct Options {
        std::size_t maxBodyBytes = 1u << 20;
        long timeoutMs = 20000;         // the whole transfer
        long connectTimeoutMs = 10000;  // up to the end of the TLS handshake
    };

    // Sends the request at once.
    static std::unique_ptr<WebRequest> Get(std::string url, Options options);
    static std::unique_ptr<WebRequest> Get(std::string url) { return Get(std::move(url), Options{}); }

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const;
    bool isDone() const;
    // InProgress until isDone().
    Result result() const;
    bool succeeded() const { return result() == Result::Success; }
    // The HTTP status of the last answer, 0 when none came.
    long responseCode() const;
    // What went wrong, for the log; empty on success.
    const std::string& error() const;
    // The body as received (also for a ProtocolError); empty until isDone().
    const std::string& text() const;
    std::span<const std::uint8_t> bytes() const;

    // A PEM file of certificate authorities trusted besides the system's (a
    // private feed server; the tests' own certificate). Empty: none. It is
    // application configuration, so a new Engine keeps it; requests already
    // sent keep the one they were sent with.
    static void setExtraCaFile(std::filesystem::path file);
    static std::filesystem::path extraCaFile();

private:
    WebRequest() = default;

    std::shared_ptr<WebTransfer> transfer_;
    std::uint64_t sentFrame_ = 0;
    bool hasEngine_ = false;
    mutable bool delivered_ = false;
};

}  // namespace vantor
