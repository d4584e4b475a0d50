#pragma once
// What a storage's SQL spells its own way in the statements the engine composes for it: the
// parameter markers, the order of empty keys and the index a query is told to follow. Each
// storage has one; the statements themselves are composed once (cursor_sql.cpp).

#include <string>

namespace engine {

class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // The marker of the parameter at `position` (counted from 1).
    virtual std::string marker(int position) const = 0;
    // An ORDER BY term on `key` that puts empty keys first going up and last going down, as
    // SQLite sorts them.
    virtual std::string ascending(const std::string& key) const = 0;
    virtual std::string descending(const std::string& key) const = 0;
    // The table of a FROM clause whose rows come in the order of `index` (quoted; empty: none).
    virtual std::string tableByIndex(const std::string& table, const std::string& index) const = 0;
    // The end of a query that passes over `offset` rows and returns at most `limit`, the two
    // markers bound in that order.
    virtual std::string offsetThenLimit(const std::string& offset, const std::string& limit) const {
        return " OFFSET " + offset + " LIMIT " + limit;
    }
};

}  // namespace engine
