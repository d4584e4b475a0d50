#pragma once
// The words after a command's name: its options and its DATABASE and FILE arguments. Each
// throws nfadmin::UsageError naming the word that does not fit.

#include <string>
#include <vector>

namespace nfadmin {

// The first word that looks like an option is one the command does not know.
void refuseOptions(const std::vector<std::string>& words);

// The optional DATABASE of a command: none gives the default, a second word is refused.
std::string databaseArgument(const std::vector<std::string>& words);

// FILE, with the optional DATABASE before it (backup) or after it (restore).
void fileAndDatabase(std::vector<std::string> words, bool fileFirst, std::string& file,
                     std::string& database);

}  // namespace nfadmin
