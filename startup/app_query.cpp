#include "startup/app_query.h"

#include "engine/core/float_text.h"

namespace qv {

namespace {

// Plain ASCII ranges, independent of the locale: the bytes of an accented UTF-8 letter match none
// of these tests and are dropped from names and identifiers.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

std::string cleanAppName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (isUpper(c)) c = static_cast<char>(c - 'A' + 'a');
        if (isLower(c) || isDigit(c)) out += c;
    }
    return out;
}

std::string cleanIdentifier(std::string_view text) {
    std::string out;
    for (char c : text)
        if (isLower(c) || isUpper(c) || isDigit(c) || c == '.') out += c;
    return out;
}

std::string cleanVersion(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '.' && c != '/' && c != '-' && c != ' ' && c != '_') out += c;
    return out;
}

std::string shortestFloat(float value) {
    return eng::shortestFloatText(value);
}

// The fingerprint is one value made of three parts: name "a", model "b" and type "c" give
// "device:a.model:b.type:c".
std::string buildAppQuery(const AppQueryParts& p) {
    return "own_apps=&app_ver=" + p.appVersion + "&app_name=" + p.appName + "&app_id=" + p.appId +
           "&app_la=" + p.language + "&build_fingerprint=device:" + p.deviceName +
           ".model:" + p.deviceModel + ".type:" + p.deviceType + "&build_model=" + p.deviceName +
           "&build_brand=" + p.deviceName + "&app_code=" + std::to_string(p.versionCode) +
           "&user_id=" + p.userId + "&sysos=" + p.operatingSystem +
           "&cpus=" + std::to_string(p.processors) + "&smemory=" + std::to_string(p.systemMemory) +
           "&gmemory=" + std::to_string(p.graphicsMemory);
}

}  // namespace qv
