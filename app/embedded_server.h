#pragma once
// The ad server the player talks to: the local ad server started in-process (the default),
// a server at a given address, or none (every host unreachable, so the offline paths run).
// It also decides the ads SDK stand-in's fill: the local server's fill policy while the device
// is online and an ad server is there; no fill ("Network Error") with none or offline.
#include <future>
#include <memory>
#include <string>

namespace adserver {
class LocalAdServer;
}
namespace eng {
class Engine;
}

namespace player {

class EmbeddedServer {
public:
    EmbeddedServer();
    ~EmbeddedServer();
    // A configuration of the local server (tools/adserver/README.md), its fill policy included;
    // false with the reason when it would be refused.
    static bool checkConfig(const std::string& json, std::string& error);
    // mode: "embedded", "none" or a base URL; configJson: the embedded server's first
    // configuration (may be empty, checked with checkConfig). The embedded server starts in
    // the background: ready() says whether it did.
    void start(const std::string& mode, const std::string& dataDir, const std::string& configJson);
    // Waits for the embedded server's start; false with the reason when it cannot start. The
    // other calls below come after it.
    bool ready(std::string& error);
    // The CA file to trust (the embedded server's, there once it is ready), or empty for the
    // system's.
    const std::string& caFile() const { return caFile_; }
    // Base URL of the Android host ("" with mode none).
    const std::string& androidUrl() const { return android_; }
    // The embedded server's log of every request (JSON lines); "" without an embedded server.
    std::string requestLog() const;
    // Points the framework's host settings at the server and sets the ads stand-in's fill.
    void configure(eng::Engine& engine, bool online);
    // The device went on or off line: the ads stand-in fills only while online.
    void setOnline(bool online);
    // Reads a configuration file and hands it to the embedded server (and its fill policy to the
    // ads stand-in). False with the reason: no embedded server, an unreadable file, a refusal.
    bool applyConfigFile(const std::string& path, std::string& error);

private:
    void applyFill();
    // Shared, so that a build without the local server (the browser's) needs none of its code.
    std::shared_ptr<adserver::LocalAdServer> server_;
    std::future<bool> starting_;
    std::string caFile_, android_;
    bool online_ = true;
    bool pageServer_ = false;  // in the browser: "embedded" is the page's own server
};

}  // namespace player
