/*
 * Turns the rating prompt's feedback into a form and posts it through the shared QVWeb object.
 * sendRatingLog builds the form with ratingForm, which repairs the text and limits the star count,
 * then waits, sends, and releases the web object.
 */
#include "promo/rating_log.h"

#include "engine/gui/text/utf8.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "services/query_form.h"
#include "services/qv_web.h"

namespace qv {

int sentStars(int stored) {
    return stored < 0 || stored > 9 ? 0 : stored;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        const char32_t cp = eng::text_utf8::next(text, i);
        // The decoder also yields U+FFFD for that character itself, so the source bytes tell a
        // genuine one from a malformed sequence.
        if (cp != 0xFFFD || text.substr(from, i - from) == "\xEF\xBF\xBD") {
            out.append(text.substr(from, i - from));
            continue;
        }
        out += "\xEF\xBF\xBD";
    }
    return out;
}

eng::WebForm ratingForm(const RatingFeedback& f, const std::string* appQuery) {
    eng::WebForm form;
    if (appQuery) addQueryFields(form, *appQuery);
    form.add("feedback", validUtf8(f.feedback))
        .add("stars", std::to_string(sentStars(f.stars)))
        .add("pl", "y")
        .add("os", "android")
        .add("appquitmenu", "appquitmenu")
        .add("ratetries", std::to_string(f.ratetries))
        .add("imageShown", std::to_string(f.imageShown));
    return form;
}

eng::Routine sendRatingLog(RatingFeedback feedback) {
    const GlobalVariables* global = GlobalVariables::find();
    // Built before the first wait, so the global pointer is not used after a suspension.
    const eng::WebForm form = ratingForm(feedback, global ? &global->global_app_query : nullptr);
    co_await eng::WaitRealSeconds{0.1f};
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(AdScript::rating), form, 4, 10);
    // An emptied reference also ends the wait; reading the status alone would then go through
    // null.
    co_await eng::WaitUntil{[web] { return !web || web->status; }};
    if (web) web->destroyInstance();
}

}  // namespace qv
