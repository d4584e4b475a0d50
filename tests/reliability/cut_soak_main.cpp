// cut_soak SOCKET_FOLDER [CUTS] [--workers N] [--seed S]: the cut soak (cut_soak.h) against the
// PostgreSQL server listening in SOCKET_FOLDER, with CUTS cuts (default 1000) among N workers
// (default 2). Prints each problem found, then one line
// "C cuts, A acknowledged, L lost, D doubled, W wrongly reported failed"; exits 1 when anything
// was lost, doubled or wrongly reported failed.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "cut_soak.h"

int main(int argc, char** argv) {
    reliability::CutSoakOptions options;
    const auto usage = [] {
        std::fprintf(stderr, "usage: cut_soak SOCKET_FOLDER [CUTS] [--workers N] [--seed S]\n");
        return 2;
    };
    if (argc < 2) return usage();
    options.socketFolder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--workers" && i + 1 < argc)
            options.workers = std::atoi(argv[++i]);
        else if (word == "--seed" && i + 1 < argc)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else
            options.cuts = std::atoi(argv[i]);
        if (options.cuts <= 0 || options.workers <= 0 || options.workers > 64) return usage();
    }
    try {
        const reliability::CutSoakFigures figures = reliability::runCutSoak(options);
        for (const std::string& problem : figures.problems) std::fprintf(stderr, "%s\n", problem.c_str());
        std::printf("%s\n", figures.summary().c_str());
        return figures.passed() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cut_soak: %s\n", e.what());
        return 2;
    }
}
