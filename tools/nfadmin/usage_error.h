#pragma once
// Usage errors of nfadmin: the word refused is named first, then the usage; exit status 2.

#include <stdexcept>
#include <string>

namespace nfadmin {

constexpr int kUsageError = 2;

// Words that do not fit a command; what() says which and why ("unknown option '--fast'").
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

UsageError unknownCommand(const std::string& word);
UsageError unknownOption(const std::string& word);
UsageError unexpectedArgument(const std::string& word);
UsageError missingArgument(const std::string& what);  // "FILE is missing"

// Prints "nfadmin: PROBLEM" and then `usage` on standard error; returns kUsageError.
int refuseUsage(const std::string& problem, const char* usage);

}  // namespace nfadmin
