/*
 * Starts a GET and shows its answer to the game. Get() fills a WebTransfer shared with the worker
 * and submits it; the accessors read the answer only once isDone() holds, since the worker may be
 * writing it until then. Destroying an unfinished request cancels it.
 */
#include "engine/WebRequest.h"

#include "engine/Engine.h"
#include "engine/WebClient.h"

#include <mutex>

namespace vantor {

namespace {

std::mutex g_caMutex;
std::filesystem::path g_extraCaFile;

// Gives error() and text() something lasting to refer to while there is no answer.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

void WebRequest::setExtraCaFile(std::filesystem::path file) {
    std::lock_guard lock(g_caMutex);
    g_extraCaFile = std::move(file);
}

std::filesystem::path WebRequest::extraCaFile() {
    std::lock_guard lock(g_caMutex);
    return g_extraCaFile;
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
    std::unique_ptr<WebRequest> request(new WebRequest());
    auto transfer = std::make_shared<WebTransfer>();
    transfer->url = std::move(url);
    transfer->options = options;
    // Copied per request, so a later setExtraCaFile() affects only requests made after it.
    transfer->extraCaFile = extraCaFile();
    request->transfer_ = transfer;
    if (Engine* engine = Engine::currentOrNull()) {
        request->hasEngine_ = true;
        request->sentFrame_ = engine->time().frameCount();
    }
    WebClient::instance().submit(std::move(transfer));
    return request;
}

WebRequest::~WebRequest() {
    if (transfer_ && !transfer_->done.load(std::memory_order_acquire)) WebClient::instance().cancel(transfer_);
}

const std::string& WebRequest::url() const { return transfer_->url; }

bool WebRequest::isDone() const {
    if (delivered_) return true;
    if (!transfer_->done.load(std::memory_order_acquire)) return false;
    // Handed over in a later frame than the sending one, whatever the worker's speed.
    if (hasEngine_) {
        // An answer to a request sent in frame 7 shows from frame 8 on. With no engine left, there
        // is no frame to wait for.
        Engine* engine = Engine::currentOrNull();
        if (engine && engine->time().frameCount() <= sentFrame_) return false;
    }
    // Remembered, so a request once seen as done stays done whatever the frame count does later.
    delivered_ = true;
    return true;
}

WebRequest::Result WebRequest::result() const { return isDone() ? transfer_->result : Result::InProgress; }

long WebRequest::responseCode() const { return isDone() ? transfer_->responseCode : 0; }

const std::string& WebRequest::error() const { return isDone() ? transfer_->error : emptyText(); }

const std::string& WebRequest::text() const { return isDone() ? transfer_->body : emptyText(); }

// The view points into the transfer's body and must not outlive the request; it is empty until the
// answer is in.
std::span<const std::uint8_t> WebRequest::bytes() const {
    const std::string& body = text();
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

}  // namespace vantor
