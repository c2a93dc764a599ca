#pragma once
// One HTTP exchange with curl, for tests that talk to the local ad server as a client would.
#include <curl/curl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

using Form = std::vector<std::pair<std::string, std::string>>;

struct HttpResult {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

struct Request {
    std::string url;
    std::optional<Form> form;  // POST when set, else GET
    std::string caFile;        // empty: the system's trust store
    long timeoutMs = 10000;
    std::optional<std::string> rawBody;  // POST with exactly these bytes
    bool anyEncoding = false;            // ask for every encoding curl unpacks, as a browser does
};

inline size_t collectBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

inline std::string encodeForm(CURL* curl, const Form& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        char* n = curl_easy_escape(curl, name.c_str(), int(name.size()));
        char* v = curl_easy_escape(curl, value.c_str(), int(value.size()));
        body.append(body.empty() ? "" : "&").append(n).append("=").append(v);
        curl_free(n);
        curl_free(v);
    }
    return body;
}

inline HttpResult send(const Request& r) {
    CURL* curl = curl_easy_init();
    HttpResult result;
    curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, r.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (r.anyEncoding) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (!r.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, r.caFile.c_str());
    const std::string body = r.rawBody ? *r.rawBody
                             : r.form  ? encodeForm(curl, *r.form)
                                       : std::string();
    if (r.form || r.rawBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.data());
    }
    result.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace qv::test
