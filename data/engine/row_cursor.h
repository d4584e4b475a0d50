#pragma once
// Rows read by moves from a first, a last or a known row, a few at a time: what a table and an
// opened query share. No move leaves a statement open, so holding a cursor between moves holds
// no read transaction and never holds up another copy's writes; the one exception is a query
// opened to be streamed (Storage::streamQuery), until it is released.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "column.h"
#include "value.h"

namespace engine {

struct Row {
    std::int64_t rowid = 0;     // the row's identity within its cursor
    std::vector<Value> values;  // one per column(), in column order
};

class RowCursor {
public:
    virtual ~RowCursor() = default;

    virtual const std::vector<Column>& columns() const = 0;
    int columnIndex(const std::string& name) const;  // without regard to case; -1 if none

    virtual std::optional<Row> first() = 0;
    virtual std::optional<Row> last() = 0;
    virtual std::vector<Row> next(const Row& from, int count) = 0;   // rows after `from`, in order
    virtual std::vector<Row> prior(const Row& from, int count) = 0;  // before it, nearest first
    virtual std::optional<Row> fetch(std::int64_t rowid) = 0;        // re-read; nullopt if gone
    // The row `distance` (1 or more) places after `from`; nullopt past the end. A cursor that
    // can pass over rows without reading them says so here; this one reads them.
    virtual std::optional<Row> skip(const Row& from, std::int64_t distance);

    // Lets go of whatever still holds the database between moves (a streamed query's
    // statement); the moves go on as before. Nothing to do for other cursors.
    virtual void release() {}
};

}  // namespace engine
