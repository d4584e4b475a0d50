#pragma once
// The engine's configuration: aliases (name -> database name) and drive roots (letter -> folder).
// Read from NOTAFISCAL_ENGINE_CONFIG, else $XDG_CONFIG_HOME/notafiscal/engine.ini; without a
// file the alias nota_fiscal is C:\nota_fiscal and drive C is $XDG_DATA_HOME/notafiscal/C.

#include <map>
#include <string>

namespace engine {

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

    // Folder of a database name. A name with ':' or '\' is a folder ("C:\nota_fiscal" maps
    // through the drive table, a plain POSIX path leads where it says); any other name is an alias,
    // matched without regard to case. The folder comes without repeated or trailing '/'. Throws
    // EngineError for an unknown alias or drive.
    std::string resolveFolder(const std::string& databaseName) const;

    std::map<std::string, std::string> aliases;  // lower-case name -> database name
    std::map<char, std::string> drives;          // upper-case letter -> folder
};

// Whether two folder paths lead to one folder (same device and inode), however they are spelt:
// symbolic links, "//" and a trailing "/" aside. False when either cannot be reached.
bool sameFolder(const std::string& a, const std::string& b);

}  // namespace engine
