#pragma once
// The five tables on either storage the engine has, for suites that run once per storage:
// a SQLite file in a temporary folder, or a fresh database on the tests' throwaway server.
// Set-up and checks go straight to the storage, outside the engine, in SQL both understand
// (names bare; a server folds them to the lower case its tables use).

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/storage.h"
#include "support/test_server.h"

namespace testing_support {

enum class StorageKind { Sqlite, Server };
std::string nameOf(StorageKind kind);  // for the names of parameterised cases
inline void PrintTo(StorageKind kind, std::ostream* out) { *out << nameOf(kind); }

class StorageUnderTest {
public:
    // The five tables with their indexes, empty or with the demo rows; throws when the server
    // cannot be reached (the test skips first when there is no server at all).
    StorageUnderTest(StorageKind kind, bool demo);
    ~StorageUnderTest();

    StorageKind kind() const { return kind_; }
    // A new connection through the engine, as another copy of the program opens it.
    std::unique_ptr<engine::Storage> open() const;

    void exec(const std::string& sql) const;
    // The first column of the first row as text ("NULL" for an empty value or no row); numbers
    // as the storage prints them.
    std::string scalar(const std::string& sql) const;

    const engine::ServerDatabase* server() const;  // nullptr on SQLite

private:
    StorageKind kind_;
    QTemporaryDir dir_;
    std::optional<TestServerDatabase> server_;
};

}  // namespace testing_support

// Names the cases of a suite parameterised over StorageKind "Sqlite" and "Server".
#define INSTANTIATE_FOR_BOTH_STORAGES(suite)                                                 \
    INSTANTIATE_TEST_SUITE_P(Storage, suite,                                                 \
                             ::testing::Values(testing_support::StorageKind::Sqlite,         \
                                               testing_support::StorageKind::Server),        \
                             [](const auto& info) { return testing_support::nameOf(info.param); })

// In a parameterised test: skips the server case when there is no server to run it against.
#define SKIP_SERVER_CASE_WITHOUT_SERVER(kind)                                             \
    do {                                                                                  \
        if ((kind) == testing_support::StorageKind::Server) SKIP_WITHOUT_TEST_SERVER();   \
    } while (false)
