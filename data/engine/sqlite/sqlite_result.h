#pragma once
// A query's result read whole from a prepared SQLite statement.
//
// Column names: a plain column takes its own name ("numero_nf"); a computed column takes its
// expression text with the table prefixes removed ("pr.valor * it.quantidade" becomes
// "valor * quantidade"). Declared types give the column type; computed columns are Number.

#include <memory>

#include "engine/result_set.h"
#include "statement.h"

namespace engine {

// Reads every row of `statement` and finalizes it.
std::unique_ptr<ResultSet> readSqliteResult(Statement statement);

}  // namespace engine
