// The ad server of the player in the browser: there is no local server in the page, so
// "embedded" means the server the page came from (its origin), which serves the ad scripts and
// pictures beside the page. A base URL and "none" work as on the desktop.
// Limits: the page's server keeps its own configuration and request log; --ad-config and
// configuration files are refused here.
#include <emscripten.h>

#include "app/embedded_server.h"
#include "engine/core/log.h"
#include "engine/platform/ads/ads_system.h"
#include "services/ad_server.h"

namespace player {

namespace {

constexpr const char* kNoServer = "the page has no embedded ad server to configure";
// Nothing listens on the discard port of the loopback: every request is refused at once.
constexpr const char* kUnreachable = "https://127.0.0.1:9";

std::string pageOrigin() {
    char origin[512] = {};
    EM_ASM(
        {
            var o = (typeof location != "undefined" && location.origin) || "";
            stringToUTF8(o, $0, $1);
        },
        origin, static_cast<int>(sizeof origin));
    return origin;
}

}  // namespace

EmbeddedServer::EmbeddedServer() = default;
EmbeddedServer::~EmbeddedServer() = default;

bool EmbeddedServer::checkConfig(const std::string&, std::string& error) {
    error = kNoServer;
    return false;
}

void EmbeddedServer::start(const std::string& mode, const std::string&, const std::string&) {
    if (mode == "none") return;
    android_ = mode == "embedded" ? pageOrigin() : mode;
    if (android_.empty()) eng::log::error("player: the page's origin is unknown; no ad server");
}

bool EmbeddedServer::ready(std::string&) {
    return true;
}

std::string EmbeddedServer::requestLog() const {
    return "";
}

void EmbeddedServer::configure(eng::Engine&, bool online) {
    online_ = online;
    qv::AdServerHosts& hosts = qv::AdServer::hosts();
    const std::string base = android_.empty() ? kUnreachable : android_;
    hosts.android = hosts.androidTls = hosts.ios = hosts.windowsPhone = base;
    applyFill();
}

void EmbeddedServer::setOnline(bool online) {
    online_ = online;
    applyFill();
}

// The page's server keeps the stand-in's own default fill.
void EmbeddedServer::applyFill() {
    if (!online_ || android_.empty()) {
        eng::ads::FillPolicy none;
        none.defaults.fill = false;
        none.defaults.failureMessage = "Network Error";
        eng::ads::setFillPolicy(std::move(none));
        return;
    }
    eng::ads::setFillPolicy({});
}

bool EmbeddedServer::applyConfigFile(const std::string&, std::string& error) {
    error = kNoServer;
    return false;
}

}  // namespace player
