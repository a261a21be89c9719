#pragma once
// ALOFT_ASSERT(condition, message) marks a programmer's error: a call no correct code makes (an
// object made its own descendant, a negative time scale). Outside input never reaches one; that is
// checked and reported where it is read. A debug build stops at once, naming the file, the line,
// the condition and the message; a release build compiles the check away without evaluating it,
// so the code after an assertion still keeps the game running if it ever fails there.
//
//   ALOFT_ASSERT(scale >= 0.0, "a time scale is never negative");

namespace aloft {

[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file,
                                  int line);

}  // namespace aloft

#ifdef NDEBUG
#define ALOFT_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#else
#define ALOFT_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)    \
               : ::aloft::assertionFailed(#condition, message, __FILE__, __LINE__))
#endif
