#pragma once
// The age gate's question, in the device's language; a Hindi locale ("hin") wins over the
// device language, and a language without a question keeps the scene's text (or the English
// question when that is empty).
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/platform/device_profile.h"

namespace qv {

class AgeText : public eng::Component {
    ENG_COMPONENT(AgeText, eng::Component)
public:
    static constexpr std::string_view kEnglishQuestion = "WHAT YEAR WERE YOU BORN IN?";

    std::string languageISO = "eng";
    eng::SystemLanguage mylanguage = eng::SystemLanguage::Unknown;
    bool debugOn = false;
    eng::Ref<eng::Text> label;  // the Text on its own object when not set

    // The question for a language, "" for the languages that fall back to English, nothing for
    // a language without one.
    static std::optional<std::string_view> questionFor(eng::SystemLanguage language,
                                                       std::string_view iso3);

    void start() override;
    // Translation test aid: the next language of the table, then the label again.
    void setLanguage();

private:
    void apply();
    int rotation_ = -1;
};

}  // namespace qv
