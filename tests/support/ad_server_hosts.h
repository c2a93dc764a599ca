#pragma once
// Points the framework's ad server hosts at a local ad server that a test runs on loopback.
#include "services/ad_server.h"
#include "tools/adserver/local_ad_server.h"

namespace qv::test {

inline void pointHostsAt(adserver::LocalAdServer& server) {
    AdServerHosts& hosts = AdServer::hosts();
    hosts.android = server.baseUrl(adserver::Host::Android);
    hosts.androidTls = server.baseUrl(adserver::Host::AndroidTls);
    hosts.ios = server.baseUrl(adserver::Host::IOS);
    hosts.windowsPhone = server.baseUrl(adserver::Host::WindowsPhone);
}

}  // namespace qv::test
