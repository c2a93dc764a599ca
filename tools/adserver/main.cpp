// qv-adserver: runs the local ad server until SIGINT or SIGTERM.
#include "tools/adserver/local_ad_server.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/read_file.h"

namespace {

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler; main polls it and does the real shutdown.
volatile std::sig_atomic_t gStop = 0;

void onSignal(int) {
    gStop = 1;
}

int usage() {
    std::fprintf(
        stderr,
        "usage: qv-adserver [--config FILE] [--http] [--port-base N] [--log FILE] [--ca-out FILE]\n"
        "                   [--web DIR [--web-port N] [--listen ADDRESS]]\n"
        "  state (CA and log, unless named) goes to the current folder; --web serves a web build\n"
        "  and every host from one origin on 127.0.0.1 (--listen: another address, e.g. "
        "0.0.0.0)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    adserver::Options options;
    options.stateDir = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--http") {
            options.tls = false;
        } else if (arg == "--config" && hasValue) {
            // A configuration is a small text: a device or a huge file is refused at once.
            std::string why;
            if (!eng::readFile(argv[++i], options.configJson, eng::kLocalFileLimit, &why)) {
                std::fprintf(stderr, "qv-adserver: cannot read %s: %s\n", argv[i], why.c_str());
                return 1;
            }
        } else if (arg == "--port-base" && hasValue) {
            char* end = nullptr;
            const long base = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || base < 1 || base > 65530) return usage();
            options.portBase = int(base);
        } else if (arg == "--web" && hasValue) {
            options.webFolder = argv[++i];
        } else if (arg == "--web-port" && hasValue) {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 1 || port > 65535) return usage();
            options.webPort = int(port);
        } else if (arg == "--listen" && hasValue) {
            options.webAddress = argv[++i];
        } else if (arg == "--log" && hasValue) {
            options.logFile = argv[++i];
        } else if (arg == "--ca-out" && hasValue) {
            options.caFile = argv[++i];
        } else {
            return usage();
        }
    }

    adserver::LocalAdServer server;
    if (!server.start(options)) {
        std::fprintf(stderr, "qv-adserver: %s\n", server.lastError().c_str());
        return 1;
    }
    for (adserver::Host h : {adserver::Host::Android, adserver::Host::AndroidTls,
                             adserver::Host::IOS, adserver::Host::WindowsPhone})
        std::printf("%-13s %s\n", adserver::hostName(h), server.baseUrl(h).c_str());
    std::printf("%-13s %s\n", "control", server.controlUrl().c_str());
    if (!server.caFile().empty()) std::printf("%-13s %s\n", "ca", server.caFile().c_str());
    std::printf("%-13s %s\n", "log", server.logFile().c_str());
    if (!server.webUrl().empty()) std::printf("%-13s %s/\n", "web", server.webUrl().c_str());
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
