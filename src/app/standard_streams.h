#pragma once
// The program's standard streams. A stream the program was started without (`>&-`) gets the null
// device in its place before anything opens a file, so no file the game opens (the progress store,
// the log) ever takes its number and receives what is printed; what is printed to a closed
// standard output is still reported as not written.

#include <string>

namespace aloft {

// Call first in main().
void protectStandardStreams();

// Writes out every line printed so far. "" when all of it reached standard output, or what went
// wrong (a full disk, a closed pipe, lines dropped while nobody read them, no standard output).
std::string finishStandardOutput();

}  // namespace aloft
