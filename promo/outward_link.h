#pragma once
// The one way out of the app. Every link that leaves it (a store page, a web page, a social
// page, the target of a promotion, a house ad or a banner) is opened here, and only once a
// grown-up has passed the parental gate (at once when the app has no gate or it is off). The
// platform's link opener is not reachable from anywhere else in the system.
//
// A plain link tap runs openOutwardLink as a routine of the tapped component. A caller that
// has to do more between the answer and the link (ask the server for it) holds an OutwardLink:
// it asks the gate when made and opens links only once the gate passed.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace qv {

struct GateAnswer;

// Longer links are refused: no store or web page needs one, and the opener hands them on to
// other apps whole.
inline constexpr size_t kMaxLinkBytes = 4096;

class OutwardLink {
public:
    // Asks the gate; `who` names the caller in log lines.
    explicit OutwardLink(std::string who);

    bool decided() const;
    // Decided and passed; logs "<who>: the parental gate was not passed" once when decided
    // otherwise.
    bool passed() const;
    // Decided by the back key: the caller's screen stays as it was.
    bool backedOut() const;
    // Opens `url` (and links of `appScheme`, the app's own scheme, when one is named) once the
    // gate passed. False, with a log line, when the gate did not pass, the link is longer than
    // kMaxLinkBytes or the opener refused it.
    bool open(std::string_view url, std::string_view appScheme = {}) const;

private:
    std::string who_;
    std::shared_ptr<GateAnswer> answer_;
    mutable bool told_ = false;
};

// Asks the gate and opens `url` once it passed.
eng::Routine openOutwardLink(std::string url, std::string who);

}  // namespace qv
