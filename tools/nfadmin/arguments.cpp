/*
 * Turns the words after a command's name into its DATABASE and FILE arguments, refusing any word
 * that starts with "--" and any extra word. fileAndDatabase takes FILE off one end and passes what
 * is left to databaseArgument.
 */
#include "arguments.h"

#include "usage_error.h"

namespace nfadmin {

namespace {

constexpr const char* kDefaultDatabase = "nota_fiscal";

}  // namespace

void refuseOptions(const std::vector<std::string>& words) {
    for (const std::string& word : words)
        if (word.starts_with("--")) throw unknownOption(word);
}

std::string databaseArgument(const std::vector<std::string>& words) {
    refuseOptions(words);
    if (words.size() > 1) throw unexpectedArgument(words[1]);
    return words.empty() ? kDefaultDatabase : words.front();
}

void fileAndDatabase(std::vector<std::string> words, bool fileFirst, std::string& file,
                     std::string& database) {
    refuseOptions(words);
    if (words.empty()) throw missingArgument("FILE");
    if (words.size() > 2) throw unexpectedArgument(words[2]);
    file = fileFirst ? words.front() : words.back();
    // With fileFirst false, ["x", "a.db"] gives file a.db and database x. A single word is FILE
    // alone, so the database becomes nota_fiscal.
    words.erase(fileFirst ? words.begin() : words.end() - 1);
    database = databaseArgument(words);
}

}  // namespace nfadmin
