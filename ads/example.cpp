/*
 * Shows the whole round trip of an ad request: a button sends the request with this object as the
 * caller, and the answer comes back as a message.
 */
#include "ads/example.h"

#include "ads/ad_player.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"

namespace qv {

ENG_REGISTER(example) {
    // The answer is sent by name, so this string must match `AdPlayer::kFinishedMessage`.
    b.message("QuorvelVideoAdFinished", &example::QuorvelVideoAdFinished);
}

void example::onGUI() {
    auto ask = [this](std::string_view request) {
        if (eng::GameObject* ads = eng::find(AdPlayer::kObjectName))
            ads->sendMessage(request, eng::Ref<eng::GameObject>(&gameObject()));
    };
    if (eng::GUI::button(eng::Rect{215, 525, 450, 100}, "SHOW VIDEO ADS"))
        ask("QuorvelShowVideoAd");
    if (eng::GUI::button(eng::Rect{215, 725, 450, 100}, "SHOW VIDEO ADS when Time is arrived"))
        ask("QuorvelShowVideoAdTimed");
}

void example::QuorvelVideoAdFinished(bool played) {
    eng::log::info(std::string("I'm Back. Video Played? ") + (played ? "True" : "False"));
    // The scene loads whether or not an ad was played.
    eng::Engine::current().scenes().loadScene(2);
}

}  // namespace qv
