/*
 * Runs a small TLS server on loopback for tests, with one thread that accepts and a further thread
 * for each accepted connection. A connection thread reads one request head, takes the matching
 * scripted response, writes it and closes. The scripts, the counters and the stop flag are shared
 * between the test's thread and these threads under one mutex. Shutdown relies on two signals: a
 * byte in a pipe ends the accept loop, and a condition variable releases connections that are
 * hanging on purpose.
 */
#include "tests/support/TestHttpsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace vantor::test {

namespace {

// Checked before each read of up to 2048 bytes, so a head can grow to 16383 + 2048 = 18431 bytes
// before reading stops.
constexpr std::size_t kMaxRequestHead = 16 * 1024;

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Returns false on the first write that makes no progress, which includes one that runs into the
// send timeout set in serve.
bool writeAll(SSL* ssl, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const int n = SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent));
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

TestHttpsServer::TestHttpsServer(const TestCertificate& certificate) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test binary
    context_ = SSL_CTX_new(TLS_server_method());
    if (!context_ || SSL_CTX_use_certificate(context_, certificate.certificate()) != 1 ||
        SSL_CTX_use_PrivateKey(context_, certificate.key()) != 1)
        throw std::runtime_error("test server: TLS set-up failed");

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port; getsockname then overwrites address with the real
    // one.
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("test server: no pipe");
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    // Started last, because acceptLoop uses the listener and the pipe at once.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestHttpsServer::~TestHttpsServer() {
    {
        // Setting the flag under the mutex keeps a hanging connection from missing the
        // notification between testing the flag and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    const char byte = 1;
    // Makes wakeRead_ readable, which ends a poll that has no timeout.
    [[maybe_unused]] auto ignored = ::write(wakeWrite_, &byte, 1);
    if (acceptThread_.joinable()) acceptThread_.join();
    // No lock is needed, as only the joined accept thread appended here. Holding the mutex would
    // deadlock with connections that still need it to finish.
    for (auto& t : connections_) t.join();
    ::close(listener_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
    SSL_CTX_free(context_);
}

std::string TestHttpsServer::url(std::string_view target) const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

void TestHttpsServer::answer(std::string target, TestResponse response) {
    std::lock_guard lock(mutex_);
    // A second call for the same target replaces the earlier response, whereas answerOnce queues
    // behind it.
    standing_[std::move(target)] = std::move(response);
}

void TestHttpsServer::answerOnce(std::string target, TestResponse response) {
    std::lock_guard lock(mutex_);
    once_[std::move(target)].push_back(std::move(response));
}

int TestHttpsServer::requests(std::string_view target) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(target);
    return it == counts_.end() ? 0 : it->second;
}

int TestHttpsServer::totalRequests() const {
    std::lock_guard lock(mutex_);
    return total_;
}

// Counts the request whatever the outcome, 404 included. With a 503 queued and a standing 200,
// three requests get 503, 200, 200. The result is a copy, so the caller can use it after the lock
// is released.
TestResponse TestHttpsServer::responseFor(const std::string& target) {
    std::lock_guard lock(mutex_);
    ++counts_[target];
    ++total_;
    // A used-up queue stays in the map, hence the check for empty.
    if (auto it = once_.find(target); it != once_.end() && !it->second.empty()) {
        TestResponse r = std::move(it->second.front());
        it->second.pop_front();
        return r;
    }
    if (auto it = standing_.find(target); it != standing_.end()) return it->second;
    TestResponse missing;
    missing.status = 404;
    missing.body = "no such page";
    missing.contentType = "text/plain";
    return missing;
}

void TestHttpsServer::acceptLoop() {
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) continue;
        // Tested before the listener, so stopping wins over clients still waiting to be accepted.
        if (waits[1].revents) return;
        if (!(waits[0].revents & POLLIN)) continue;
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, socket] { serve(socket); });
    }
}

void TestHttpsServer::serve(int socket) {
    // A client that stalls must not hold the server's end of the test.
    timeval limit{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, socket);
    if (SSL_accept(ssl) == 1) {
        std::string head;
        char buffer[2048];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        // "GET <target> HTTP/1.1"
        const std::size_t start = head.find(' ');
        // For "GET /a?x=1 HTTP/1.1" start is 3 and end is 10, so the target is the 6 characters
        // from index 4. Without a first space, npos carries over and no response is sent.
        const std::size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
        if (end != std::string::npos) {
            const TestResponse response = responseFor(head.substr(start + 1, end - start - 1));
            if (response.hang) {
                std::unique_lock lock(mutex_);
                // Waiting releases the mutex, so other connections are still served meanwhile.
                stopped_.wait(lock, [this] { return stopping_; });
            } else {
                std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
                                    "\r\nContent-Type: " + response.contentType + "\r\nConnection: close\r\n";
                if (response.sendLength) reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
                for (const auto& [name, value] : response.headers) reply += name + ": " + value + "\r\n";
                reply += "\r\n";
                reply += response.body;
                // The TLS close notice goes out only after a complete reply; it marks the end of a
                // body sent without a length.
                if (writeAll(ssl, reply)) SSL_shutdown(ssl);
            }
        }
    }
    // SSL_free leaves a descriptor given through SSL_set_fd open, so the socket is closed
    // separately.
    SSL_free(ssl);
    ::close(socket);
    ERR_clear_error();
}

}  // namespace vantor::test
