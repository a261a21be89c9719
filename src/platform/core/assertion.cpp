/*
 * Reports a failed check on stderr, flushing first because abort() need not write out buffered
 * text.
 */
#include "platform/core/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace aloft {

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace aloft
