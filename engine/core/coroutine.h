#pragma once
// The coroutine library names under std::, whichever header holds them: <coroutine>, or, in the
// web toolchain's libc++ 14, <experimental/coroutine> (the compiler's support is the same).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
