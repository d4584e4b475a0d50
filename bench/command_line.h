#pragma once
// A benchmark's words: -h or --help prints its usage and ends the program with status 0; a word
// it does not take is refused with a message and the usage on stderr, status 2.

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

class CommandLine {
public:
    // Answers -h and --help at once, wherever they stand.
    CommandLine(const char* program, const char* usage, int argc, char** argv)
        : program_(program), usage_(usage), argc_(argc), argv_(argv) {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
                std::fputs(usage_, stdout);
                std::exit(0);
            }
        }
    }

    // Refuses the first word past the `count` the benchmark takes.
    void takesAtMost(int count) const {
        if (argc_ > count + 1)
            refuse(std::string("unexpected argument '") + argv_[count + 1] + "'");
    }

    [[noreturn]] void refuse(const std::string& why) const {
        std::fprintf(stderr, "%s: %s\n%s", program_, why.c_str(), usage_);
        std::exit(2);
    }

    // `word` as a whole number from `least` up to INT_MAX, else refused naming it as `what`.
    int number(const char* word, const char* what, int least) const {
        int value = 0;
        const char* end = word + std::strlen(word);
        const auto [stop, error] = std::from_chars(word, end, value);
        if (error != std::errc() || stop != end || stop == word)
            refuse(std::string(what) + " '" + word + "' is not a whole number up to " +
                   std::to_string(INT_MAX));
        if (value < least) refuse(std::string(what) + " must be at least " + std::to_string(least));
        return value;
    }

private:
    const char* program_;
    const char* usage_;
    int argc_;
    char** argv_;
};

}  // namespace bench
