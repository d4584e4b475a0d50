#pragma once
// The throwaway PostgreSQL cluster the test command starts (scripts/test-server.sh): each
// TestServerDatabase is a fresh database on it for one test, dropped when the object goes.
// Without the server binaries there is no cluster, and the tests that need one skip saying so.

#include <string>

#include "engine/server/server_location.h"

namespace testing_support {

// Why the server tests cannot run here; empty when the cluster is there to use.
std::string testServerMissing();

// The folder of the cluster's Unix socket ("" without the binaries).
std::string testServerSocketFolder();

class TestServerDatabase {
public:
    TestServerDatabase();  // creates the database; throws when the cluster cannot be reached
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase&) = delete;
    TestServerDatabase& operator=(const TestServerDatabase&) = delete;

    // The server's URI, without a database, as a drive of the engine configuration maps it.
    static std::string serverUri();
    const engine::ServerDatabase& location() const { return location_; }

private:
    engine::ServerDatabase location_;
};

}  // namespace testing_support

// In a test body: skips the test, saying why, when there is no server to run it against.
#define SKIP_WITHOUT_TEST_SERVER()                                                  \
    do {                                                                            \
        if (const std::string missing = testing_support::testServerMissing();       \
            !missing.empty())                                                       \
            GTEST_SKIP() << missing;                                                \
    } while (false)
