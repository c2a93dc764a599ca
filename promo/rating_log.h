#pragma once
// The feedback of the automatic rating prompt, sent to the ad server as a form POST: the app
// query, the text typed into the feedback field (whole, as valid UTF-8), the stars chosen and
// how often the prompt was closed. The reply is not used and a failed send is not retried.
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/web_request.h"

namespace qv {

struct RatingFeedback {
    std::string feedback;
    int stars = 0;  // as stored in "qvstars"
    int ratetries = 0;
    int imageShown = 0;
};

// The stars as sent: 0 for none, for "already done" (10) and for anything else outside 0..9.
int sentStars(int stored);
// `text` with every malformed UTF-8 sequence replaced by U+FFFD, nothing cut.
std::string validUtf8(std::string_view text);
// The form in order: app query fields (when `appQuery` is given), feedback, stars, pl, os,
// appquitmenu, ratetries, imageShown.
eng::WebForm ratingForm(const RatingFeedback& feedback, const std::string* appQuery);

// Waits 0.1 s, sends the form to the Android host's rating script and drops the reply.
eng::Routine sendRatingLog(RatingFeedback feedback);

}  // namespace qv
