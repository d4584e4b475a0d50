#pragma once
// A PostgreSQL server's spelling: "$1", "$2"... markers and empty keys put first explicitly;
// its index on (key NULLS FIRST, row identity) serves both directions, and the planner picks
// it without being told.

#include "engine/sql_dialect.h"

namespace engine {

class ServerDialect : public SqlDialect {
public:
    std::string marker(int position) const override { return "$" + std::to_string(position); }
    std::string ascending(const std::string& key) const override { return key + " NULLS FIRST"; }
    std::string descending(const std::string& key) const override {
        return key + " DESC NULLS LAST";
    }
    std::string tableByIndex(const std::string& table, const std::string&) const override {
        return table;
    }
};

}  // namespace engine
