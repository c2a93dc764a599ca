/*
 * Ties the opening of a link to the parental gate's answer. The constructor asks the gate and
 * keeps the shared answer, which the gate may fill in frames later. Callers poll decided() and
 * then call open(), which checks passed() itself.
 */
#include "promo/outward_link.h"

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/platform/link_launch.h"
#include "promo/parental_gate.h"

namespace qv {

OutwardLink::OutwardLink(std::string who) : who_(std::move(who)), answer_(askParentalGate()) {}

bool OutwardLink::decided() const {
    return answer_->decided;
}

bool OutwardLink::passed() const {
    if (!answer_->decided) return false;
    if (!answer_->passed && !told_) {
        told_ = true;
        eng::log::info(who_ + ": the parental gate was not passed");
    }
    return answer_->passed;
}

bool OutwardLink::backedOut() const {
    return answer_->decided && answer_->backedOut;
}

bool OutwardLink::open(std::string_view url, std::string_view appScheme) const {
    if (!passed()) return false;
    if (url.size() > kMaxLinkBytes) {
        eng::log::warning(who_ + ": a link of " + std::to_string(url.size()) +
                          " bytes is too long to open: " + eng::log::outside(url));
        return false;
    }
    if (eng::launchLink(url, appScheme)) return true;
    eng::log::warning(who_ + ": the link was refused: " + eng::log::outside(url));
    return false;
}

// Both strings are taken by value, so the coroutine's frame owns the url for as long as the wait
// lasts.
eng::Routine openOutwardLink(std::string url, std::string who) {
    const OutwardLink link(std::move(who));
    while (!link.decided()) co_await eng::NextFrame{};
    link.open(url);
}

}  // namespace qv
