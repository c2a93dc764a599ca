// The browser's transport of WebClient: emscripten_fetch (XMLHttpRequest underneath), whose
// callbacks only mark a transfer as ended; pump() finishes ended transfers on the main loop, so a
// request becomes done at the same point of the frame as on the desktop.
// Limits: the browser follows redirects itself, so a request's hop rewrite is not applied and
// effectiveUrl() stays the URL asked for; the browser's own certificate store decides trust (the
// CA file is not used); connection reuse is the browser's, so newConnections() stays 0; and
// awaitReplies() cannot wait (the page would freeze), it pumps once.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/web_request.h"

namespace eng {

namespace {

enum Outcome { kOk, kAborted, kNoConnection, kTimedOut, kTooLarge };

struct Transfer {
    emscripten_fetch_t* fetch = nullptr;
    bool ended = false;
    bool failed = false;
};

void onEnded(emscripten_fetch_t* fetch, bool failed) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    transfer->ended = true;
    transfer->failed = failed;
}

std::string outcomeText(int outcome) {
    switch (outcome) {
        case kAborted:
            return "Request aborted";
        case kTimedOut:
            return "Request timed out";
        case kTooLarge:
            return "Reply too large (over 16 MiB)";
        default:
            return "Cannot connect to host";
    }
}

}  // namespace

struct WebClient::Transport {
    const char* formHeaders[3] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
};

void WebRequest::abort() {
    if (done_ || !client_) return;
    client_->finish(*this, kAborted, nullptr);
}

WebClient::WebClient(std::string caFile)
    : caFile_(std::move(caFile)), transport_(std::make_unique<Transport>()) {}

WebClient::~WebClient() {
    while (!active_.empty()) active_.back()->abort();
}

bool WebClient::beginTransfer(WebRequest& request) {
    auto* transfer = new Transfer;
    request.transfer_ = transfer;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request.post_ ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = kHardTimeoutSeconds * 1000;
    attr.userData = transfer;
    attr.onsuccess = [](emscripten_fetch_t* f) { onEnded(f, false); };
    attr.onerror = [](emscripten_fetch_t* f) { onEnded(f, true); };
    if (request.post_) {
        attr.requestHeaders = transport_->formHeaders;
        attr.requestData = request.postBody_.data();
        attr.requestDataSize = request.postBody_.size();
    }
    transfer->fetch = emscripten_fetch(&attr, request.effectiveUrl_.c_str());
    if (!transfer->fetch) {
        log::error("web: the browser refused a request for " + request.effectiveUrl_);
        finish(request, kNoConnection, nullptr);
        return false;
    }
    return true;
}

void WebClient::endTransfer(WebRequest& request) {
    if (auto* transfer = static_cast<Transfer*>(request.transfer_)) {
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
        delete transfer;
    }
    request.transfer_ = nullptr;
}

void WebClient::pump() {
    // finish() takes a request off the list: walk a copy.
    auto active = active_;
    for (auto& request : active) {
        auto* transfer = static_cast<Transfer*>(request->transfer_);
        if (!transfer || !transfer->ended) continue;
        emscripten_fetch_t* f = transfer->fetch;
        request->status_ = f->status;
        if (transfer->failed && f->status == 0) {
            const bool late = std::chrono::steady_clock::now() - request->started_ >=
                              std::chrono::seconds(kHardTimeoutSeconds);
            finish(*request, late ? kTimedOut : kNoConnection, nullptr);
            continue;
        }
        onBody(const_cast<char*>(f->data), 1, static_cast<size_t>(f->numBytes), request.get());
        finish(*request, request->overCap_ ? kTooLarge : kOk, nullptr);
    }
}

void WebClient::awaitReplies(double) {
    pump();
}

void WebClient::finish(WebRequest& request, int outcome, const char*) {
    settle(request, outcome == kOk ? std::string() : outcomeText(outcome));
}

}  // namespace eng
