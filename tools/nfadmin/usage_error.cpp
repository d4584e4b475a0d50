// What nfadmin says when the words it was given do not fit.
#include "usage_error.h"

#include <iostream>

namespace nfadmin {

UsageError unknownCommand(const std::string& word) {
    return UsageError("unknown command '" + word + "'");
}

UsageError unknownOption(const std::string& word) {
    return UsageError("unknown option '" + word + "'");
}

UsageError unexpectedArgument(const std::string& word) {
    return UsageError("unexpected argument '" + word + "'");
}

UsageError missingArgument(const std::string& what) { return UsageError(what + " is missing"); }

int refuseUsage(const std::string& problem, const char* usage) {
    std::cerr << "nfadmin: " << problem << '\n' << usage;
    return kUsageError;
}

}  // namespace nfadmin
