// The desktop's files are durable when written.
#include "engine/core/durable_files.h"

namespace eng::durable {

bool open(const std::string&) {
    return true;
}
void wrote() {}
int pending() {
    return 0;
}
int failed() {
    return 0;
}

}  // namespace eng::durable
