// What every transport of WebClient shares: starting and detaching requests, form bodies, the
// runtime's own words for a status, and the requests of system code through the platform.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/web_request.h"
#include "engine/platform/web_request_parts.h"

namespace eng {

namespace web_parts {

// Gives the text that settle() stores as the error of a reply with status 300 or above. A code
// outside the table keeps its number: 418 becomes "418 HTTP Error".
std::string statusText(long status) {
    static constexpr std::array<std::pair<long, const char*>, 21> kReasons{{
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {408, "Request Timeout"},
        {410, "Gone"},
        {413, "Payload Too Large"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    }};
    for (auto& [code, text] : kReasons)
        if (code == status) return std::to_string(status) + " " + text;
    return std::to_string(status) + " HTTP Error";
}

// Statuses 300 and 304 are left out, so they are not followed and end as status errors in
// settle().
bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
std::string urlPath(std::string_view url) {
    size_t scheme = url.find("://");
    size_t from = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
    if (from == std::string_view::npos) return "/";
    // Without "?" or "#" the length becomes npos minus from, which is no shorter than the rest,
    // and substr() stops at the end.
    return std::string(url.substr(from, url.find_first_of("?#", from) - from));
}

}  // namespace web_parts

// Fields keep their order and duplicates stay: the pair "a b" and "1&2" becomes "a+b=1%262".
std::string encodeForm(const WebForm& form) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto encode = [&](const std::string& s) {
        // The unsigned type keeps bytes from 0x80 up within what isalnum() accepts and makes c >>
        // 4 a valid index into kHex. A character of several bytes is escaped byte by byte.
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    for (size_t i = 0; i < form.fields.size(); ++i) {
        if (i) out += '&';
        encode(form.fields[i].first);
        out += '=';
        encode(form.fields[i].second);
    }
    return out;
}

// Makes a handle that is finished from the start and never enters active_, so callers read this
// failure as they would any other.
WebRequestHandle WebClient::failed(std::string url, std::string error) {
    auto r = std::make_shared<WebRequest>();
    r->url_ = std::move(url);
    r->done_ = true;
    r->error_ = std::move(error);
    return r;
}

WebRequestHandle WebClient::get(std::string url) {
    return start(std::move(url), nullptr);
}

WebRequestHandle WebClient::post(std::string url, const WebForm& form) {
    std::string body = encodeForm(form);
    return start(std::move(url), &body);
}

// A null body means GET; an empty form still arrives as a non-null, empty body and is sent as a
// POST.
WebRequestHandle WebClient::start(std::string url, const std::string* body) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = std::move(url);
    request->effectiveUrl_ = request->url_;
    request->post_ = body != nullptr;
    request->started_ = std::chrono::steady_clock::now();
    ++requestsByPath_[web_parts::urlPath(request->url_)];
    if (body) request->postBody_ = *body;
    // Set before the transfer begins, because a failed start goes through detach(), which clears
    // it again.
    request->client_ = this;
    // A request that could not start is already settled. In active_ it would never be removed, and
    // awaitReplies() would wait out its limit for it.
    if (!beginTransfer(*request)) return request;
    active_.push_back(request);
    return request;
}

// Receives the body piece by piece. A piece is taken whole or refused whole, so body_ never grows
// past kReplyCap.
size_t WebClient::onBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    size_t n = size * count;
    // Taking less than offered ends the transfer (curl reports a write error).
    if (request->body_.size() + n > kReplyCap) {
        request->overCap_ = true;
        return 0;
    }
    request->body_.append(data, n);
    return n;
}

// An empty transportError means the exchange itself worked. An error set earlier, such as a
// refused redirect, is then kept in place of the status text. The body of a status error stays
// readable, while a transport failure drops the partial body.
void WebClient::settle(WebRequest& request, const std::string& transportError) {
    if (transportError.empty()) {
        if (request.error_.empty() && request.status_ >= 300)
            request.error_ = web_parts::statusText(request.status_);
    } else {
        request.error_ = transportError;
        request.body_.clear();
    }
    request.done_ = true;
    // This must be the last use of the request: detach() may let go of the last reference to it.
    detach(request);
}

void WebClient::detach(WebRequest& request) {
    // Keep the request alive until it is off every list: the caller may have dropped it.
    WebRequestHandle keep;
    auto it =
        std::find_if(active_.begin(), active_.end(), [&](auto& r) { return r.get() == &request; });
    // A request that failed to start was never listed, so finding nothing is a normal case.
    if (it != active_.end()) {
        keep = std::move(*it);
        active_.erase(it);
    }
    endTransfer(request);
    request.client_ = nullptr;
}

// The result is never null: without a platform it is a handle that is already done and carries an
// error.
WebRequestHandle Web::get(std::string url) {
    if (auto* p = PlatformSystem::find()) return p->web().get(std::move(url));
    log::warning("web: no platform installed; GET " + url + " not sent");
    return WebClient::failed(std::move(url), "Web requests are not available");
}

WebRequestHandle Web::post(std::string url, const WebForm& form) {
    if (auto* p = PlatformSystem::find()) return p->web().post(std::move(url), form);
    log::warning("web: no platform installed; POST " + url + " not sent");
    return WebClient::failed(std::move(url), "Web requests are not available");
}

}  // namespace eng
