// kill_soak [KILLS] [--posters N]: the kill soak (kill_soak.h) with KILLS kills (default 200)
// of N posters at once (default 1). Prints each problem found, then one line
// "K kills, A acknowledged, L lost, integrity ok I/K"; exits 1 when anything was lost or unsound.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "kill_soak.h"

int main(int argc, char** argv) {
    reliability::SoakOptions options;
    options.posterProgram = SOAK_POSTER;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--posters" && i + 1 < argc)
            options.posters = std::atoi(argv[++i]);
        else
            options.kills = std::atoi(argv[i]);
        if (options.kills <= 0 || options.posters <= 0) {
            std::fprintf(stderr, "usage: kill_soak [KILLS] [--posters N]\n");
            return 2;
        }
    }
    try {
        const reliability::SoakFigures figures = reliability::runKillSoak(options);
        for (const std::string& problem : figures.problems)
            std::fprintf(stderr, "%s\n", problem.c_str());
        std::printf("%s\n", figures.summary().c_str());
        return figures.passed() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kill_soak: %s\n", e.what());
        return 2;
    }
}
