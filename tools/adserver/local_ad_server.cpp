#include "local_ad_server.h"

#include "certificates.h"
#include "connection_sockets.h"
#include "connection_threads.h"
#include "picture_files.h"
#include "replies.h"
#include "web_files.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace adserver {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kHostCount = 4;
// Threads per listener at most: one per open connection (held ones included) up to this.
constexpr size_t kConnectionsPerListener = 512;
// A page's report is the player's report: a few kilobytes.
constexpr size_t kMaxReportBytes = size_t(1) << 20;

json recordJson(const RequestRecord& r) {
    json form = json::array();
    for (const auto& [name, value] : r.form) form.push_back({name, value});
    return {{"time", r.time}, {"host", r.host},   {"method", r.method},
            {"path", r.path}, {"query", r.query}, {"form", form}};
}

std::string dumpJson(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

double nowEpoch() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void warn(const std::string& line) {
    std::fprintf(stderr, "adserver: %s\n", line.c_str());
}

}  // namespace

const char* hostName(Host host) {
    switch (host) {
        case Host::Android:
            return "android";
        case Host::AndroidTls:
            return "androidTls";
        case Host::IOS:
            return "ios";
        case Host::WindowsPhone:
            return "windowsPhone";
    }
    return "unknown";
}

struct LocalAdServer::Impl {
    struct Listener {
        Impl* owner = nullptr;
        Host host = Host::Android;
        std::unique_ptr<httplib::Server> server;
        std::thread thread;
        int port = 0;
        // Atomic because TLS handshakes read it without taking mu.
        std::atomic<bool> tlsFault{false};
        // Indexed by the numeric value of Script, so it has room for values 0 to 15. Stopping and
        // starting again does not reset the counts.
        std::array<std::atomic<unsigned>, 16> turns{};  // per Script: answers so far
    };

    Options options;
    bool tls = true;
    std::string caPath, logPath, error;
    std::string ownedStateDir;  // a state folder made under the temporary folder, removed on stop
    Certificates certs;
    std::array<Listener, kHostCount> listeners;
    std::unique_ptr<httplib::Server> control;
    std::thread controlThread;
    PictureFiles pictures;
    int controlPort = 0;
    WebFiles webFiles;
    std::unique_ptr<httplib::Server> web;
    std::thread webThread;
    int webPort = 0;
    std::string report;
    unsigned reports = 0;
    std::atomic<bool> running{false};

    mutable std::mutex mu;  // config, fill, records, log
    ServerConfig config;
    std::string fill = defaultFillPolicy();
    std::deque<RequestRecord> records;  // the latest options.recordLimit; the log file has all
    std::ofstream log;

    std::mutex waitMu;
    std::condition_variable waitCv;
    bool stopping = false;

    // Sleeps up to ms, or less when stopping or when done() turns true; false when stopping.
    template <class Done>
    bool waitFor(int ms, Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::unique_lock lock(waitMu);
        while (!stopping && !done() && std::chrono::steady_clock::now() < until)
            waitCv.wait_until(lock, std::min(until, std::chrono::steady_clock::now() +
                                                        std::chrono::milliseconds(50)));
        return !stopping;
    }

    std::string base(const Listener& l) const {
        return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(l.port);
    }

    void record(RequestRecord r) {
        std::lock_guard lock(mu);
        // The flush lets a reader of the file see each request as soon as it is recorded. The file
        // gets the record before the list is trimmed, so a small recordLimit loses nothing there.
        if (log.is_open()) log << dumpJson(recordJson(r)) << '\n' << std::flush;
        records.push_back(std::move(r));
        while (records.size() > options.recordLimit) records.pop_front();
    }

    std::optional<ReplyOverride> overrideFor(const std::string& path, const std::string& target) {
        std::lock_guard lock(mu);
        // The more exact key wins: for "/list?id=3" the key "/list?id=3" is tried first, then
        // "/list". The override is returned as a copy, so a new configuration can replace the map
        // while a request is still being delayed or answered.
        const size_t q = target.find('?');
        if (q != std::string::npos) {
            const auto it = config.replies.find(path + target.substr(q));
            if (it != config.replies.end()) return it->second;
        }
        const auto it = config.replies.find(path);
        if (it != config.replies.end()) return it->second;
        return std::nullopt;
    }

    // Answers a script of l's host at `path`; `baseUrl` is the host's base as the client sees it,
    // `port` the port the connection came in on.
    void answer(Listener& l, const httplib::Request& req, const std::string& path,
                const std::string& baseUrl, int port, httplib::Response& res) {
        const size_t q = req.target.find('?');
        RequestRecord r;
        r.time = nowEpoch();
        r.host = hostName(l.host);
        r.method = req.method;
        r.path = path;
        r.query = q == std::string::npos ? "" : req.target.substr(q + 1);
        if (req.method == "POST") r.form = parseForm(req.body);
        const Form form = r.form;
        const std::string query = r.query;
        record(std::move(r));

        const std::optional<ReplyOverride> o = overrideFor(path, req.target);
        const std::optional<Route> route = findRoute(l.host, path, pictures);
        Reply reply{404, "Not Found"};
        if (route) {
            const unsigned turn = l.turns[size_t(route->script)]++;
            reply =
                defaultReply(*route, ReplyContext{baseUrl, l.host, query, form, turn, pictures});
        }
        if (o) {
            if (o->delayMs > 0 && !waitFor(o->delayMs, [] { return false; }))
                return shut(port, req);
            if (o->fault == Fault::Drop) return shut(port, req);
            if (o->fault == Fault::NoAnswer) {
                const int fd = findConnection(port, req.remote_port);
                waitFor(o->holdMs, [fd] { return fd < 0 || peerClosed(fd); });
                return shutConnection(fd);
            }
            reply = overriddenReply(std::move(reply), *o, baseUrl);
        }
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, reply.contentType.c_str());
    }

    void shut(int port, const httplib::Request& req) {
        shutConnection(findConnection(port, req.remote_port));
    }

    static int certCallback(SSL* ssl, void* arg) {
        auto* l = static_cast<Listener*>(arg);
        if (l->tlsFault) {
            const CertifiedKey& rogue = l->owner->certs.rogue;
            if (SSL_use_certificate(ssl, rogue.cert.get()) != 1 ||
                SSL_use_PrivateKey(ssl, rogue.key.get()) != 1)
                return 0;
        }
        return 1;
    }

    bool fail(std::string message) {
        error = std::move(message);
        warn(error);
        return false;
    }

    bool openListener(Listener& l, int index) {
        l.owner = this;
        l.host = Host(index);
        if (tls) {
            auto server = std::make_unique<httplib::SSLServer>(certs.server.cert.get(),
                                                               certs.server.key.get());
            if (!server->is_valid())
                return fail("TLS context for " + std::string(hostName(l.host)) + " failed");
            SSL_CTX_set_cert_cb(server->ssl_context(), &Impl::certCallback, &l);
            l.server = std::move(server);
        } else {
            l.server = std::make_unique<httplib::Server>();
        }
        l.server->new_task_queue = [] { return new ConnectionThreads(kConnectionsPerListener); };
        l.server->set_keep_alive_max_count(100000);
        l.server->set_tcp_nodelay(true);  // headers and body go out as separate writes
        // Every path goes to one handler (the script table decides); a pre-routing handler would
        // run before the form body is read.
        const auto handler = [this, &l](const httplib::Request& req, httplib::Response& res) {
            answer(l, req, req.path, base(l), l.port, res);
        };
        l.server->Get(".*", handler);
        l.server->Post(".*", handler);
        return bind(*l.server, l.port, options.portBase ? options.portBase + index : 0,
                    hostName(l.host));
    }

    bool bind(httplib::Server& server, int& port, int wanted, const std::string& what,
              const std::string& address = "127.0.0.1") {
        port = wanted ? (server.bind_to_port(address, wanted) ? wanted : -1)
                      : server.bind_to_any_port(address);
        if (port <= 0)
            return fail("cannot listen for " + what +
                        (wanted ? " on port " + std::to_string(wanted) : ""));
        widenBacklog(port);
        return true;
    }

    void openControl() {
        control = std::make_unique<httplib::Server>();
        control->new_task_queue = [] { return new httplib::ThreadPool(4); };
        addControlRoutes(*control);
    }

    // The control routes, on the control listener and on the web origin.
    void addControlRoutes(httplib::Server& server) {
        server.Get("/control/log", [this](const httplib::Request&, httplib::Response& res) {
            json all = json::array();
            std::lock_guard lock(mu);
            for (const RequestRecord& r : records) all.push_back(recordJson(r));
            res.set_content(dumpJson(all), "application/json");
        });
        server.Post("/control/config", [this](const httplib::Request& req, httplib::Response& res) {
            std::string message;
            const bool ok = applyConfig(req.body, &message);
            res.status = ok ? 200 : 400;
            res.set_content(ok ? "OK" : message, "text/plain");
        });
        server.Post("/control/clear", [this](const httplib::Request&, httplib::Response& res) {
            clear();
            res.set_content("OK", "text/plain");
        });
        server.Get("/control/fill", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mu);
            res.set_content(fill, "application/json");
        });
        server.Post("/control/fill", [this](const httplib::Request& req, httplib::Response& res) {
            std::string message;
            const bool ok = setFill(req.body, &message);
            res.status = ok ? 200 : 400;
            res.set_content(ok ? "OK" : message, "text/plain");
        });
        server.Post("/control/report", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.body.size() > kMaxReportBytes) {
                res.status = 413;
                res.set_content("a report is at most 1 MB", "text/plain");
                return;
            }
            std::lock_guard lock(mu);
            report = req.body;
            ++reports;
            res.set_content("OK", "text/plain");
        });
        server.Get("/control/report", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mu);
            res.set_content(report, "text/plain; charset=utf-8");
        });
    }

    // The web origin: /hosts/<host>/<script> is that host's <script>, /control/ the control
    // routes, any other path a file of the web build.
    bool openWeb() {
        std::string webError;
        if (!webFiles.open(options.webFolder, &webError)) return fail(webError);
        web = std::make_unique<httplib::Server>();
        web->new_task_queue = [] { return new ConnectionThreads(kConnectionsPerListener); };
        web->set_keep_alive_max_count(100000);
        web->set_tcp_nodelay(true);
        // The page is cross-origin isolated: nothing it loads comes from elsewhere, and its
        // clock is then the precise one (the report's frame times come from it).
        web->set_default_headers({{"Cross-Origin-Opener-Policy", "same-origin"},
                                  {"Cross-Origin-Embedder-Policy", "require-corp"},
                                  {"Cache-Control", "no-cache"}});
        addControlRoutes(*web);
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            serveWeb(req, res);
        };
        web->Get(".*", handler);
        web->Post(".*", handler);
        return bind(*web, webPort, options.webPort, "the web build", options.webAddress);
    }

    std::string webBase() const {
        const std::string& a = options.webAddress;
        const bool v6 = a.find(':') != std::string::npos;
        return "http://" + (v6 ? "[" + a + "]" : a) + ":" + std::to_string(webPort);
    }

    void serveWeb(const httplib::Request& req, httplib::Response& res) {
        static const std::string kHosts = "/hosts/";
        if (req.path.rfind(kHosts, 0) == 0) {
            const size_t end = req.path.find('/', kHosts.size());
            const std::string name = req.path.substr(kHosts.size(), end - kHosts.size());
            for (Listener& l : listeners) {
                if (name != hostName(l.host) || end == std::string::npos) continue;
                // The browser owns TLS: a host with a TLS fault fails as a connection does.
                if (l.tlsFault) return shut(webPort, req);
                return answer(l, req, req.path.substr(end), webBase() + kHosts + name, webPort,
                              res);
            }
        }
        const WebFile* file = req.method == "GET" ? webFiles.find(req.path) : nullptr;
        if (!file) {
            res.status = 404;
            res.set_content("Not Found", "text/plain");
            return;
        }
        const bool gzip = !file->gzip.empty() &&
                          req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
        const std::string& body = gzip ? file->gzip : file->bytes;
        if (gzip) res.set_header("Content-Encoding", "gzip");
        res.set_header("Vary", "Accept-Encoding");
        // A sized provider goes out as it is: the server compresses nothing twice.
        res.set_content_provider(body.size(), file->contentType,
                                 [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(body.data() + offset, length);
                                 });
    }

    bool applyConfig(const std::string& text, std::string* message) {
        ServerConfig parsed;
        // Parsing into a local first means that bad text changes nothing.
        if (!parseConfig(text, parsed, message)) return false;
        std::vector<int> newlyFaulty;
        {
            std::lock_guard lock(mu);
            // The fill policy is replaced only when the new configuration carries one, whereas the
            // replies and TLS faults are replaced as a whole. It is read before parsed is moved
            // from below.
            if (parsed.fill) fill = *parsed.fill;
            for (int h = 0; h < kHostCount; ++h) {
                // Only a change from no fault to fault counts, so sending the same configuration
                // twice cuts no connections the second time. During start the ports are still 0
                // and nothing is collected.
                if (parsed.tlsFault[h] && !listeners[h].tlsFault && listeners[h].port > 0)
                    newlyFaulty.push_back(listeners[h].port);
                listeners[h].tlsFault = parsed.tlsFault[h];
            }
            config = std::move(parsed);
        }
        // Kept-alive connections were made before the fault: end them so the next request shakes
        // hands again.
        if (!newlyFaulty.empty()) shutConnections(newlyFaulty);
        return true;
    }

    bool setFill(const std::string& text, std::string* message) {
        // With exceptions turned off, malformed text gives a discarded value, which is refused
        // like an array or a number. The current policy then stays in force.
        const json j = json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            if (message) *message = "fill policy is not a JSON object";
            return false;
        }
        std::lock_guard lock(mu);
        // Stores the parsed value written out compactly, so reading the policy back can give
        // different spacing from what was sent.
        fill = j.dump();
        return true;
    }

    void clear() {
        std::lock_guard lock(mu);
        // Only the list in memory is emptied; the log file keeps its lines.
        records.clear();
    }

    bool prepareState() {
        std::error_code ec;
        std::string dir = options.stateDir;
        if (dir.empty()) {
            static std::atomic<int> counter{0};
            dir = (fs::temp_directory_path(ec) /
                   ("qv-adserver-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                      .string();
            ownedStateDir = dir;
        }
        fs::create_directories(dir, ec);
        if (ec) return fail("cannot create state folder " + dir + ": " + ec.message());
        logPath =
            options.logFile.empty() ? (fs::path(dir) / "requests.jsonl").string() : options.logFile;
        log.open(logPath, std::ios::trunc);
        if (!log) return fail("cannot write request log " + logPath);
        if (!tls) return true;
        std::string certError;
        if (!makeCertificates(certs, &certError)) return fail("certificates: " + certError);
        caPath = options.caFile.empty() ? (fs::path(dir) / "ca.pem").string() : options.caFile;
        std::ofstream ca(caPath, std::ios::trunc);
        ca << certificatePem(certs.ca.cert.get());
        if (!ca.flush()) return fail("cannot write CA file " + caPath);
        return true;
    }

    bool start(const Options& o) {
        options = o;
        tls = o.tls;
        error.clear();
        stopping = false;
        {
            std::lock_guard lock(mu);
            config = ServerConfig{};
            fill = defaultFillPolicy();
            records.clear();
            report.clear();
            reports = 0;
        }
        if (!o.configJson.empty()) {
            std::string message;
            if (!applyConfig(o.configJson, &message)) return fail("configuration: " + message);
        }
        if (!prepareState()) return false;
        // Without its pictures the server still answers every script; a picture asked for is Not
        // Found.
        std::string pictureError;
        if (!pictures.open(o.pictureFolder.empty() ? defaultPictureFolder() : o.pictureFolder,
                           &pictureError))
            warn(pictureError + "; pictures answer Not Found");
        // A client that goes away mid-reply must not take the process with it.
        std::signal(SIGPIPE, SIG_IGN);
        for (int h = 0; h < kHostCount; ++h)
            if (!openListener(listeners[h], h)) return false;
        openControl();
        if (!bind(*control, controlPort, o.portBase ? o.portBase + kHostCount : 0, "control"))
            return false;
        if (!o.webFolder.empty() && !openWeb()) return false;
        for (Listener& l : listeners)
            l.thread = std::thread([&l] { l.server->listen_after_bind(); });
        if (web) webThread = std::thread([this] { web->listen_after_bind(); });
        controlThread = std::thread([this] { control->listen_after_bind(); });
        // The sockets listen already: a client that comes before a loop runs waits in the backlog.
        running = true;
        return true;
    }

    // A server stopped before its loop has started would never leave it: stopping waits for
    // each loop started (starting does not, so that it costs no thread's start-up).
    void awaitLoops() const {
        const auto started = [this] {
            for (const Listener& l : listeners)
                if (l.thread.joinable() && !l.server->is_running()) return false;
            if (webThread.joinable() && !web->is_running()) return false;
            return !controlThread.joinable() || control->is_running();
        };
        for (int i = 0; i < 2000 && !started(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop() {
        awaitLoops();
        {
            std::lock_guard lock(waitMu);
            stopping = true;
        }
        waitCv.notify_all();
        std::vector<int> ports;
        for (Listener& l : listeners) {
            if (l.server) l.server->stop();
            if (l.port > 0) ports.push_back(l.port);
        }
        if (control) control->stop();
        if (web) web->stop();
        if (webPort > 0) ports.push_back(webPort);
        // Idle kept-alive connections would otherwise hold their workers for the keep-alive time.
        if (!ports.empty()) shutConnections(ports);
        for (Listener& l : listeners) {
            if (l.thread.joinable()) l.thread.join();
            l.server.reset();
            l.port = 0;
            l.tlsFault = false;
        }
        if (controlThread.joinable()) controlThread.join();
        control.reset();
        controlPort = 0;
        if (webThread.joinable()) webThread.join();
        web.reset();
        webPort = 0;
        if (log.is_open()) log.close();
        // A state folder of its own making goes with the server; one it was given stays.
        if (!ownedStateDir.empty()) {
            std::error_code ec;
            fs::remove_all(ownedStateDir, ec);
            ownedStateDir.clear();
        }
        running = false;
    }
};

LocalAdServer::LocalAdServer() : impl_(std::make_unique<Impl>()) {}
LocalAdServer::~LocalAdServer() {
    stop();
}

bool LocalAdServer::start(const Options& options) {
    // A second start records an error and leaves the running server as it is.
    if (impl_->running) return impl_->fail("already running");
    if (impl_->start(options)) return true;
    // Releases whatever the failed start had opened. stop does not touch error, so the reason can
    // still be read through lastError.
    impl_->stop();
    return false;
}

void LocalAdServer::stop() {
    impl_->stop();
}
bool LocalAdServer::running() const {
    return impl_->running;
}

std::string LocalAdServer::baseUrl(Host host) const {
    const auto& l = impl_->listeners[size_t(host)];
    // The port is 0 before start and after stop, and then the result is an empty string.
    return l.port > 0 ? impl_->base(l) : std::string();
}

std::string LocalAdServer::caFile() const {
    return impl_->tls ? impl_->caPath : std::string();
}
std::string LocalAdServer::controlUrl() const {
    return impl_->controlPort > 0 ? "http://127.0.0.1:" + std::to_string(impl_->controlPort)
                                  : std::string();
}
std::string LocalAdServer::webUrl() const {
    return impl_->webPort > 0 ? impl_->webBase() : std::string();
}
std::string LocalAdServer::lastReport() const {
    std::lock_guard lock(impl_->mu);
    return impl_->report;
}
unsigned LocalAdServer::reportCount() const {
    std::lock_guard lock(impl_->mu);
    return impl_->reports;
}
std::string LocalAdServer::logFile() const {
    return impl_->logPath;
}
std::string LocalAdServer::lastError() const {
    return impl_->error;
}

std::vector<RequestRecord> LocalAdServer::requests() const {
    std::lock_guard lock(impl_->mu);
    // Returns a copy made under the lock, so the caller can go through it while new requests
    // arrive.
    return {impl_->records.begin(), impl_->records.end()};
}

void LocalAdServer::clearRequests() {
    impl_->clear();
}

bool LocalAdServer::applyConfig(const std::string& json, std::string* error) {
    return impl_->applyConfig(json, error);
}

std::string LocalAdServer::fillPolicy() const {
    std::lock_guard lock(impl_->mu);
    return impl_->fill;
}

bool LocalAdServer::setFillPolicy(const std::string& json, std::string* error) {
    return impl_->setFill(json, error);
}

}  // namespace adserver
