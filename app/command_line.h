#pragma once
// The two requests the program answers without starting: --version and --help. They are read
// from the arguments before the application object exists, so they need no display.

#include <optional>
#include <ostream>

// When an argument is "--version" or "--help", prints the version or the usage to `out` and
// returns the exit status 0; otherwise nothing, and the program starts as it would.
std::optional<int> answerWithoutStarting(int argc, const char* const* argv, std::ostream& out);
