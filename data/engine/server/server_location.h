#pragma once
// A database on a PostgreSQL server, as the engine configuration names it: a libpq connection
// URI (postgresql://host/database, postgresql://?host=/run/postgresql) and the database on that
// server. Passwords never come from the configuration: libpq finds them in ~/.pgpass,
// PGPASSFILE or a service file.

#include <string>

namespace engine {

struct ServerDatabase {
    std::string uri;       // as configured; a database named in it is overridden by `database`
    std::string database;  // the database on the server

    bool operator==(const ServerDatabase&) const = default;
};

// Whether a configuration value is a server URI rather than a folder.
bool isServerUri(const std::string& value);

// Checks a URI from the configuration with libpq's own parser and returns the database it
// names ("" when none). Throws std::invalid_argument saying what is wrong: a URI libpq refuses,
// or one that carries a password.
std::string checkedServerUri(const std::string& uri);

// What a workstation reaches: the server ("loja-srv", "loja-srv:5433", "/run/postgresql"; for a
// URI naming several, a primary and its standby, each: "loja-srv, loja-srv2:5433"),
// the database and the user, with libpq's defaults (PGHOST, PGUSER, the login name) filled in.
// Never a password.
struct ServerAddress {
    std::string server, database, user;
};
ServerAddress addressOf(const ServerDatabase& location);

}  // namespace engine
