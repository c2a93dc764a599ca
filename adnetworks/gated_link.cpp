/*
 * Waits frame by frame for the answer of the parental gate, then opens the link or logs why it did
 * not.
 */
#include "adnetworks/gated_link.h"

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "promo/parental_gate.h"

namespace qv {

// The strings are taken by value because the routine can outlive the call that started it.
eng::Routine openLinkBehindGate(std::string link, std::string who) {
    std::shared_ptr<GateAnswer> gate = askParentalGate();
    while (!gate->decided) co_await eng::NextFrame{};
    if (!gate->passed) {
        eng::log::info(who + ": the parental gate was not passed");
        co_return;
    }
    if (!eng::Device::openURL(link)) eng::log::warning(who + ": the link was refused: " + link);
}

}  // namespace qv
