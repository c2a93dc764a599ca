#include "app/embedded_server.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/ads/ads_system.h"
#include "services/ad_server.h"
#include "tools/adserver/local_ad_server.h"

namespace player {

EmbeddedServer::EmbeddedServer() = default;
EmbeddedServer::~EmbeddedServer() {
    if (server_) server_->stop();
}

bool EmbeddedServer::start(const std::string& mode, const std::string& dataDir, std::string& error) {
    if (mode == "none") return true;
    if (mode != "embedded") {
        android_ = mode;
        return true;
    }
    server_ = std::make_unique<adserver::LocalAdServer>();
    adserver::Options options;
    options.stateDir = dataDir + "/adserver";
    options.drawPicturesInBackground = true;
    if (!server_->start(options)) {
        error = "the embedded ad server did not start: " + server_->lastError();
        server_.reset();
        return false;
    }
    caFile_ = server_->caFile();
    android_ = server_->baseUrl(adserver::Host::Android);
    return true;
}

std::string EmbeddedServer::requestLog() const { return server_ ? server_->logFile() : ""; }

namespace {
// Nothing listens on the discard port of the loopback: every request is refused at once.
constexpr const char* kUnreachable = "https://127.0.0.1:9";
}  // namespace

void EmbeddedServer::configure(eng::Engine&) {
    qv::AdServerHosts& hosts = qv::AdServer::hosts();
    if (!server_) {
        std::string base = android_.empty() ? kUnreachable : android_;
        hosts.android = hosts.androidTls = hosts.ios = hosts.windowsPhone = base;
        return;
    }
    hosts.android = server_->baseUrl(adserver::Host::Android);
    hosts.androidTls = server_->baseUrl(adserver::Host::AndroidTls);
    hosts.ios = server_->baseUrl(adserver::Host::IOS);
    hosts.windowsPhone = server_->baseUrl(adserver::Host::WindowsPhone);
    std::string error;
    if (auto policy = eng::ads::parseFillPolicy(server_->fillPolicy(), &error))
        eng::ads::setFillPolicy(std::move(*policy));
    else
        eng::log::warning("player: the ad server's fill policy is unreadable: " + error);
}

}  // namespace player
