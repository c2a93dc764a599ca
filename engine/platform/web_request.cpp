// The desktop transport of WebClient: libcurl's multi interface, its sockets watched with epoll.
#include "engine/platform/web_request.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/web_request_parts.h"

namespace eng {

namespace {

using web_parts::isRedirect;
using SteadyClock = std::chrono::steady_clock;

// Holds what one hop needs. beginTransfer() allocates it, request.transfer_ points to it, and
// endTransfer() frees it. The buffer sits beside the handle because curl may write to it for as
// long as the handle lives.
struct Transfer {
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Picks the codes whose text gets the "SSLException: " prefix; a code missing from this list falls
// through to transportText().
bool isTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return true;
        default:
            return false;
    }
}

// Callers tell status answers from network failures by these substrings, so a transport text
// must never carry them by accident (a port number, an OpenSSL error code).
bool hasStatusLikeText(std::string_view text) {
    // A match inside a longer number counts too: "1500" holds "50".
    for (std::string_view bad : {"30", "40", "50", "Unknown Error"})
        if (text.find(bad) != std::string_view::npos) return true;
    return false;
}

// Prefers the detail of this transfer to curl's general text for the code. A fixed phrase replaces
// the result when trimming leaves nothing or when it could pass for a status answer.
std::string tlsText(CURLcode code, std::string_view detail) {
    std::string d = !detail.empty() ? std::string(detail) : curl_easy_strerror(code);
    // Cuts off the host and port, so "handshake failure in connection to example.com:443" keeps
    // "handshake failure".
    if (auto at = d.find(" in connection to "); at != std::string::npos) d.erase(at);
    while (!d.empty() && (d.back() == ' ' || d.back() == '\n')) d.pop_back();
    if (d.empty() || hasStatusLikeText(d))
        d = code == CURLE_PEER_FAILED_VERIFICATION ? "SSL certificate problem"
                                                   : "SSL handshake failed";
    return "SSLException: " + d;
}

// Uses fixed phrases, none of which holds a substring that hasStatusLikeText() looks for. A new
// phrase must keep to that, because nothing checks it here.
std::string transportText(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return "Cannot connect to host";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "Cannot resolve host name";
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "Cannot resolve proxy name";
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timed out";
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
            return "Connection was dropped";
        case CURLE_SEND_ERROR:
            return "Connection was dropped while sending";
        case CURLE_PARTIAL_FILE:
            return "Connection was dropped before the reply was complete";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "Link scheme is not supported";
        case CURLE_URL_MALFORMAT:
            return "Malformed link";
        case CURLE_TOO_MANY_REDIRECTS:
            return "Too many redirects";
        case CURLE_WEIRD_SERVER_REPLY:
            return "Malformed reply from server";
        case CURLE_BAD_CONTENT_ENCODING:
            return "Reply could not be decoded";
        // Both codes stand for the size limit: the first when the announced length is too big, the
        // second when onBody() refuses a piece.
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_WRITE_ERROR:
            return "Reply too large (over 16 MiB)";
        case CURLE_OUT_OF_MEMORY:
            return "Out of memory";
        default:
            return "Network error";
    }
}

}  // namespace

// The detail is used for TLS failures alone; every other code gets a text that does not depend on
// it.
std::string transferErrorText(int curlCode, std::string_view detail) {
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_ABORTED_BY_CALLBACK) return "Request aborted";
    if (isTlsFailure(code)) return tlsText(code, detail);
    return transportText(code);
}

// The curl and epoll state of one client. curl calls onSocket() to say which sockets to watch and
// onTimer() to say when it next wants a call, and pump() acts on both. curl keeps a raw pointer to
// this object, so it must stay at one address until the multi handle is gone.
struct WebClient::Transport {
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    curl_slist* headers = nullptr;
    int epoll = -1;
    bool timerSet = false;
    // Has a meaning only while timerSet is true.
    SteadyClock::time_point deadline;

    static int onSocket(CURL*, curl_socket_t s, int what, void* user, void* socketData) {
        auto* c = static_cast<Transport*>(user);
        if (what == CURL_POLL_REMOVE) {
            epoll_ctl(c->epoll, EPOLL_CTL_DEL, s, nullptr);
            return 0;
        }
        epoll_event ev{};
        ev.events =
            ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u);
        ev.data.fd = s;
        // socketData is what curl_multi_assign() stored for this socket, so null means curl names
        // it for the first time. epoll may disagree, for instance after a descriptor was closed
        // and its number used again. EEXIST then turns the add into a change, and ENOENT turns the
        // change into an add.
        if (!socketData) {
            if (epoll_ctl(c->epoll, EPOLL_CTL_ADD, s, &ev) != 0 && errno == EEXIST)
                epoll_ctl(c->epoll, EPOLL_CTL_MOD, s, &ev);
            curl_multi_assign(c->multi, s, c);
        } else if (epoll_ctl(c->epoll, EPOLL_CTL_MOD, s, &ev) != 0 && errno == ENOENT) {
            epoll_ctl(c->epoll, EPOLL_CTL_ADD, s, &ev);
        }
        return 0;
    }
    static int onTimer(CURLM*, long timeoutMs, void* user) {
        auto* c = static_cast<Transport*>(user);
        // curl passes -1 to drop the timer. A value of 0 makes the deadline due at once, and the
        // next pump() acts on it.
        c->timerSet = timeoutMs >= 0;
        if (c->timerSet) c->deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
        return 0;
    }
};

// Ends the request through finish(), so the transfer is freed and an error is set as in other
// endings. A request that is done or detached is left as it is, which makes a second call
// harmless.
void WebRequest::abort() {
    if (done_ || !client_) return;
    client_->finish(*this, CURLE_ABORTED_BY_CALLBACK, nullptr);
}

WebClient::WebClient(std::string caFile)
    : caFile_(std::move(caFile)), transport_(std::make_unique<Transport>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // A failure here does not stop construction: the descriptor stays negative and beginTransfer()
    // then fails each request.
    transport_->epoll = epoll_create1(EPOLL_CLOEXEC);
    if (transport_->epoll < 0)
        log::error(std::string("web: cannot create the socket watch: ") + std::strerror(errno));
    transport_->multi = curl_multi_init();
    curl_multi_setopt(transport_->multi, CURLMOPT_SOCKETFUNCTION, &Transport::onSocket);
    curl_multi_setopt(transport_->multi, CURLMOPT_SOCKETDATA, transport_.get());
    curl_multi_setopt(transport_->multi, CURLMOPT_TIMERFUNCTION, &Transport::onTimer);
    curl_multi_setopt(transport_->multi, CURLMOPT_TIMERDATA, transport_.get());
    transport_->share = curl_share_init();
    // Each request and each hop gets a new easy handle; the share lets it reuse TLS sessions and
    // resolved names from earlier ones. No lock functions are set, so the handles must all be used
    // from one thread.
    curl_share_setopt(transport_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(transport_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    // No "Expect: 100-continue" round trip before larger form bodies.
    transport_->headers = curl_slist_append(nullptr, "Expect:");
}

// The order matters. Each abort takes its request out of active_, which ends the loop, and frees
// its easy handle; only then may the multi handle, the share and the header list those handles
// used be freed. The epoll descriptor closes last because curl may still report sockets while the
// multi handle is cleaned up. Handles that callers still hold stay valid, with client_ null.
WebClient::~WebClient() {
    while (!active_.empty()) active_.back()->abort();
    curl_multi_cleanup(transport_->multi);
    curl_share_cleanup(transport_->share);
    curl_slist_free_all(transport_->headers);
    if (transport_->epoll >= 0) ::close(transport_->epoll);
}

// One hop: an easy handle for the request's effective URL. On failure the request is finished.
bool WebClient::beginTransfer(WebRequest& request) {
    CURL* easy = curl_easy_init();
    if (!easy || transport_->epoll < 0) {
        if (easy) curl_easy_cleanup(easy);
        log::error("web: cannot start a request for " + request.effectiveUrl_);
        // No transfer is attached yet, so finish() skips its curl queries and settles the request
        // with "Network error".
        finish(request, CURLE_FAILED_INIT, nullptr);
        return false;
    }
    // Once transfer_ is set, finish() frees both the handle and this object, so the failure path
    // further down needs no cleanup of its own.
    auto* transfer = new Transfer{easy};
    request.transfer_ = transfer;
    curl_easy_setopt(easy, CURLOPT_URL, request.effectiveUrl_.c_str());
    // This is how pump() gets from a finished easy handle back to its request. The raw pointer
    // stays valid because active_ keeps the request alive while its transfer runs.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClient::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, kHardTimeoutSeconds);
    // Stops a reply whose announced length is over the cap; onBody() catches one that announces no
    // length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kReplyCap));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one hop at a time, so that each hop is checked and rewritten.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Both the certificate chain and the host name are checked; a failed check reaches the caller
    // as an "SSLException: " text.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(easy, CURLOPT_SHARE, transport_->share);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transport_->headers);
    if (request.post_) {
        // The size has to come before the body: CURLOPT_COPYPOSTFIELDS copies at once and would
        // otherwise measure the text up to its first NUL.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.postBody_.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.postBody_.c_str());
    }
    if (curl_multi_add_handle(transport_->multi, easy) != CURLM_OK) {
        log::error("web: cannot queue a request for " + request.effectiveUrl_);
        finish(request, CURLE_FAILED_INIT, nullptr);
        return false;
    }
    return true;
}

// The easy handle leaves the multi handle before it is freed, as curl requires, and the error
// buffer goes after it. The null check and the reset make this callable for a request that never
// began or has already ended.
void WebClient::endTransfer(WebRequest& request) {
    if (auto* transfer = static_cast<Transfer*>(request.transfer_)) {
        curl_multi_remove_handle(transport_->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        delete transfer;
    }
    request.transfer_ = nullptr;
}

namespace {
// Scheme, host and port of a URL, in lower case ("https://example.com:443").
std::string originOf(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    const size_t end = url.find_first_of("/?#", scheme + 3);
    std::string origin(url.substr(0, end));
    for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}
}  // namespace

// After a redirect status: starts the next hop and answers true, or sets the failure and answers
// false. The request stays on the active list either way until finish() detaches it.
bool WebClient::followRedirect(WebRequest& request) {
    auto* transfer = static_cast<Transfer*>(request.transfer_);
    char* location = nullptr;
    // curl gives an absolute address even for a relative Location. The string belongs to the easy
    // handle, so it is copied into next before endTransfer() frees that handle.
    curl_easy_getinfo(transfer->easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;  // no Location: the status answer is the outcome
    std::string next = location;
    // The host that answered, named as the server names it or as the hop rewrite makes it (a
    // server behind a host switch still names the host it was first asked on).
    const std::string here = originOf(request.effectiveUrl_);
    // A match before or after the rewrite is enough. If the rewrite turns host a into host b, a
    // reply from b that points to a matches only after it.
    bool sameHost = originOf(next) == here;
    if (request.hopRewrite_) next = request.hopRewrite_(next);
    sameHost = sameHost || originOf(next) == here;
    // hops_ counts the redirects already followed, so kMaxRedirects of them are followed and the
    // next one is refused. The scheme checks below look at the rewritten address, the one that
    // would be fetched.
    if (request.hops_ >= kMaxRedirects) {
        request.error_ = "Too many redirects";
    } else if (!next.starts_with("https://") && !next.starts_with("http://")) {
        // A store or app link, say: the web cannot fetch it.
        request.error_ = "Redirect to a " + next.substr(0, next.find(':') + 1) +
                         " address refused; only http and https are followed";
    } else if (request.effectiveUrl_.starts_with("https://") && !next.starts_with("https://")) {
        request.error_ = "Redirect from https to http refused";
    } else if (!sameHost) {
        request.error_ = "Redirect to another host refused";
    } else {
        // Saved because status_ is reset for the next hop, while the old value still decides below
        // whether the POST is repeated.
        const long status = request.status_;
        // The old transfer must go first: beginTransfer() overwrites transfer_, and the old handle
        // would be lost.
        endTransfer(request);
        request.hops_ += 1;
        request.effectiveUrl_ = std::move(next);
        request.body_.clear();
        request.status_ = 0;
        // 307 and 308 send the POST again with its body; after 301, 302 or 303 the next hop is a
        // GET.
        if (status != 307 && status != 308) request.post_ = false;
        beginTransfer(request);  // on failure it has finished the request
        return true;
    }
    // The body of a refused redirect is dropped, and settle() keeps the error set above instead of
    // the status text.
    request.body_.clear();
    return false;
}

// Does one round of work without blocking: it passes ready sockets to curl, runs due timers, then
// finishes the transfers curl reports as done. Requests move on only while this is called.
void WebClient::pump() {
    if (active_.empty() && !transport_->timerSet) return;
    int running = 0;
    std::array<epoll_event, 64> events;
    int n = 0;
    do {
        // A full batch of 64 may mean that more sockets are ready, so the loop asks again; a
        // smaller batch ends it.
        n = epoll_wait(transport_->epoll, events.data(), static_cast<int>(events.size()), 0);
        for (int i = 0; i < n; ++i) {
            int flags = 0;
            // A hang-up is passed on as readable, so that curl reads and meets the end of the
            // connection itself.
            if (events[i].events & (EPOLLIN | EPOLLHUP)) flags |= CURL_CSELECT_IN;
            if (events[i].events & EPOLLOUT) flags |= CURL_CSELECT_OUT;
            if (events[i].events & EPOLLERR) flags |= CURL_CSELECT_ERR;
            curl_multi_socket_action(transport_->multi, events[i].data.fd, flags, &running);
        }
    } while (n == static_cast<int>(events.size()));
    // A due timer may set another that is due at once (a connect moving on); a few rounds do.
    for (int round = 0;
         round < 4 && transport_->timerSet && SteadyClock::now() >= transport_->deadline; ++round) {
        // Cleared before the call, since curl may set a new timer through onTimer() during it, and
        // clearing afterwards would lose that one.
        transport_->timerSet = false;
        curl_multi_socket_action(transport_->multi, CURL_SOCKET_TIMEOUT, 0, &running);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(transport_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
        // Copied now because finish() removes the easy handle, after which msg is no longer valid.
        CURLcode code = msg->data.result;
        if (request) {
            auto* transfer = static_cast<Transfer*>(request->transfer_);
            finish(*request, code, transfer ? transfer->errorBuffer : nullptr);
        }
    }
}

// Blocks until no request is active or each has had limitSeconds since its own start. With a limit
// of 2 s and starts at 0 s and 1.5 s, it returns by about 3.5 s. Requests past the limit are not
// aborted, and redirects do not restart their time.
void WebClient::awaitReplies(double limitSeconds) {
    const auto limit = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(limitSeconds));
    for (;;) {
        pump();
        const auto now = SteadyClock::now();
        auto until = now;
        for (auto& r : active_) until = std::max(until, r->started_ + limit);
        if (until <= now) return;
        // Sleep until a socket or curl's timer wants attention, a few milliseconds at most.
        auto wait = std::min(until - now, std::chrono::duration_cast<SteadyClock::duration>(
                                              std::chrono::milliseconds(5)));
        if (transport_->timerSet)
            wait =
                std::min(wait, std::max(SteadyClock::duration::zero(), transport_->deadline - now));
        epoll_event event;
        // Rounded up, so 0.4 ms becomes 1 ms; rounding down would give 0 and keep the loop
        // spinning.
        int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
        // The event serves only as a wake-up. The watch is level-triggered, so the next pump()
        // finds the same socket ready again.
        epoll_wait(transport_->epoll, &event, 1, ms);
    }
}

// Completed, aborted and failed starts all end here. The request must not be done yet; it either
// goes on to a next hop or is settled.
void WebClient::finish(WebRequest& request, int resultCode, const char* detail) {
    auto code = static_cast<CURLcode>(resultCode);
    auto* transfer = static_cast<Transfer*>(request.transfer_);
    if (transfer) {
        long connections = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &request.status_);
        curl_easy_getinfo(transfer->easy, CURLINFO_NUM_CONNECTS, &connections);
        // Summed over the hops: a redirect that reuses the first hop's connection adds 0, so the
        // total stays 1.
        request.newConnections_ += connections;
    }
    if (code == CURLE_OK && transfer && isRedirect(request.status_)) {
        // True means the next hop is running or has already finished the request by failing to
        // start, so settling here would do it twice.
        if (followRedirect(request)) return;
    }
    // The text is built before settle() runs, because detail may point into the transfer that
    // settle() frees.
    settle(request, code == CURLE_OK
                        ? std::string()
                        : transferErrorText(request.overCap_ ? CURLE_FILESIZE_EXCEEDED : code,
                                            detail ? detail : ""));
}

}  // namespace eng
