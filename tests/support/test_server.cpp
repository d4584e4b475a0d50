// Databases on the tests' throwaway cluster, one per test.
#include "support/test_server.h"

#include <atomic>
#include <unistd.h>

#include "engine/server/server_connection.h"

namespace testing_support {
namespace {

// The cluster's socket folder, fixed when the build was configured ("" without the binaries).
constexpr const char* kSocketFolder = NF_TEST_SERVER_SOCKET;

engine::ServerDatabase maintenanceDatabase() {
    return {.uri = TestServerDatabase::serverUri(), .database = "notafiscal"};
}

}  // namespace

std::string testServerMissing() {
    if (*kSocketFolder == '\0')
        return "PostgreSQL server binaries not found when the build was configured; "
               "install the postgresql package to run the server tests";
    return {};
}

std::string testServerSocketFolder() { return kSocketFolder; }

std::string TestServerDatabase::serverUri() {
    return std::string("postgresql://notafiscal@/?host=") + kSocketFolder;
}

TestServerDatabase::TestServerDatabase() {
    static std::atomic<int> made = 0;
    location_ = {.uri = serverUri(),
                 .database = "nf_test_" + std::to_string(::getpid()) + "_" +
                             std::to_string(made++)};
    engine::ServerConnection maintenance(maintenanceDatabase());
    maintenance.exec("DROP DATABASE IF EXISTS " + location_.database);
    maintenance.exec("CREATE DATABASE " + location_.database);
}

TestServerDatabase::~TestServerDatabase() {
    try {
        engine::ServerConnection maintenance(maintenanceDatabase());
        maintenance.exec("DROP DATABASE IF EXISTS " + location_.database + " WITH (FORCE)");
    } catch (...) {
        // A database left behind goes with the cluster at the end of the run.
    }
}

}  // namespace testing_support
