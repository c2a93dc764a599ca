// One libFuzzer entry per target; QV_FUZZ_TARGET names the target function (see CMakeLists).
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return QV_FUZZ_TARGET(data, size);
}
