#pragma once
// The steps of nfadmin check: each does what a screen does with the database, far enough to
// meet the failure the screen would meet, and adds one line per problem it meets.

#include <functional>
#include <string>
#include <vector>

namespace engine { class Storage; }
struct TableDef;

namespace nfadmin::check {

using Problems = std::vector<std::string>;

// Runs `step`; a failure becomes the one line "<what>: <message>", or the message alone when
// it starts by naming `what` already.
void attempt(Problems& problems, const std::string& what, const std::function<void()>& step);

// The table as its screen opens it: on its index, its fields bound, its first row read again
// by its rowid and its last row read; a detail table also within the range of one key.
void readTable(engine::Storage& database, const TableDef& table, Problems& problems);

// The statements the program composes, as it sends them: the add-item dialog's product list
// opened and read at both ends, its INSERT run inside a transaction that is rolled back (not on
// a read-only database, where the screens write nothing), and the report query for invoice 1.
void runStatements(engine::Storage& database, Problems& problems);

}  // namespace nfadmin::check
