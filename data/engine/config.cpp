// Reading the engine configuration and resolving database names to folders.
#include "config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine_error.h"
#include "names.h"
#include "shown_uri.h"

namespace engine {
namespace {

// Resolved like any drive path, so under defaults() it lands in drive C's folder below the XDG
// data folder.
constexpr const char* kDefaultAliasTarget = "C:\\nota_fiscal";

// Strips spaces, tabs, carriage returns and newlines from both ends. A text of only those
// characters gives an empty string, which resolve() and the parser refuse as a missing name or
// value.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// An XDG base folder: the variable if set to an absolute path, else $HOME + fallback.
std::string xdgFolder(const char* variable, const char* homeRelative) {
    // A relative value in the variable is ignored. With HOME unset or empty the result is just the
    // fallback, so with XDG_CONFIG_HOME and HOME both unset the config folder is "/.config".
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "") + homeRelative;
}

// Only the letter and the colon are checked, so "C:" with nothing after it passes; the caller
// handles what follows.
bool isDrivePath(const std::string& name) {
    return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) &&
           name[1] == ':';
}

// Any ':' counts, so a server URI is a folder name here too. resolve() relies on that to pass URIs
// to locationOf(), which tells them apart first.
bool isFolderName(const std::string& name) {
    return !name.empty() &&
           (name[0] == '/' || name.find(':') != std::string::npos ||
            name.find('\\') != std::string::npos);
}

// A folder path as it is printed and compared: no repeated '/' and none at the end ("/" stays).
std::string normalisedFolder(const std::string& path) {
    // Trace for "//a///b/": each '/' that follows a '/' is dropped, giving "/a/b/", then the
    // trailing '/' goes, giving "/a/b". "///" collapses to "/", and the size check keeps it.
    std::string folder;
    for (char c : path)
        if (c != '/' || folder.empty() || folder.back() != '/') folder += c;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Why a server URI cannot stand in the configuration: libpq refuses it, it carries a password,
// or it names a database where it must not (a drive) or names none where it must (an alias).
bool serverUriProblem(const std::string& uri, bool namesDatabase, std::string& problem) {
    // Returns true with `problem` set when the URI is unfit, and false, leaving `problem`
    // untouched, when it fits. checkedServerUri() yields the database name (empty when there is
    // none), and its invalid_argument text becomes the problem.
    try {
        const bool hasDatabase = !checkedServerUri(uri).empty();
        if (hasDatabase && !namesDatabase)
            problem = "a drive maps to a server without a database name ('" + shownUri(uri) + "')";
        else if (!hasDatabase && namesDatabase)
            problem = "the server URI '" + shownUri(uri) + "' names no database";
        else
            return false;
    } catch (const std::invalid_argument& error) {
        problem = error.what();
    }
    return true;
}

// The names between the separators of a path below a drive ("\\a\\b\\" -> a, b).
std::vector<std::string> pathNames(const std::string& rest) {
    // The '/' appended to `rest` flushes the last name. Leading, trailing or repeated separators
    // add no empty names, so "/x//y" gives x, y.
    std::vector<std::string> names;
    std::string name;
    for (char c : rest + '/') {
        if (c != '/' && c != '\\') name += c;
        else if (!name.empty()) names.push_back(std::exchange(name, {}));
    }
    return names;
}

// "C:\nota_fiscal" on a drive mapped to a server: the server's database nota_fiscal.
DatabaseLocation serverDatabaseOf(const std::string& name, char letter, const std::string& uri) {
    // substr(2) skips the letter and colon. Exactly one name is required, so "C:" alone or C:\a\b
    // throws.
    const std::vector<std::string> names = pathNames(name.substr(2));
    if (names.size() != 1)
        throw EngineError(code::kUnknownDatabase,
                          {std::string("Drive ") + letter + ": maps to a server, so '" +
                           shownUri(name) + "' must name one database below it"});
    return {.folder = {}, .server = {.uri = uri, .database = names.front()}};
}

// "C:\nota_fiscal" -> drive C's folder + "/nota_fiscal" (or the database nota_fiscal on drive
// C's server); a POSIX path stays where it leads; a server URI names its database.
DatabaseLocation locationOf(const std::string& name, const std::map<char, std::string>& drives) {
    // The URI test must come first: a URI would fail the drive-letter test below, and resolve()
    // sends URIs here because they contain ':'.
    if (isServerUri(name)) {
        std::string problem;
        if (serverUriProblem(name, true, problem))
            throw EngineError(code::kUnknownDatabase,
                              {"Database '" + shownUri(name) + "': " + problem});
        return {.folder = {}, .server = {name, checkedServerUri(name)}};
    }
    // A POSIX path ignores the drive table. `name` is never empty here, because resolve() and the
    // parser both refuse empty names and values.
    if (name[0] == '/') return {.folder = normalisedFolder(name), .server = {}};
    if (!isDrivePath(name))
        throw EngineError(code::kUnknownDatabase,
                          {"Database folder '" + shownUri(name) +
                           "' does not start with a drive letter"});
    // Upper-cased because parseNamed() stores drive letters upper-case, so "c:" and "C:" find the
    // same drive.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const auto drive = drives.find(letter);
    if (drive == drives.end())
        throw EngineError(code::kUnknownDatabase,
                          {std::string("Drive ") + letter + ": is not mapped to a folder (database '" +
                           shownUri(name) + "')"});
    // A drive mapped to a URI turns the path into a database name on that server instead of a
    // folder.
    if (isServerUri(drive->second)) return serverDatabaseOf(name, letter, drive->second);
    std::string rest = name.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return {.folder = normalisedFolder(drive->second + '/' + rest), .server = {}};
}

EngineInitError unreadable(const std::string& path, const std::string& why) {
    return EngineInitError(code::kConfiguration, {"Cannot read " + path + ": " + why});
}

// The file's text, refused at once when it is not a regular file of a sensible size: a folder,
// a FIFO or a device is never read, so nothing waits or reads without end.
std::string readConfigFile(const std::string& path) {
    // O_NONBLOCK keeps open() from waiting on a FIFO with no writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one, before the type checks below refuse such files.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw unreadable(path, std::strerror(errno));
    // Closes the descriptor on every exit from this function, each throw included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw unreadable(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode)) throw unreadable(path, "it is a folder, not a file");
    if (!S_ISREG(info.st_mode)) throw unreadable(path, "it is not a regular file");
    // The size is checked before reading and again in the loop, because the file can grow after
    // fstat(). With kMaxFileSize = 1024 * 1024 the message reads "1024 KB".
    if (info.st_size > EngineConfig::kMaxFileSize)
        throw unreadable(path, "it is larger than " +
                                   std::to_string(EngineConfig::kMaxFileSize / 1024) + " KB");
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw unreadable(path, std::strerror(errno));
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > static_cast<std::size_t>(EngineConfig::kMaxFileSize))
            throw unreadable(path, "it is larger than " +
                                       std::to_string(EngineConfig::kMaxFileSize / 1024) + " KB");
    }
    return text;
}

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool validUtf8(const std::string& text) {
    // Walks one encoded character at a time. The lead byte gives the length (2 to 4), the bits it
    // contributes and the smallest value that length may encode.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned min = 0;
        unsigned value = 0;
        if (c < 0x80) { ++i; continue; }
        // A lead byte matching none of the three patterns is refused, such as a stray continuation
        // byte.
        if ((c & 0xE0) == 0xC0) { length = 2; min = 0x80; value = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { length = 3; min = 0x800; value = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { length = 4; min = 0x10000; value = c & 0x07; }
        else return false;
        // A sequence cut off by the end of the line is refused.
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // `value < min` rejects overlong forms, such as a two-byte sequence encoding a value below
        // 0x80. The range 0xD800 to 0xDFFF is the surrogates.
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Takes the text by value so the byte-order mark can be cut from its own copy. `source` only
// labels the messages.
EngineConfig parseNamed(std::string iniText, const std::string& source) {
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    if (iniText.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
        iniText.erase(0, kByteOrderMark.size());
    // Until the first header the section is None, and any name = value line there is refused.
    enum class Section { None, Aliases, Drives } section = Section::None;
    EngineConfig config;
    std::istringstream in(iniText);
    std::string raw;
    std::string problem;
    int lineNumber = 0;
    // Whatever part of the line the message repeats, a password on the line is not shown.
    auto malformed = [&](const std::string& why) {
        const std::string where = source + ", line " + std::to_string(lineNumber) + ": ";
        return EngineInitError(code::kConfiguration, {where + withoutPasswordsOf(raw, why)});
    };
    // getline splits on '\n' only; a '\r' left by "\r\n" endings is removed by trim().
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (raw.find('\0') != std::string::npos) throw malformed("the line holds a NUL byte");
        if (!validUtf8(raw)) throw malformed("the line is not valid UTF-8");
        const std::string line = trim(raw);
        // Only whole-line comments exist; a ';' or '#' after a value stays part of the value.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') throw malformed("unterminated section header");
            // Header names are trimmed and case-free, so "[ Drives ]" works. A header may recur,
            // and its entries join the same table.
            const std::string name = lowerCase(trim(line.substr(1, line.size() - 2)));
            if (name == "aliases") section = Section::Aliases;
            else if (name == "drives") section = Section::Drives;
            else throw malformed("unknown section [" + line.substr(1, line.size() - 2) + "]");
            continue;
        }
        // The split is at the first '=', so a value may itself hold '='.
        const auto equals = line.find('=');
        if (equals == std::string::npos) throw malformed("expected name = value");
        const std::string key = trim(line.substr(0, equals));
        const std::string value = trim(line.substr(equals + 1));
        if (key.empty()) throw malformed("missing name before '='");
        if (value.empty()) throw malformed("missing value for '" + key + "'");
        switch (section) {
        case Section::None:
            throw malformed("'" + key + "' is outside [Aliases] and [Drives]");
        case Section::Aliases:
            // Only the value's form is checked: C:\x is accepted whether or not drive C is mapped,
            // and resolve() finds out later.
            if (isServerUri(value)) {
                if (serverUriProblem(value, true, problem))
                    throw malformed("alias '" + key + "': " + problem);
            } else if (!isFolderName(value)) {
                throw malformed("alias '" + key +
                                "' must name a folder or a server database, not '" +
                                shownUri(value) + "'");
            }
            // Keys are stored lower-case for the case-free lookup in resolve(). A repeated alias,
            // in any case, replaces the earlier one, and the value is kept as written.
            config.aliases[lowerCase(key)] = value;
            break;
        case Section::Drives:
            if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0])))
                throw malformed("'" + key + "' is not a drive letter");
            if (isServerUri(value)) {
                // A drive's URI must name no database, because the one name below the drive
                // supplies it (serverDatabaseOf).
                if (serverUriProblem(value, false, problem))
                    throw malformed("drive " + key + ": " + problem);
            } else if (value[0] != '/') {
                // The folder is not normalised here; locationOf() normalises it when it joins a
                // path to it.
                throw malformed("drive " + key + " must map to an absolute folder or a server");
            }
            // A repeated letter, in either case, replaces the earlier mapping.
            config.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])))] =
                value;
            break;
        }
    }
    return config;
}

}  // namespace

std::string EngineConfig::defaultPath() {
    if (const char* path = std::getenv("NOTAFISCAL_ENGINE_CONFIG"); path && *path) return path;
    return xdgFolder("XDG_CONFIG_HOME", "/.config") + "/notafiscal/engine.ini";
}

bool EngineConfig::fileExists() {
    struct stat info {};
    // Any stat() failure other than ENOENT counts as present, so load() reads the file and reports
    // the error instead of falling back to defaults().
    return ::stat(defaultPath().c_str(), &info) == 0 || errno != ENOENT;
}

EngineConfig EngineConfig::defaults() {
    EngineConfig config;
    // kDefaultAlias is already lower-case, matching how parsed aliases are stored.
    config.aliases[kDefaultAlias] = kDefaultAliasTarget;
    config.drives['C'] = xdgFolder("XDG_DATA_HOME", "/.local/share") + "/notafiscal/C";
    return config;
}

EngineConfig EngineConfig::load() {
    // A file present is parsed alone, with no defaults merged in, so a file without [Drives] maps
    // no drive.
    if (!fileExists()) return defaults();
    const std::string path = defaultPath();
    return parseNamed(readConfigFile(path), path);
}

bool sameFolder(const std::string& a, const std::string& b) {
    // stat() follows symbolic links, so a link and its target compare equal; failing to stat
    // either gives false.
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

EngineConfig EngineConfig::parse(const std::string& iniText) {
    return parseNamed(iniText, "engine configuration");
}

DatabaseLocation EngineConfig::resolve(const std::string& databaseName) const {
    const std::string name = trim(databaseName);
    if (name.empty()) throw EngineError(code::kUnknownDatabase, {"No database name given"});
    // A name starting with '/' or holding ':' or '\', server URIs included, bypasses the alias
    // table.
    if (isFolderName(name)) return locationOf(name, drives);
    const auto alias = aliases.find(lowerCase(name));
    if (alias == aliases.end())
        throw EngineError(code::kUnknownDatabase, {"Unknown database alias: " + shownUri(name)});
    // The parser allows only folder names or URIs as alias values, so one step suffices and an
    // alias never leads to another alias.
    return locationOf(alias->second, drives);
}

std::string EngineConfig::resolveFolder(const std::string& databaseName) const {
    DatabaseLocation location = resolve(databaseName);
    if (location.onServer())
        throw EngineError(code::kUnknownDatabase,
                          {"Database '" + shownUri(trim(databaseName)) + "' is the database " +
                           location.server.database + " on a server, not a folder"});
    return std::move(location.folder);
}

}  // namespace engine

