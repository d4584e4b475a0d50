#pragma once
// The engine's configuration: aliases (name -> database name) and drive roots (letter -> folder
// or server). Read from NOTAFISCAL_ENGINE_CONFIG, else $XDG_CONFIG_HOME/notafiscal/engine.ini;
// without a file the alias nota_fiscal is C:\nota_fiscal and drive C is
// $XDG_DATA_HOME/notafiscal/C.

#include <map>
#include <string>

#include "engine/server/server_location.h"

namespace engine {

// Where a database name leads: a folder of SQLite files, or a database on a PostgreSQL server.
struct DatabaseLocation {
    std::string folder;     // empty for a database on a server
    ServerDatabase server;  // set when the database is on a server

    bool onServer() const { return folder.empty(); }
};

class EngineConfig {
public:
    // A configuration file larger than this is refused without being read.
    static constexpr long kMaxFileSize = 1024 * 1024;

    // Reads the configuration file: UTF-8, a byte-order mark allowed. A malformed file, or a
    // path that is not a regular file of at most kMaxFileSize bytes, throws EngineInitError
    // (code kConfiguration) naming the file and what is wrong.
    static EngineConfig load();
    static EngineConfig parse(const std::string& iniText);  // throws EngineInitError
    static std::string defaultPath();                         // where load() looks
    // Whether anything is at defaultPath() (or it cannot be looked at); without it, load() gives
    // defaults().
    static bool fileExists();
    // The alias kDefaultAlias = C:\nota_fiscal, drive C = $XDG_DATA_HOME/notafiscal/C.
    static EngineConfig defaults();
    static constexpr const char* kDefaultAlias = "nota_fiscal";

    // Where a database name leads. A name with ':' or '\' is a folder ("C:\nota_fiscal" maps
    // through the drive table, a plain POSIX path leads where it says); any other name is an alias,
    // matched without regard to case. The folder comes without repeated or trailing '/'. On a
    // drive mapped to a server, the one name below the drive is the server's database
    // (C:\nota_fiscal is the database nota_fiscal); an alias may also name a server database by
    // its URI. Throws EngineError for an unknown alias or drive, or a name that is no database.
    DatabaseLocation resolve(const std::string& databaseName) const;
    // The folder of a database name; EngineError when it leads to a server.
    std::string resolveFolder(const std::string& databaseName) const;

    std::map<std::string, std::string> aliases;  // lower-case name -> database name or server URI
    std::map<char, std::string> drives;          // upper-case letter -> folder or server URI
};

// Whether two folder paths lead to one folder (same device and inode), however they are spelt:
// symbolic links, "//" and a trailing "/" aside. False when either cannot be reached.
bool sameFolder(const std::string& a, const std::string& b);

}  // namespace engine
