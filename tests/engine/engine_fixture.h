#pragma once
// Engine tests' shared ground: a database folder in a temporary directory with tables made by
// plain SQL, opened through the engine.

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "engine/sqlite/sqlite_storage.h"

namespace engine_testing {

class EngineFolder {
public:
    EngineFolder();
    std::string folder() const;  // holds database.sqlite3
    std::string file() const;
    // Runs SQL straight on the file (set-up and checks), outside the engine.
    void exec(const std::string& sql) const;
    std::string scalar(const std::string& sql) const;  // first column of the first row, "NULL"
    std::unique_ptr<engine::SqliteStorage> open() const;

private:
    QTemporaryDir dir_;
};

// The bytes of a file, to prove it was left untouched.
std::string fileBytes(const std::string& path);

// Runs `body` in a forked child process and returns its exit status (its return value; 99 when
// it threw, 98 when it died). The child never returns into the test.
int inChildProcess(const std::function<int()>& body);

// The user and group id of an account that is not root, to act as another user of the machine.
constexpr unsigned kOtherUser = 65534;  // nobody / nogroup

}  // namespace engine_testing
