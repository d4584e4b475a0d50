#pragma once
// The cut soak: workers post, edit, delete and add items through the engine to databases on a
// PostgreSQL server, each over a TCP line (tools/net_line) armed before every write to cut the
// connection at a random byte offset in either direction. After each write the server itself
// is asked what happened, once the cut session has ended there, and that is set against what
// the engine reported. A write that fails is posted again, as the user does with the record
// the window kept, until it is acknowledged.

#include <cstdint>
#include <string>
#include <vector>

namespace reliability {

struct CutSoakOptions {
    int cuts = 1000;           // cuts made during writes, over all workers
    int workers = 2;           // threads, each with its own engine session and database
    std::uint64_t seed = 1;    // where the cuts fall
    std::string socketFolder;  // the server's Unix socket folder (the line forwards to it)
};

struct CutSoakFigures {
    int cuts = 0;
    int acknowledged = 0;   // writes the engine reported done
    int lost = 0;           // acknowledged, yet not on the server
    int doubled = 0;        // extra rows on the server for one acknowledged new row
    int wronglyFailed = 0;  // reported failed, yet on the server
    std::vector<std::string> problems;

    // "C cuts, A acknowledged, L lost, D doubled, W wrongly reported failed"
    std::string summary() const;
    bool passed() const {
        return lost == 0 && doubled == 0 && wronglyFailed == 0 && problems.empty();
    }
};

// Runs the soak on databases of its own, created on the server and dropped afterwards. Throws
// std::runtime_error when the server cannot be reached at all.
CutSoakFigures runCutSoak(const CutSoakOptions& options);

}  // namespace reliability
