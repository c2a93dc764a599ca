// Local stand-in for the publisher's ad server: answers every script of the Android, Android TLS,
// iOS and Windows Phone hosts over HTTPS on loopback, with replies and faults set by a JSON
// configuration, and logs every request with its form fields in order.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace adserver {

enum class Host { Android, AndroidTls, IOS, WindowsPhone };

struct Options {
    bool tls = true;         // false: every host listens as plain HTTP
    std::string stateDir;    // CA file and request log; empty: a fresh folder under the temp dir
    std::string configJson;  // optional initial configuration (README.md)
    int portBase =
        0;  // 0: free ports; else Android, AndroidTls, IOS, WindowsPhone, control = base..base+4
    std::string logFile;         // empty: stateDir/requests.jsonl (every request, in full)
    size_t recordLimit = 10000;  // requests kept in memory for requests() and /control/log
    std::string caFile;          // empty: stateDir/ca.pem
    std::string pictureFolder;   // the promoted apps' pictures; empty: the build's generated ones
    // A web build to serve (README.md): its files, every host's scripts under /hosts/<host>/ and
    // the control routes, all from one plain-HTTP origin. Empty: none.
    std::string webFolder;
    std::string webAddress = "127.0.0.1";  // another address only when asked for
    int webPort = 0;                       // 0: a free port
};

struct RequestRecord {
    double time = 0;  // seconds since the Unix epoch
    std::string host, method, path, query;
    std::vector<std::pair<std::string, std::string>> form;  // in order, repeats kept
};

class LocalAdServer {
public:
    LocalAdServer();
    ~LocalAdServer();
    LocalAdServer(const LocalAdServer&) = delete;
    LocalAdServer& operator=(const LocalAdServer&) = delete;

    // False (with lastError()) when a certificate, a port, the state folder or the configuration
    // fails.
    bool start(const Options& options);
    // Prompt: held connections are released and every listener thread is joined.
    void stop();
    bool running() const;

    std::string baseUrl(Host host) const;  // e.g. https://127.0.0.1:40123
    std::string caFile() const;
    std::string controlUrl() const;  // plain HTTP on loopback
    std::string webUrl() const;      // the web build's origin; empty without one
    // The latest report a page sent (POST /control/report), and how many came so far.
    std::string lastReport() const;
    unsigned reportCount() const;
    std::string logFile() const;
    std::string lastError() const;

    // The latest requests (at most Options::recordLimit), oldest first.
    std::vector<RequestRecord> requests() const;
    void clearRequests();

    // Replaces the reply overrides and host faults (and the fill policy when the JSON has one).
    bool applyConfig(const std::string& json, std::string* error);
    std::string fillPolicy() const;  // JSON text
    bool setFillPolicy(const std::string& json, std::string* error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

const char* hostName(Host host);  // "android", "androidTls", "ios", "windowsPhone"

}  // namespace adserver
