#pragma once
// nfadmin report through its module, loaded only when a report is asked for: beside the
// program (the build tree), else in the library folder the package installs it to.

#include <string>
#include <vector>

namespace nfadmin {

// Runs the report command with `args` (the words after "report") and returns its exit status;
// a module that cannot be loaded is said on standard error, with status 1.
int runReportModule(const std::vector<std::string>& args);

}  // namespace nfadmin
