#pragma once
// Whether the program may start threads of its own. The browser build runs on the page's one
// thread (a page served without cross-origin isolation has no shared memory for more), so work
// that elsewhere goes to a thread runs in place there.

namespace aloft {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace aloft
