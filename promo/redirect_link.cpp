#include "promo/redirect_link.h"

#include "services/reply_text.h"

namespace qv {

namespace {

std::string replaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = text.find(what, at)) != std::string_view::npos; at = hit + what.size())
        out.append(text.substr(at, hit - at)).append(with);
    return out.append(text.substr(at));
}

}  // namespace

std::optional<std::string> readRedirectLink(std::string_view reply) {
    std::string_view link = trimReplyEnd(reply);
    if (link.empty()) return std::nullopt;
    return std::string(link);
}

std::string storeFormOfLink(std::string_view link) {
    return replaceAll(link, "/?", "?");
}

std::string storeQueryOfLink(std::string_view link) {
    return replaceAll(link, "market://details/?", "");
}

}  // namespace qv
