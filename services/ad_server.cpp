/*
 * Builds the ad server's addresses by putting a script path behind a host of the current run, so a
 * host changed through hosts() shows in the next address built.
 */
#include "services/ad_server.h"

#include "engine/core/engine.h"

namespace qv {

AdServerHosts AdServerHosts::local(int portBase) {
    auto at = [](int port) { return "https://127.0.0.1:" + std::to_string(port); };
    AdServerHosts h;
    h.android = at(portBase);
    h.androidTls = at(portBase + 1);
    h.ios = at(portBase + 2);
    h.windowsPhone = at(portBase + 3);
    return h;
}

AdServerHosts& AdServer::hosts() {
    static eng::PerRun<AdServerHosts> hosts{AdServerHosts::local(kLocalAdServerPortBase)};
    return hosts.get();
}

std::string AdServer::androidUrl(std::string_view script) {
    return hosts().android + std::string(script);
}
std::string AdServer::iosUrl(std::string_view script) {
    return hosts().ios + std::string(script);
}
std::string AdServer::windowsPhoneUrl(std::string_view script) {
    return hosts().windowsPhone + std::string(script);
}

std::string AdServer::toTlsHost(const std::string& url) {
    const AdServerHosts& h = hosts();
    // An empty host would be a prefix of every address, so it is ruled out first.
    if (h.android.empty() || !url.starts_with(h.android)) return url;
    // Only the whole host: "https://host:4770" must not match "https://host:47701/...".
    const size_t end = h.android.size();
    if (end < url.size() && url[end] != '/' && url[end] != '?') return url;
    // The path and query after the host are kept: port 47700 becomes 47701 with the same script
    // behind it.
    return h.androidTls + url.substr(end);
}

}  // namespace qv
