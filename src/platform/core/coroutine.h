#pragma once
// The coroutine library under its standard names. The browser build's C++ library is older and has
// it only in its experimental form, which the compiler accepts under these names as well.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using experimental::coroutine_handle;
using experimental::noop_coroutine;
using experimental::suspend_always;
using experimental::suspend_never;
}  // namespace std
#endif
