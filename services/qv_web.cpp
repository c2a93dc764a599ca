/*
 * Fetches text, a picture or raw bytes over the web in a coroutine and leaves the outcome in the
 * component's fields for the caller to poll. The retrieve functions differ in the kind they hand
 * to begin, which stops a running retrieval and starts retrieve. That routine sends the request,
 * may follow one link given as the reply's text, checks the answer and stores the result or an
 * error. status turning true means finished, not succeeded; an empty error tells success. The
 * isOldSSL switch is shared, so one TLS failure redirects later requests as well.
 */
#include "services/qv_web.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/render/picture_decoder.h"
#include "services/ad_server.h"
#include "services/debug_streamer.h"
#include "services/qv_network.h"
#include "services/reply_text.h"

namespace qv {

namespace {

constexpr float kDefaultFirstTimeout = 7;
const std::string kNoNetwork = "QVWEB ERROR loading page (no network)!";
const std::string kLoadError = "QVWEB ERROR loading page: ";

bool contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

double now() {
    return eng::Time::realtimeSinceStartup();
}

// Waits at the end of each frame while the request runs, within `limit` seconds from `start`.
bool stillWaiting(const eng::WebRequest& r, double start, float limit) {
    // An error ends the wait even if the request is not marked done, and a limit of 0 ends it at
    // once.
    return !r.isDone() && now() - start < limit && r.error().empty();
}

}  // namespace

ENG_REGISTER(QVWeb) {
    b.field("status", &QVWeb::status)
        .field("textResult", &QVWeb::textResult)
        .field("imageResult", &QVWeb::imageResult)
        .field("bytesResult", &QVWeb::bytesResult)
        .field("filename", &QVWeb::filename)
        .field("requestedUrl", &QVWeb::requestedUrl)
        .field("printDebug", &QVWeb::printDebug)
        .field("counter", &QVWeb::counter)
        .field("maxerrors", &QVWeb::maxerrors);
}

// Each call makes a new object. Retrievals meant to run side by side need one each, since begin
// stops whatever its own instance is running.
eng::Ref<QVWeb> QVWeb::Instance() {
    eng::GameObject* object = eng::Engine::current().createObject("QVWebInstance");
    return eng::Ref<QVWeb>(object->addComponent<QVWeb>());
}

void QVWeb::retrieveText(const std::string& myURL, const std::optional<eng::WebForm>& form,
                         float timeout1, float timeout2, bool doNotDestroy) {
    begin(myURL, form, timeout1, timeout2, "text", doNotDestroy);
}

// The unnamed bool only selects this overload. Its kind makes retrieve hand back a reply that is
// itself a link as text instead of following it.
void QVWeb::retrieveText(const std::string& myURL, const std::optional<eng::WebForm>& form, bool,
                         float timeout1, float timeout2) {
    begin(myURL, form, timeout1, timeout2, "textnoredirect", false);
}

void QVWeb::retrieveImage(const std::string& myURL, const std::optional<eng::WebForm>& form,
                          float timeout1, float timeout2, bool doNotDestroy) {
    begin(myURL, form, timeout1, timeout2, "image", doNotDestroy);
}

void QVWeb::retrieveBinary(const std::string& myURL, const std::optional<eng::WebForm>& form,
                           float timeout1, float timeout2, bool doNotDestroy) {
    begin(myURL, form, timeout1, timeout2, "binary", doNotDestroy);
}

void QVWeb::destroyInstance() {
    eng::destroy(&gameObject());
}

void QVWeb::onDestroy() {
    // Without this the transfer could run on after its object is gone, with nobody left to take
    // the result.
    if (request_ && !request_->isDone()) request_->abort();
}

void QVWeb::begin(const std::string& url, const std::optional<eng::WebForm>& form, float timeout1,
                  float timeout2, std::string kind, bool doNotDestroy) {
    // A new retrieval replaces a running one: stopped here, it neither sets results nor counts.
    stopAllRoutines();
    if (request_ && !request_->isDone()) request_->abort();
    request_.reset();
    if (doNotDestroy) eng::Engine::current().scenes().dontDestroyOnLoad(&gameObject());
    startRoutine(retrieve(url, form, timeout1, timeout2, std::move(kind)));
}

eng::WebRequestHandle QVWeb::send(const std::string& url, const std::optional<eng::WebForm>& form) {
    if (request_ && !request_->isDone()) request_->abort();
    request_ = form ? eng::Web::post(url, *form) : eng::Web::get(url);
    // Redirect hops the transport follows go to the TLS host too once the switch is on.
    request_->setHopRewrite(
        [](const std::string& hop) { return isOldSSL ? AdServer::toTlsHost(hop) : hop; });
    return request_;
}

void QVWeb::clearResults() {
    imageResult.reset();
    bytesResult.clear();
    textResult.clear();
}

void QVWeb::debug(const std::string& line) const {
    if (!printDebug) return;
    eng::log::info("QVWeb: " + eng::log::outside(line));
    DebugStreamer::messages.get().push_back("QVWeb: " + eng::log::outside(line));
}

// The parameters are copies because the coroutine outlives the call that starts it; references to
// the caller's values could dangle after the first co_await.
eng::Routine QVWeb::retrieve(std::string url, std::optional<eng::WebForm> form, float timeout1,
                             float timeout2, std::string kind) {
    if (isOldSSL) url = AdServer::toTlsHost(url);
    requestedUrl = url;

    // Being offline counts as finished with an error, but leaves counter alone, since no request
    // was made that could fail.
    if (!QVNetwork::QVOnline()) {
        status = true;
        clearResults();
        error = kNoNetwork;
        debug("offline, not requested: " + url);
        co_return;
    }

    eng::WebRequestHandle r = send(url, form);
    status = false;
    clearResults();
    filename.clear();
    error.reset();
    if (timeout1 == 0) timeout1 = kDefaultFirstTimeout;
    double start = now();
    debug(std::string(form ? "POST " : "GET ") + url +
          (form ? " form: " + eng::encodeForm(*form) : ""));
    while (stillWaiting(*r, start, timeout1)) co_await eng::EndOfFrame{};

    const std::string& wpStore = AdServer::hosts().windowsPhoneStorePrefix;
    if (kind != "textnoredirect" && r->error().empty() && r->isDone() && !r->text().empty() &&
        (r->text().starts_with("https://") || r->text().starts_with("http://")) &&
        (wpStore.empty() || !r->text().starts_with(wpStore)) && !contains(r->text(), "Not Found")) {
        std::string link(trimReplyEnd(r->text()));
        if (isOldSSL) link = AdServer::toTlsHost(link);
        debug("following the link " + link);
        r = send(link, form);
        // The clock restarts for the link, so limits of 7 s and 10 s allow up to 17 s in all, and
        // the time logged below covers the last request only.
        start = now();
        while (stillWaiting(*r, start, timeout2)) co_await eng::EndOfFrame{};
    }

    const bool done = r->isDone();
    const std::string answeredUrl = r->effectiveUrl();
    const std::string requestError = r->error();
    const std::string& text = r->text();
    // A reply of a single byte counts as a failure, as does one that contains "Not Found"
    // anywhere.
    bool ok = requestError.empty() && done && !contains(text, "Not Found") && text.size() > 1;
    std::shared_ptr<eng::Texture> picture;
    std::string pictureError;
    if (ok && kind == "image") {
        // Decoded off the main thread; the job ends by itself within the decoder's budget.
        std::shared_ptr<eng::PictureJob> job = eng::startPictureJob(r->takeText());
        while (!job->isDone()) co_await eng::EndOfFrame{};
        picture = job->takeTexture(answeredUrl.substr(answeredUrl.rfind('/') + 1));
        ok = picture != nullptr;
        if (!ok) pictureError = job->error();
    }
    debug(url + (ok ? " answered" : " failed") + " after " + std::to_string(now() - start) + " s" +
          (requestError.empty() ? "" : ": " + requestError));

    if (ok) {
        // counter holds failures in a row, so one success starts it again from zero.
        counter = 0;
        status = true;
        if (kind == "image")
            imageResult = std::move(picture);
        else if (kind == "binary")
            bytesResult = r->bytes();
        else
            textResult = text;
        filename = answeredUrl.substr(answeredUrl.rfind('/') + 1);
        request_.reset();
        co_return;
    }

    // A request that ran out of time is still under way here and has to be stopped before its
    // handle is dropped.
    if (!done) r->abort();
    request_.reset();
    counter += 1;
    status = true;
    clearResults();
    error = kLoadError + requestError;
    // A picture is decoded only after a request without an error, so requestError is empty here
    // and the message holds the decoder's reason alone.
    if (!pictureError.empty()) *error += "the reply is not a usable picture (" + pictureError + ")";

    // Setting the switch before the retry keeps this from looping: the second run rewrites the
    // address to the TLS host, and if it fails too, this branch is closed.
    if (!requestError.empty() && !isOldSSL &&
        (contains(requestError, "SSLException") || contains(requestError, "Unknown Error"))) {
        isOldSSL = true;
        eng::log::warning("QVWeb: TLS failure on " + url +
                          "; the Android TLS host is used from now on");
        startRoutine(retrieve(requestedUrl, std::move(form), timeout1, timeout2, std::move(kind)));
        co_return;
    }

    // Only failures that got no answer at all speak about the network; any status answer
    // (a 429 or a 410 as well as a 404) came from a reachable server.
    const bool networkType = !done || (!requestError.empty() && r->status() == 0);
    // With maxerrors at 3, the third network failure in a row moves the offline time, and so does
    // each further one until a success.
    if (networkType && counter >= maxerrors) QVNetwork::QVOffline();
}

}  // namespace qv
