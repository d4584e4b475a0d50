#pragma once
// Reading SQL text without a database: the one rule both storages apply to SQL text before it
// runs (one statement, no parameter marker; what may be opened as a query), and the select
// list's expressions, which name the computed columns.

#include <string>
#include <vector>

namespace engine {

// Throws EngineError(kSqlRefused) for text that holds no statement, more than one, or a
// parameter marker (?, ?1, :name, @name, $name, $1). Strings, quoted names and comments are
// skipped; "::" is a cast, not a marker.
void checkOneStatementWithoutMarkers(const std::string& sql);

// Whether the text holds anything but blanks, comments and ';'.
bool holdsStatement(const std::string& sql);

// What may be opened as a query, decided from the text alone so that both storages agree: one
// statement as above that is a SELECT or VALUES (after WITH and its common table expressions,
// too) and names no INSERT, UPDATE, DELETE, MERGE or INTO anywhere, so that no query writes.
// Anything else (EXPLAIN, PRAGMA, SELECT ... FOR UPDATE) throws EngineError(kSqlRefused).
// Each storage still reads a query in a way that cannot write.
void checkQuery(const std::string& sql);

// The first word of the text in lower case, past blanks and comments ("select"); empty when the
// text starts with anything else.
std::string firstKeyword(const std::string& sql);

// The top-level expressions between SELECT and FROM, each trimmed ("pr.valor * it.quantidade");
// empty when the text does not start with SELECT.
std::vector<std::string> selectListExpressions(const std::string& sql);

// "pr.valor * it.quantidade" -> "valor * quantidade": every `identifier.` qualifier goes,
// outside quoted literals; numbers such as 1.5 stay as they are.
std::string withoutQualifiers(const std::string& expression);

}  // namespace engine
