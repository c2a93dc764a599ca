#pragma once
// The ad server the player talks to: the local ad server started in-process (the default),
// a server at a given address, or none (every host unreachable, so the offline paths run).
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
    // mode: "embedded", "none" or a base URL. False with a reason when the server cannot start.
    bool start(const std::string& mode, const std::string& dataDir, std::string& error);
    // The CA file to trust (the embedded server's), or empty for the system's.
    const std::string& caFile() const { return caFile_; }
    // Base URL of the Android host ("" with mode none).
    const std::string& androidUrl() const { return android_; }
    // The embedded server's log of every request (JSON lines); "" without an embedded server.
    std::string requestLog() const;
    // Points the framework's host settings at the server and hands the ads stand-in the
    // embedded server's fill policy.
    void configure(eng::Engine& engine);

private:
    std::unique_ptr<adserver::LocalAdServer> server_;
    std::string caFile_, android_;
};

}  // namespace player
