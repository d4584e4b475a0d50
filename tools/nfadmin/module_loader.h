#pragma once
// nfadmin's commands that need Qt live in modules loaded only when such a command is asked for:
// beside the program (the build tree), else in the library folder the package installs them to.
// The program itself starts without Qt.

#include <string>
#include <vector>

namespace nfadmin {

// What a module exports, by the name given to runModule: runs the command with `words` (the
// command's name first) and returns the program's exit status, having said on standard error
// what failed. `help` is the command's usage, printed after a usage error.
using ModuleEntry = int (*)(const std::vector<std::string>* words, const char* help);

// Loads `file` and runs its `entry`; a module that cannot be loaded is said on standard error,
// with status 1.
int runModule(const char* file, const char* entry, const std::vector<std::string>& words,
              const char* help);

}  // namespace nfadmin
