#pragma once
// A query's rows as its storage hands them over, one at a time while the query runs: a SQLite
// statement being stepped, or a server's answer arriving row by row. While it lives it holds
// the statement (on a server, the connection); destroying it lets go of them.

#include <vector>

#include "column.h"
#include "value.h"

namespace engine {

class RowStream {
public:
    virtual ~RowStream() = default;

    virtual const std::vector<Column>& columns() const = 0;
    // The next row into `row` (resized to one value per column); false after the last.
    virtual bool next(std::vector<Value>& row) = 0;
};

}  // namespace engine
