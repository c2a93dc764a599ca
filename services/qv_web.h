#pragma once
// Web retrieval for the framework's server traffic. One scene object "QVWebInstance" per
// request: read Instance once, call one retrieve form, poll `status`, test `error` (null means
// the kind's result is valid), then destroyInstance. A reply that is itself one link is
// followed once (not for "textnoredirect"); after a TLS failure the Android host is swapped
// for its TLS host for the rest of the run (in followed links and redirect hops too) and the
// request is tried once more. `filename` comes from the URL that finally answered. A new
// retrieve on an instance stops the one it is running.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/web_request.h"
#include "engine/render/texture.h"

namespace qv {

class QVWeb : public eng::Component {
    ENG_COMPONENT(QVWeb, eng::Component)
public:
    bool status = false;
    std::string textResult;
    std::shared_ptr<eng::Texture> imageResult;
    std::vector<uint8_t> bytesResult;  // empty unless a "binary" retrieval succeeded
    std::string filename;
    std::optional<std::string> error;
    std::string requestedUrl;
    bool printDebug = false;
    int counter = 0;
    int maxerrors = 2;
    static inline eng::PerRun<bool> isOldSSL{false};

    // A new object "QVWebInstance" with a new QVWeb on every call.
    static eng::Ref<QVWeb> Instance();

    // `form` given: a form POST, else a GET. Time limits are real seconds; a first limit of 0
    // means 7. doNotDestroy keeps the instance across scene loads.
    void retrieveText(const std::string& myURL, const std::optional<eng::WebForm>& form,
                      float timeout1, float timeout2, bool doNotDestroy = false);
    // Kind "textnoredirect" (whatever noRedirect holds): a link reply is returned as text.
    void retrieveText(const std::string& myURL, const std::optional<eng::WebForm>& form,
                      bool noRedirect, float timeout1, float timeout2);
    void retrieveImage(const std::string& myURL, const std::optional<eng::WebForm>& form,
                       float timeout1, float timeout2, bool doNotDestroy = false);
    void retrieveBinary(const std::string& myURL, const std::optional<eng::WebForm>& form,
                        float timeout1, float timeout2, bool doNotDestroy = false);
    void destroyInstance();

    void onDestroy() override;

private:
    void begin(const std::string& url, const std::optional<eng::WebForm>& form, float timeout1,
               float timeout2, std::string kind, bool doNotDestroy);
    eng::Routine retrieve(std::string url, std::optional<eng::WebForm> form, float timeout1,
                          float timeout2, std::string kind);
    eng::WebRequestHandle send(const std::string& url, const std::optional<eng::WebForm>& form);
    void clearResults();
    void debug(const std::string& line) const;

    eng::WebRequestHandle request_;
};

}  // namespace qv
