#pragma once
// Opens a store link of a banner once a grown-up has passed the parental gate (at once when the
// app has no gate or it is off). Run it as a routine of the tapped banner.
#include <string>

#include "engine/core/routine.h"

namespace qv {

eng::Routine openLinkBehindGate(std::string link, std::string who);

}  // namespace qv
