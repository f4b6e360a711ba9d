/*
 * Runs HTTPS downloads on one background thread through libcurl's multi interface. submit() queues
 * a transfer and wakes the thread; run() gives it an easy handle, drives it beside the others and
 * hands the answer back through finish(). cancel() only raises a flag: a transfer the thread sees
 * as cancelled is dropped without done being set. The mutex guards incoming_, held_ and stopping_,
 * while the easy handles belong to the thread alone.
 */
#include "engine/WebClient.h"

#include "engine/CurlLibrary.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace vantor {

namespace {

// How long the worker sleeps in libcurl when nothing happens; a submit or a
// cancel wakes it at once.
constexpr int kIdlePollMs = 1000;
constexpr long kMaxRedirects = 5;

// Set once, before the worker starts, and only when the library loaded.
const CurlLibrary* g_curl = nullptr;

// libcurl calls this on the worker thread for each piece of the body. Returning fewer bytes than
// were offered makes it abort the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<WebTransfer*>(user);
    const std::size_t bytes = size * count;
    if (t->cancelled.load(std::memory_order_relaxed)) return 0;
    // Compares with the room left rather than adding to the size, so nothing can overflow. With a
    // cap of 100 and 90 bytes stored, 10 more pass and 11 do not.
    if (bytes > t->options.maxBodyBytes - std::min(t->body.size(), t->options.maxBodyBytes)) {
        t->bodyTooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

// The environment's proxy exceptions, and never a proxy for this machine.
std::string noProxyList() {
    // CURLOPT_NOPROXY replaces the environment's list, so that list is merged in here. The first
    // non-empty variable wins, the lower-case one being asked first.
    std::string list;
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            list = value;
            break;
        }
    }
    if (!list.empty()) list += ",";
    return list + "localhost,127.0.0.1,::1";
}

// The handle keeps pointers into t (write target, error buffer), so t must outlive it; run() holds
// the shared_ptr beside the handle for that reason. Returns null when libcurl gives no handle.
CURL* makeEasy(WebTransfer& t) {
    CURL* easy = g_curl->easyInit();
    if (!easy) return nullptr;
    g_curl->easySetopt(easy, CURLOPT_URL, t.url.c_str());
    g_curl->easySetopt(easy, CURLOPT_PRIVATE, &t);
    g_curl->easySetopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    g_curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    g_curl->easySetopt(easy, CURLOPT_WRITEDATA, &t);
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    g_curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    g_curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects have their own protocol list; this one stops an https address from leading on to
    // plain http.
    g_curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Web-script endpoints answer through a redirect to where the data is.
    g_curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    g_curl->easySetopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    g_curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    g_curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    g_curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, t.options.timeoutMs);
    g_curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.options.connectTimeoutMs);
    // An announced length over the cap is refused before any byte is read.
    g_curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBodyBytes));
    g_curl->easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes
    g_curl->easySetopt(easy, CURLOPT_USERAGENT, "Vantor/" VANTOR_VERSION);
    const std::string noProxy = noProxyList();
    g_curl->easySetopt(easy, CURLOPT_NOPROXY, noProxy.c_str());  // copied by libcurl

    if (!t.extraCaFile.empty()) {
        // CAINFO replaces the default bundle, so the system's authorities come
        // back through their hashed directory.
        const char* systemDirectory = nullptr;
        g_curl->easyGetinfo(easy, CURLINFO_CAPATH, &systemDirectory);
        std::string directory = systemDirectory ? systemDirectory : "";
        std::error_code ec;
        // The error_code overload answers false on failure instead of throwing; an exception
        // leaving the worker thread would end the process.
        if (directory.empty() && std::filesystem::is_directory("/etc/ssl/certs", ec)) directory = "/etc/ssl/certs";
        g_curl->easySetopt(easy, CURLOPT_CAINFO, t.extraCaFile.c_str());
        if (!directory.empty()) g_curl->easySetopt(easy, CURLOPT_CAPATH, directory.c_str());
    }
    return easy;
}

// Fills in the answer and publishes it. easy is null for a transfer that never started, which
// leaves the status at 0. The size case is tested first because onBody() stopping at the cap
// arrives as a write error and would otherwise be reported as a connection error.
void finish(WebTransfer& t, CURL* easy, CURLcode code) {
    long status = 0;
    if (easy) g_curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.result = WebRequest::Result::BodyTooLarge;
        t.error = "the answer is larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
        t.body.clear();
        t.body.shrink_to_fit();
    } else if (code != CURLE_OK) {
        t.result = WebRequest::Result::ConnectionError;
        t.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(g_curl->easyStrerror(code));
    } else if (status >= 400) {
        // An HTTP error still ends with CURLE_OK, so the status decides; the body is kept for the
        // caller to read.
        t.result = WebRequest::Result::ProtocolError;
        t.error = "HTTP error " + std::to_string(status);
    } else {
        t.result = WebRequest::Result::Success;
    }
    // Must stay the last write: the release makes the fields above visible to a thread that reads
    // done as true with acquire.
    t.done.store(true, std::memory_order_release);
}

}  // namespace

WebClient& WebClient::instance() {
    static WebClient client;
    return client;
}

WebClient::WebClient() {
    g_curl = CurlLibrary::get(unavailable_);
    if (!g_curl) {
        Log::warning("Web requests: " + unavailable_ + "; every request fails");
        return;
    }
    g_curl->globalInit(CURL_GLOBAL_DEFAULT);
    multi_ = g_curl->multiInit();
    thread_ = std::thread([this] { run(); });
}

// The order matters: raise the flag, wake the thread, join it, and only then free the multi
// handle, which run() uses until it returns.
WebClient::~WebClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    if (!g_curl) return;
    g_curl->multiCleanup(static_cast<CURLM*>(multi_));
    g_curl->globalCleanup();
}

// multiWakeup may be called from other threads while the worker sits in multiPoll.
void WebClient::wake() {
    if (multi_) g_curl->multiWakeup(static_cast<CURLM*>(multi_));
}

void WebClient::submit(std::shared_ptr<WebTransfer> transfer) {
    if (!transfer) return;
    // With no worker to answer, the transfer fails right here and is marked done, so its owner
    // does not wait forever.
    if (!g_curl) {
        transfer->result = WebRequest::Result::ConnectionError;
        transfer->error = unavailable_;
        transfer->done.store(true, std::memory_order_release);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    wake();
}

void WebClient::cancel(const std::shared_ptr<WebTransfer>& transfer) {
    if (!transfer) return;
    transfer->cancelled.store(true, std::memory_order_relaxed);
    wake();
}

std::size_t WebClient::activeCount() const {
    std::lock_guard lock(mutex_);
    return incoming_.size() + held_;
}

void WebClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::pair<CURL*, std::shared_ptr<WebTransfer>>> running;

    // Takes the mutex itself, so callers must not hold it. The handle is detached and freed before
    // the entry with its shared_ptr goes, since it points into the transfer.
    auto drop = [&](std::size_t index) {
        g_curl->multiRemoveHandle(multi, running[index].first);
        g_curl->easyCleanup(running[index].first);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(index));
        std::lock_guard lock(mutex_);
        --held_;
    };

    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            fresh.swap(incoming_);
            // Counted under the same lock as the swap, so activeCount() cannot miss a transfer
            // between queue and worker.
            held_ += fresh.size();
        }
        for (auto& t : fresh) {
            CURL* easy = t->cancelled ? nullptr : makeEasy(*t);
            if (!easy || g_curl->multiAddHandle(multi, easy) != CURLM_OK) {
                if (easy) g_curl->easyCleanup(easy);
                if (!t->cancelled) finish(*t, nullptr, CURLE_FAILED_INIT);
                std::lock_guard lock(mutex_);
                --held_;
                continue;
            }
            running.emplace_back(easy, std::move(t));
        }

        // Runs backwards because drop() erases, which shifts only the entries after i.
        for (std::size_t i = running.size(); i-- > 0;)
            if (running[i].second->cancelled.load(std::memory_order_relaxed)) drop(i);

        int stillRunning = 0;
        g_curl->multiPerform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = g_curl->multiInfoRead(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const auto& r) { return r.first == message->easy_handle; });
            if (it == running.end()) continue;
            // Copied out now, as the message does not survive the removal of its handle in drop().
            const CURLcode code = message->data.result;
            if (!it->second->cancelled) finish(*it->second, it->first, code);
            drop(static_cast<std::size_t>(it - running.begin()));
        }

        // Sleeps until a socket is ready, a libcurl timer is due, or wake() is called. A wake-up
        // sent before this call is not lost: the poll then returns at once.
        g_curl->multiPoll(multi, nullptr, 0, kIdlePollMs, nullptr);
    }

    // Transfers still running at shutdown are released without an answer; their done stays false.
    for (std::size_t i = running.size(); i-- > 0;) drop(i);
}

}  // namespace vantor
