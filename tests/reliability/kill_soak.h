#pragma once
// The kill soak: soak_poster processes post into one database and are killed with SIGKILL at
// random moments, each one started again after its kill. After every kill the database must
// pass SQLite's integrity check with no half-written row, and every post a poster acknowledged
// (printed after it returned) must be there, whole, at least at the revision acknowledged.

#include <string>
#include <vector>

namespace reliability {

struct SoakOptions {
    int kills = 200;
    int posters = 1;          // processes posting at once, each killed on its own
    std::string posterProgram;
    int minDelayMs = 20;      // a poster lives this long at least before its kill...
    int maxDelayMs = 150;     // ...and at most this long
};

struct SoakFigures {
    int kills = 0;
    int acknowledged = 0;
    int lost = 0;         // acknowledged posts missing or not as acknowledged
    int integrityOk = 0;  // kills after which the file was sound and no row half-written
    std::vector<std::string> problems;

    // "K kills, A acknowledged, L lost, integrity ok I/K"
    std::string summary() const;
    bool passed() const { return lost == 0 && integrityOk == kills; }
};

// Runs the soak on a database of its own in a temporary folder, removed afterwards.
SoakFigures runKillSoak(const SoakOptions& options);

}  // namespace reliability
