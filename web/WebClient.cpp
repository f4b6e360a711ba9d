// The browser's web worker: each transfer is the page's own fetch, answered
// on the main thread between frames, so no thread and no libcurl are needed.
// The browser checks the certificates itself; only https addresses go out.

#include "engine/WebClient.h"

#include "engine/Log.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace vantor {

namespace {

// Transfers under way, by their fetch; the request may be gone already.
std::map<emscripten_fetch_t*, std::shared_ptr<WebTransfer>>& running() {
    static std::map<emscripten_fetch_t*, std::shared_ptr<WebTransfer>> transfers;
    return transfers;
}

void finish(emscripten_fetch_t* fetch) {
    auto& transfers = running();
    const auto it = transfers.find(fetch);
    if (it == transfers.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    std::shared_ptr<WebTransfer> t = it->second;
    transfers.erase(it);
    t->responseCode = fetch->status;
    if (fetch->status == 0) {
        t->result = WebRequest::Result::ConnectionError;
        t->error = "no answer from " + t->url + " (offline, refused, or not allowed from this page)";
    } else if (fetch->numBytes > t->options.maxBodyBytes) {
        t->result = WebRequest::Result::BodyTooLarge;
        t->error = "more than " + std::to_string(t->options.maxBodyBytes) + " bytes";
    } else {
        t->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (fetch->status >= 400) {
            t->result = WebRequest::Result::ProtocolError;
            t->error = "HTTP status " + std::to_string(fetch->status);
        } else {
            t->result = WebRequest::Result::Success;
        }
    }
    emscripten_fetch_close(fetch);
    t->done.store(true, std::memory_order_release);
}

}  // namespace

WebClient& WebClient::instance() {
    static WebClient client;
    return client;
}

WebClient::WebClient() = default;

WebClient::~WebClient() = default;

void WebClient::submit(std::shared_ptr<WebTransfer> transfer) {
    if (transfer->url.rfind("https://", 0) != 0) {
        transfer->result = WebRequest::Result::ConnectionError;
        transfer->error = "only https addresses are fetched: " + transfer->url;
        transfer->done.store(true, std::memory_order_release);
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, transfer->options.timeoutMs));
    attr.onsuccess = finish;
    attr.onerror = finish;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, transfer->url.c_str());
    if (!fetch) {
        transfer->result = WebRequest::Result::ConnectionError;
        transfer->error = "the page could not start a fetch of " + transfer->url;
        transfer->done.store(true, std::memory_order_release);
        return;
    }
    running()[fetch] = std::move(transfer);
}

void WebClient::cancel(const std::shared_ptr<WebTransfer>& transfer) {
    transfer->cancelled.store(true, std::memory_order_relaxed);
    auto& transfers = running();
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        if (it->second != transfer) continue;
        // The fetch still answers once; with its transfer gone it is only closed.
        transfers.erase(it);
        return;
    }
}

std::size_t WebClient::activeCount() const { return running().size(); }

void WebClient::run() {}

void WebClient::wake() {}

}  // namespace vantor
