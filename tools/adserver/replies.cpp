/*
 * Decides what the ad server answers, without doing any network work itself. findRoute maps a host
 * and path to a script or an indexed picture, defaultReply builds the normal answer for that
 * route, and overriddenReply applies a configured override on top. parseConfig reads those
 * overrides, the TLS faults and the fill policy from JSON, and parseForm splits a request body
 * into the fields that defaultReply looks at. The turn number in the context picks the promoted
 * app, so the functions keep no state between requests.
 */
#include "replies.h"

#include <nlohmann/json.hpp>
#include "catalogue.h"

#include <cstdio>

namespace adserver {
namespace {

using nlohmann::json;

// One bit per Host value, so that a table row can name several hosts; findRoute builds its bit the
// same way.
constexpr unsigned kAndroid = 1u << unsigned(Host::Android);
constexpr unsigned kAndroidTls = 1u << unsigned(Host::AndroidTls);
constexpr unsigned kIOS = 1u << unsigned(Host::IOS);
constexpr unsigned kWindowsPhone = 1u << unsigned(Host::WindowsPhone);
constexpr unsigned kAndroidBoth = kAndroid | kAndroidTls;

struct ScriptEntry {
    unsigned hosts;
    const char* path;
    Script script;
};

// Paths are compared whole, and the first row that fits both host and path wins. A path served on
// a new host needs that host's bit here.
const ScriptEntry kScripts[] = {
    {kAndroidBoth, "/android/ad/pread/pread.pl", Script::PreAd},
    {kAndroidBoth, "/android/ad/postad/postad.pl", Script::PostAd},
    {kAndroidBoth, "/android/ad/pread/redirect.pl", Script::Redirect},
    {kAndroidBoth, "/android/ad/appspot/redirect.pl", Script::Redirect},
    {kAndroidBoth, "/android/ad/shopspot/redirect.pl", Script::Redirect},
    {kAndroidBoth, "/android/ad/interstitial/interstitial_redirect_zunta.pl", Script::Redirect},
    // The quit menu asks the Windows Phone host for this one, the social networks screen the
    // Android host.
    {kAndroidBoth | kWindowsPhone, "/android/ad/quit/more_apps.pl", Script::MoreApps},
    {kAndroidBoth, "/android/ad/videoad/videoad_zunta_android.pl", Script::PriorityList},
    {kAndroidBoth, "/android/ad/videoad/adnw_zunta.pl", Script::PauseSeconds},
    {kAndroidBoth, "/android/ad/interstitial/interstitial_zunta.pl", Script::InterstitialList},
    {kAndroidBoth, "/android/ad/houseads/houseads.pl", Script::Banner},
    {kAndroidBoth, "/android/ad/pread/age_gate.pl", Script::Ignored},
    {kAndroidBoth, "/android/ad/appspot/appspot_list.pl", Script::AppSpotList},
    {kAndroidBoth, "/android/ad/shopspot/shopspot_list.pl", Script::ShopSpotList},
    {kAndroidBoth, "/android/ad/feedback/rating.pl", Script::Ignored},
    {kIOS, "/games/ad/pread/pread_zunta.pl", Script::PreAd},
    {kIOS, "/games/ad/pread/redirect.pl", Script::Redirect},
    {kIOS, "/games/ad/interstitial/interstitial.pl", Script::InterstitialList},
    {kIOS, "/games/ad/interstitial/interstitial_redirect.pl", Script::Redirect},
    {kWindowsPhone, "/games/wp/ad/pread/pread.pl", Script::PreAd},
    {kWindowsPhone, "/games/wp/ad/postad/postad.pl", Script::PostAd},
    {kWindowsPhone, "/games/wp/ad/pread/redirect.pl", Script::Redirect},
    {kWindowsPhone, "/games/wp/ad/interstitial/interstitial.pl", Script::InterstitialList},
    {kWindowsPhone, "/games/wp/ad/interstitial/interstitial_redirect.pl", Script::Redirect},
};

std::string hostPrefix(Host host) {
    switch (host) {
        case Host::IOS:
            return "/games";
        case Host::WindowsPhone:
            return "/games/wp";
        // Covers both Android hosts, which share their paths.
        default:
            return "/android";
    }
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The first field of that name wins, and a missing field looks the same as an empty one.
std::string field(const Form& form, const std::string& name) {
    for (const auto& [k, v] : form)
        if (k == name) return v;
    return {};
}

const PromotedApp& rotated(unsigned turn) {
    // Consecutive turns walk through the catalogue and start over: with 5 apps, turn 7 gives index
    // 2. The catalogue must not be empty.
    return kCatalogue[turn % kCatalogue.size()];
}

// The app a redirect is about: the one whose package id the item id (or a redirect field) names.
const PromotedApp& promotedBy(const ReplyContext& c) {
    // Tried in this order, the query first. The package id may sit anywhere in the text, so an
    // item id with a prefix such as "shop_" still finds its app; if nothing matches, the turn
    // decides.
    for (const std::string& id : {c.query, field(c.form, "redirect_id"),
                                  field(c.form, "quorveladid"), field(c.form, "redirect_cache_id")})
        for (const PromotedApp& app : kCatalogue)
            if (!id.empty() && id.find(app.packageId) != std::string::npos) return app;
    return rotated(c.turn);
}

std::string storeLink(const PromotedApp& app) {
    return "market://details/?id=" + std::string(app.packageId);
}

// With package ids a and b and the prefix "shop_" the list reads "120,shop_a,shop_b". The names
// have to match the picture files' names without ".png".
std::string spotList(const std::string& namePrefix) {
    std::string list = "120";
    for (const PromotedApp& app : kCatalogue) list += "," + namePrefix + std::string(app.packageId);
    return list;
}

// Leaves `out` as it was when the name is unknown.
bool parseFault(const std::string& name, Fault& out) {
    static const std::map<std::string, Fault> kNames{
        {"none", Fault::None},         {"noAnswer", Fault::NoAnswer}, {"status", Fault::Status},
        {"notFound", Fault::NotFound}, {"oneChar", Fault::OneChar},   {"drop", Fault::Drop}};
    const auto it = kNames.find(name);
    if (it == kNames.end()) return false;
    out = it->second;
    return true;
}

// Returns false so that a parser can report and leave in one statement; a null `error` drops the
// message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends to `out`, so "4f4B" adds "OK". On a bad digit the bytes decoded so far remain, and the
// caller has to discard them.
bool hexBytes(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]), low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Each branch tests the key together with its value's type and range, so a known key with a wrong
// value ends in the same error as an unknown key.
bool parseReply(const std::string& path, const json& j, ReplyOverride& out, std::string* error) {
    if (!j.is_object()) return fail(error, "reply for " + path + " is not an object");
    for (const auto& [key, value] : j.items()) {
        if (key == "body" && value.is_string()) {
            out.body = value.get<std::string>();
        } else if (key == "bodyHex" && value.is_string()) {
            // emplace() starts from an empty body. The JSON object yields its keys in sorted
            // order, so with both given, bodyHex comes after body and replaces it.
            if (!hexBytes(value.get<std::string>(), out.body.emplace()))
                return fail(error, path + ": bodyHex is not an even run of hex digits");
        } else if (key == "location" && value.is_string()) {
            out.location = value.get<std::string>();
        } else if (key == "status" && value.is_number_integer() && value.get<int>() >= 100 &&
                   value.get<int>() <= 599) {
            out.status = value.get<int>();
        } else if (key == "delayMs" && value.is_number_integer() && value.get<int>() >= 0) {
            out.delayMs = value.get<int>();
        } else if (key == "holdMs" && value.is_number_integer() && value.get<int>() >= 0) {
            out.holdMs = value.get<int>();
        } else if (key == "fault" && value.is_string()) {
            const std::string name = value.get<std::string>();
            // Refused separately from unknown names so that the message can point to the right
            // setting.
            if (name == "tls")
                return fail(
                    error,
                    path +
                        ": a TLS failure happens before the path is known; set hosts.<host>.fault");
            if (!parseFault(name, out.fault))
                return fail(error, path + ": unknown fault \"" + name + "\"");
        } else {
            return fail(error, path + ": bad or unknown field \"" + key + "\"");
        }
    }
    return true;
}

// Turns "a%2Fb+c" into "a/b c". A percent sign without two hex digits after it is kept as it
// stands, so "100%" comes through unchanged.
std::string urlDecode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            out += char(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

bool parseConfig(const std::string& text, ServerConfig& out, std::string* error) {
    // With exceptions switched off, bad JSON gives a discarded value, which is tested next.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return fail(error, "configuration is not a JSON object");
    // Filled separately and moved to `out` only at the end, so a failed parse leaves the caller's
    // configuration unchanged.
    ServerConfig config;
    for (const auto& [key, value] : j.items()) {
        if (key == "replies" && value.is_object()) {
            for (const auto& [path, reply] : value.items())
                if (!parseReply(path, reply, config.replies[path], error)) return false;
        } else if (key == "hosts" && value.is_object()) {
            for (const auto& [name, hostConfig] : value.items()) {
                int index = -1;
                // The index is the Host's number, which also selects the tlsFault entry. The bound
                // covers hosts 0 to 3 and has to grow with the enumeration.
                for (int h = 0; h < 4; ++h)
                    if (name == hostName(Host(h))) index = h;
                if (index < 0) return fail(error, "unknown host \"" + name + "\"");
                // value() throws on anything but an object, hence the check first. A missing fault
                // becomes null and fails the string test below, and the size test refuses extra
                // keys.
                const json fault =
                    hostConfig.is_object() ? hostConfig.value("fault", json()) : json();
                if (!fault.is_string() || (fault != "tls" && fault != "none") ||
                    hostConfig.size() != 1)
                    return fail(error,
                                "host " + name + ": expected {\"fault\": \"tls\" | \"none\"}");
                config.tlsFault[index] = fault == "tls";
            }
        } else if (key == "fill" && value.is_object()) {
            // Kept as JSON text; only its being an object is checked here.
            config.fill = value.dump();
        } else {
            return fail(error, "bad or unknown key \"" + key + "\"");
        }
    }
    out = std::move(config);
    return true;
}

std::optional<Route> findRoute(Host host, const std::string& path, const PictureFiles& pictures) {
    const unsigned bit = 1u << unsigned(host);
    // Scripts are tried before pictures, since some script paths lie inside a picture folder, such
    // as the lists under "/android/ad/appspot/".
    for (const ScriptEntry& e : kScripts)
        if ((e.hosts & bit) && path == e.path) return Route{e.script, {}};
    const std::string prefix = hostPrefix(host);
    std::vector<std::pair<std::string, std::string>> folders{
        {prefix + "/ad/pread/img/", "pread/"}, {prefix + "/ad/interstitial/img/", "interstitial/"}};
    if (host == Host::Android || host == Host::AndroidTls) {
        folders.emplace_back("/android/ad/houseads/img/", "houseads/");
        folders.emplace_back("/android/ad/appspot/", "appspot/");
        folders.emplace_back("/android/ad/shopspot/", "shopspot/");
    }
    for (const auto& [urlFolder, keyFolder] : folders) {
        if (!startsWith(path, urlFolder)) continue;
        // "/android/ad/pread/img/x.jpg" becomes "pread/x.jpg". Only keys in the index produce a
        // route, so a path with more folders in it finds nothing.
        const std::string key = keyFolder + path.substr(urlFolder.size());
        if (pictures.has(key)) return Route{Script::Picture, key};
    }
    return std::nullopt;
}

Reply defaultReply(const Route& route, const ReplyContext& c) {
    // Must agree with the folders in findRoute, or the addresses handed out here would lead to no
    // picture.
    const std::string picturesBase = c.baseUrl + hostPrefix(c.host) + "/ad/";
    switch (route.script) {
        case Script::PreAd:
        case Script::PostAd: {
            // Post-ads start one app further on, so a short session sees two different apps.
            const PromotedApp& app = rotated(c.turn + (route.script == Script::PostAd ? 1 : 0));
            // Any other value, or none, gets the portrait picture.
            const bool landscape = field(c.form, "r_adtype") == "l";
            return {200, picturesBase + "pread/img/" + std::string(app.packageId) +
                             (landscape ? "_landscape" : "") + ".jpg"};
        }
        case Script::Redirect:
            // The link travels in the body of a 200 answer, not in a location header.
            return {200, storeLink(promotedBy(c))};
        case Script::MoreApps:
            return {200, storeLink(rotated(c.turn))};
        case Script::PriorityList:
            return {200,
                    "admobinterstitial,admobincentive,adxinterstitial,adxinterstitial1,"
                    "quorvelinterstitial"};
        case Script::PauseSeconds:
            return {200, "30"};
        case Script::InterstitialList: {
            const std::string id(rotated(c.turn).packageId);
            const std::string folder = picturesBase + "interstitial/img/";
            // Five parts separated by the section sign: id, "house", portrait address, "house",
            // landscape address.
            return {200,
                    id + "§house§" + folder + id + ".jpg§house§" + folder + id + "_landscape.jpg"};
        }
        case Script::Banner:
            // The Android path is fixed because both the script and its picture folder are routed
            // on the Android hosts only.
            return {200, c.baseUrl + "/android/ad/houseads/img/banner_" +
                             std::string(rotated(c.turn).packageId) + ".png"};
        case Script::AppSpotList:
            return {200, spotList("")};
        case Script::ShopSpotList:
            return {200, spotList("shop_")};
        case Script::Ignored:
            return {200, "OK"};
        case Script::Picture: {
            // The bytes are read at request time, so a file that vanished after indexing ends in
            // the 404 below.
            std::optional<std::string> bytes = c.pictures.read(route.pictureKey);
            if (!bytes) {
                std::fprintf(
                    stderr,
                    "adserver: the picture file of %s cannot be read; answering Not Found\n",
                    route.pictureKey.c_str());
                return {404, "Not Found"};
            }
            return {200, std::move(*bytes), "image/png"};
        }
    }
    return {404, "Not Found"};
}

// Replaces each "{base}" with the server's address. The inserted text is not searched again.
static std::string withBase(const std::string& text, const std::string& baseUrl) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 6, "{base}") == 0) {
            out += baseUrl;
            i += 6;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Applies the configured fields first and the fault last, so a fault works on the overridden body.
// Delays and the NoAnswer and Drop faults change nothing in the reply itself.
Reply overriddenReply(Reply reply, const ReplyOverride& o, const std::string& baseUrl) {
    if (o.body) {
        reply.body = withBase(*o.body, baseUrl);
        // Needed when the route is a picture, whose reply would otherwise keep its image type with
        // a text body.
        reply.contentType = "text/plain; charset=utf-8";
    }
    if (o.location) reply.location = withBase(*o.location, baseUrl);
    if (o.status) reply.status = *o.status;
    switch (o.fault) {
        case Fault::Status:
            // An explicitly configured status takes precedence over the fault's 500.
            if (!o.status) reply.status = 500;
            break;
        case Fault::NotFound:
            reply.body = "Not Found";
            reply.contentType = "text/plain; charset=utf-8";
            break;
        case Fault::OneChar:
            // Keeps the first byte, so "OK" becomes "O"; an empty body becomes "0" so that there
            // is still one character.
            reply.body = reply.body.empty() ? "0" : reply.body.substr(0, 1);
            break;
        default:
            break;
    }
    return reply;
}

// Splits before decoding, so an escaped "%26" stays part of its value. "a=1&&b" gives a with "1"
// and b with an empty value; empty pairs are skipped.
Form parseForm(const std::string& body) {
    Form form;
    size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first equals sign separates, so "u=a=b" gives u the value "a=b".
            const size_t eq = pair.find('=');
            form.emplace_back(urlDecode(pair.substr(0, eq)),
                              eq == std::string::npos ? "" : urlDecode(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return form;
}

std::string defaultFillPolicy() {
    // The JSON library reads a brace list of pairs that start with strings as an object. An empty
    // list would be ambiguous, hence json::object() for the units.
    return json{{"default", {{"fill", true}, {"latencySeconds", 0.5}, {"failureMessage", ""}}},
                {"units", json::object()}}
        .dump();
}

}  // namespace adserver
