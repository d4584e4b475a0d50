#pragma once
// SQLite's spelling: "?" markers, empty values first of its own accord, and moves forced on
// their index with INDEXED BY (so a move never becomes a sort).

#include "engine/sql_dialect.h"

namespace engine {

class SqliteDialect : public SqlDialect {
public:
    std::string marker(int) const override { return "?"; }
    std::string ascending(const std::string& key) const override { return key; }
    std::string descending(const std::string& key) const override { return key + " DESC"; }
    std::string tableByIndex(const std::string& table, const std::string& index) const override {
        return index.empty() ? table : table + " INDEXED BY " + index;
    }
    std::string offsetThenLimit(const std::string& offset, const std::string& limit) const override {
        return " LIMIT " + offset + ", " + limit;
    }
};

}  // namespace engine
