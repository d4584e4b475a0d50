#pragma once
// Values as they travel to and from a server: as text, exactly (a float keeps every bit).

#include <optional>
#include <string>
#include <string_view>

#include "engine/column.h"
#include "engine/value.h"

namespace engine {

// The text a parameter is sent as; nullopt for an empty value.
std::optional<std::string> serverText(const Value& value);

// A column's value from the server's text, of the kind the column's type gives, as SQLite's
// reading gives it. `serverType` (the server's type identifier) tells numbers from text in
// columns of no known kind.
Value valueFromServer(std::optional<std::string_view> text, ColumnType type, unsigned serverType);
// The same, its text left in place (for rows packed straight from the server's answer).
ValueView viewFromServer(std::optional<std::string_view> text, ColumnType type, unsigned serverType);

}  // namespace engine
