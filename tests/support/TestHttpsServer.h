#pragma once

#include "tests/support/TestCertificate.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace vantor::test {

// One scripted answer of the test server.
struct TestResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Location", "/elsewhere"}
    bool sendLength = true;  // false: no Content-Length, the body ends with the connection
    bool hang = false;       // read the request, never answer (until the server stops)
};

// An HTTPS server on 127.0.0.1 and an ephemeral port, for one test: it
// presents the given certificate and answers each request target (path and
// query, as the request line has it) with the answers queued for it, one per
// request, then with its standing answer, and 404 for a target it does not
// know. Each connection carries one request. It counts what it was asked.
class TestHttpsServer {
public:
    explicit TestHttpsServer(const TestCertificate& certificate);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by the target.
    std::string url(std::string_view target) const;

    void answer(std::string target, TestResponse response);  // standing answer
    void answerOnce(std::string target, TestResponse response);

    int requests(std::string_view target) const;
    int totalRequests() const;

private:
    void acceptLoop();
    void serve(int socket);
    TestResponse responseFor(const std::string& target);

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, TestResponse, std::less<>> standing_;
    std::map<std::string, std::deque<TestResponse>, std::less<>> once_;
    std::map<std::string, int, std::less<>> counts_;
    int total_ = 0;

    std::thread acceptThread_;
    std::vector<std::thread> connections_;
};

}  // namespace vantor::test
