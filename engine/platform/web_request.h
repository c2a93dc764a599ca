#pragma once
// Web requests: GET and form POST over HTTP(S), run by libcurl's multi interface (in the browser:
// its fetch, see web_request_web.cpp for what differs there) and pumped once a frame on the main
// thread (no threads, nothing blocks). A request is a shared handle that the
// caller polls: isDone, then error (empty on success), status, text and bytes. The caller applies
// its own time limits and aborts; the client only keeps a hard cap of 120 s and 16 MiB.
//
// HTTP redirects (301, 302, 303, 307, 308 with a Location) are followed up to 5 hops, each hop
// through the request's hop rewrite when it has one; a hop from https to http, or to another
// host than the one that answered (scheme, host and port), is refused.
// effectiveUrl() names the URL that finally answered. 307 and 308 keep a POST, the others GET.
//
// Error texts (what callers may test for):
//  - HTTP status 300 and above that is not followed: the status code and the runtime's own words
//    for it, e.g. "404 Not Found" (never the server's reason phrase, which it may fill with
//    anything);
//  - a TLS failure (handshake, certificate): a text that begins "SSLException";
//  - every other transport failure: a text of its own ("Cannot connect to host", "Request timed
//    out", "Connection was dropped", ...) that contains none of "SSLException", "Unknown Error",
//    "30", "40" or "50", so that callers can tell network failures from status answers.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Form fields in order; a name may repeat.
struct WebForm {
    std::vector<std::pair<std::string, std::string>> fields;
    WebForm& add(std::string name, std::string value) {
        fields.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

// The error text for a failed transfer, by libcurl's result code (CURLcode) and its detail line.
std::string transferErrorText(int curlCode, std::string_view detail = {});

// application/x-www-form-urlencoded: letters, digits and "*-._" as they are, space as "+",
// every other byte as %XX.
std::string encodeForm(const WebForm& form);

class WebClient;

class WebRequest {
public:
    const std::string& url() const { return url_; }
    // The URL that answered: url() unless HTTP redirects were followed.
    const std::string& effectiveUrl() const { return effectiveUrl_; }
    // Applied to every later redirect hop's URL (e.g. to swap a host); none by default.
    void setHopRewrite(std::function<std::string(const std::string&)> rewrite) {
        hopRewrite_ = std::move(rewrite);
    }
    bool isPost() const { return post_; }
    bool isDone() const { return done_; }
    // Empty while running and after a good transfer with a status below 400.
    const std::string& error() const { return error_; }
    long status() const { return status_; }  // 0 when no answer came
    // The reply as received (no character set conversion).
    const std::string& text() const { return body_; }
    std::vector<uint8_t> bytes() const { return {body_.begin(), body_.end()}; }
    // The reply moved out, for a caller that keeps it (text() is empty afterwards).
    std::string takeText() { return std::exchange(body_, {}); }
    size_t size() const { return body_.size(); }
    // New connections this request opened (0: it reused a kept one).
    long newConnections() const { return newConnections_; }
    // Ends the transfer now: done, with the error "Request aborted". Nothing once done.
    void abort();

private:
    friend class WebClient;
    std::string url_;
    std::string effectiveUrl_;
    std::string postBody_;
    std::function<std::string(const std::string&)> hopRewrite_;
    int hops_ = 0;
    bool post_ = false;
    bool done_ = false;
    bool overCap_ = false;
    long status_ = 0;
    long newConnections_ = 0;
    std::string error_;
    std::string body_;
    std::chrono::steady_clock::time_point started_{};
    void* transfer_ = nullptr;  // the client's transfer state while running
    WebClient* client_ = nullptr;
};

using WebRequestHandle = std::shared_ptr<WebRequest>;

// The transfer engine: one curl multi handle with a shared TLS session and DNS cache, the CA
// store loaded once and connections kept for reuse (the desktop's transport). Sockets are watched
// with epoll, so a frame's pump costs only the sockets that have something to do.
class WebClient {
public:
    static constexpr size_t kReplyCap = 16u << 20;
    static constexpr long kHardTimeoutSeconds = 120;
    static constexpr int kMaxRedirects = 5;

    // caFile: the certificates to trust; empty: the system's bundle.
    explicit WebClient(std::string caFile = {});
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    WebRequestHandle get(std::string url);
    WebRequestHandle post(std::string url, const WebForm& form);

    // Moves every transfer on as far as it can without waiting; finished ones become done.
    void pump();
    size_t inFlight() const { return active_.size(); }
    // Waits, pumping, until no request in flight is younger than `limitSeconds` of real time:
    // a reply that comes in milliseconds is done before this returns, a slow one costs at most
    // the limit once. The headless player calls it between frames so that a request is not
    // timed out by a virtual clock that runs far ahead of the network.
    void awaitReplies(double limitSeconds);
    // Requests started, by the path of their URL (no host, no query): "/android/ad/pread/pread.pl".
    const std::map<std::string, int>& requestsByPath() const { return requestsByPath_; }
    // A request that is done at once with this error (no transfer).
    static WebRequestHandle failed(std::string url, std::string error);

    void setCaFile(std::string caFile) { caFile_ = std::move(caFile); }
    const std::string& caFile() const { return caFile_; }

private:
    friend class WebRequest;
    struct Transport;
    WebRequestHandle start(std::string url, const std::string* body);
    bool beginTransfer(WebRequest& request);
    void endTransfer(WebRequest& request);
    bool followRedirect(WebRequest& request);
    // Appends a piece of the reply; past kReplyCap it takes nothing and marks the request.
    static size_t onBody(char* data, size_t size, size_t count, void* request);
    void finish(WebRequest& request, int code, const char* detail);
    // Ends a request the same way for every transport. Without a transport error, an answer
    // with a status of 300 or more gets our own words for it as the error; with one, the error
    // is that text and whatever part of the reply came is dropped.
    void settle(WebRequest& request, const std::string& transportError);
    void detach(WebRequest& request);

    std::string caFile_;
    std::unique_ptr<Transport> transport_;
    std::vector<WebRequestHandle> active_;
    std::map<std::string, int> requestsByPath_;
};

// Requests through the running engine's platform, for system code. Without the platform the
// request is done at once with the error "Web requests are not available".
struct Web {
    static WebRequestHandle get(std::string url);
    static WebRequestHandle post(std::string url, const WebForm& form);
};

}  // namespace eng
