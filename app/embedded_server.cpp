#include "app/embedded_server.h"

#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/platform/ads/ads_system.h"
#include "services/ad_server.h"
#include "tools/adserver/local_ad_server.h"
#include "tools/adserver/replies.h"

namespace player {

EmbeddedServer::EmbeddedServer() = default;
EmbeddedServer::~EmbeddedServer() {
    // The starting thread uses a raw pointer to the server, so it has to end before the server is
    // stopped and released.
    if (starting_.valid()) starting_.wait();
    if (server_) server_->stop();
}

bool EmbeddedServer::checkConfig(const std::string& json, std::string& error) {
    adserver::ServerConfig config;
    if (!adserver::parseConfig(json, config, &error)) return false;
    if (config.fill && !eng::ads::parseFillPolicy(*config.fill, &error)) {
        error = "fill: " + error;
        return false;
    }
    return true;
}

void EmbeddedServer::start(const std::string& mode, const std::string& dataDir,
                           const std::string& configJson) {
    if (mode == "none") return;
    if (mode != "embedded") {
        // With a URL there is no server object and no pending start, so ready() succeeds at once
        // and all four hosts get this address.
        android_ = mode;
        return;
    }
    server_ = std::make_shared<adserver::LocalAdServer>();
    adserver::Options options;
    options.stateDir = dataDir + "/adserver";
    options.caFile = options.stateDir + "/ca.pem";
    options.configJson = configJson;
    caFile_ = options.caFile;
    // Its keys, certificates and listeners take a few milliseconds: they are made while the
    // engine is set up, and ready() waits for them.
    starting_ = std::async(std::launch::async,
                           [server = server_.get(), options] { return server->start(options); });
}

bool EmbeddedServer::ready(std::string& error) {
    if (!starting_.valid()) return true;
    // get() leaves the future invalid, so a later call returns at the check above. After a failure
    // the object is in the same state as with mode "none"; the error text is read before the
    // server is released.
    if (!starting_.get()) {
        error = "the embedded ad server did not start: " + server_->lastError();
        server_.reset();
        caFile_.clear();
        return false;
    }
    android_ = server_->baseUrl(adserver::Host::Android);
    return true;
}

std::string EmbeddedServer::requestLog() const {
    return server_ ? server_->logFile() : "";
}

namespace {
// Nothing listens on the discard port of the loopback: every request is refused at once.
constexpr const char* kUnreachable = "https://127.0.0.1:9";
}  // namespace

void EmbeddedServer::configure(eng::Engine&, bool online) {
    online_ = online;
    qv::AdServerHosts& hosts = qv::AdServer::hosts();
    if (!server_) {
        std::string base = android_.empty() ? kUnreachable : android_;
        hosts.android = hosts.androidTls = hosts.ios = hosts.windowsPhone = base;
    } else {
        hosts.android = server_->baseUrl(adserver::Host::Android);
        hosts.androidTls = server_->baseUrl(adserver::Host::AndroidTls);
        hosts.ios = server_->baseUrl(adserver::Host::IOS);
        hosts.windowsPhone = server_->baseUrl(adserver::Host::WindowsPhone);
    }
    applyFill();
}

void EmbeddedServer::setOnline(bool online) {
    online_ = online;
    applyFill();
}

// A server at another address keeps the stand-in's own default fill.
void EmbeddedServer::applyFill() {
    // Being offline wins over everything else: a policy loaded meanwhile takes effect when
    // setOnline(true) comes back here and asks the server for it again.
    if (!online_ || (!server_ && android_.empty())) {
        eng::ads::FillPolicy none;
        none.defaults.fill = false;
        none.defaults.failureMessage = "Network Error";
        eng::ads::setFillPolicy(std::move(none));
        return;
    }
    if (!server_) {
        eng::ads::setFillPolicy({});
        return;
    }
    std::string error;
    if (auto policy = eng::ads::parseFillPolicy(server_->fillPolicy(), &error))
        eng::ads::setFillPolicy(std::move(*policy));
    else
        eng::log::warning("player: the ad server's fill policy is unreadable: " + error);
}

bool EmbeddedServer::applyConfigFile(const std::string& path, std::string& error) {
    if (!server_) {
        error = "there is no embedded ad server to configure";
        return false;
    }
    std::string text, why;
    if (!eng::readFile(path, text, eng::kLocalFileLimit, &why)) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    // The check comes first and stops the expression, so a text with an unreadable fill policy
    // never reaches the running server.
    if (!checkConfig(text, error) || !server_->applyConfig(text, &error)) {
        error = path + ": " + error;
        return false;
    }
    applyFill();
    return true;
}

}  // namespace player
