// What the local ad server answers: the scripts of each host, their default replies in the
// grammar the app reads, and the configured overrides and faults.
#pragma once

#include "local_ad_server.h"
#include "picture_files.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace adserver {

using Form = std::vector<std::pair<std::string, std::string>>;

enum class Fault { None, NoAnswer, Status, NotFound, OneChar, Drop };

struct ReplyOverride {
    std::optional<std::string> body;  // "{base}" stands for the answering host's base URL
    std::optional<int> status;
    std::optional<std::string> location;  // a Location header, "{base}" as in body
    int delayMs = 0;
    Fault fault = Fault::None;
    int holdMs = 30000;  // longest a noAnswer connection is held
};

struct ServerConfig {
    std::map<std::string, ReplyOverride> replies;  // by path, or path + "?" + query
    std::array<bool, 4> tlsFault{};                // by Host
    std::optional<std::string> fill;               // JSON text, when the configuration sets it
};

// Parses and checks a configuration; false with a reason in *error.
bool parseConfig(const std::string& json, ServerConfig& out, std::string* error);

enum class Script {
    PreAd,
    PostAd,
    Redirect,
    MoreApps,
    PriorityList,
    PauseSeconds,
    InterstitialList,
    Banner,
    AppSpotList,
    ShopSpotList,
    Ignored,
    Picture
};

struct Route {
    Script script;
    std::string pictureKey;  // for Script::Picture, the key in the picture files
};

std::optional<Route> findRoute(Host host, const std::string& path, const PictureFiles& pictures);

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::string location;  // sent as a Location header when not empty
};

struct ReplyContext {
    std::string baseUrl;  // of the answering host
    Host host;
    std::string query;
    const Form& form;
    unsigned turn;  // how many times this script answered before: rotates the promoted app
    const PictureFiles& pictures;
};

Reply defaultReply(const Route& route, const ReplyContext& context);

// Applies a configured override (body, status, one-character and "Not Found" faults) to a reply.
Reply overriddenReply(Reply reply, const ReplyOverride& override, const std::string& baseUrl);

Form parseForm(const std::string& urlEncoded);

std::string defaultFillPolicy();

}  // namespace adserver
