// Server URIs from the engine configuration, read with libpq's parser.
#include "server_location.h"

#include <libpq-fe.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/shown_uri.h"

namespace engine {
namespace {

using Options = std::map<std::string, std::string>;  // keyword -> value, only those set

// Walks libpq's option array up to the entry with no keyword, and also stops at once on a null
// array. A value that is null or empty is left out, so both read as unset.
Options parsedOptions(PQconninfoOption* options) {
    Options set;
    for (const PQconninfoOption* option = options; option && option->keyword; ++option)
        if (option->val && *option->val) set[option->keyword] = option->val;
    return set;
}

// PQconninfoParse returns null when it refuses the text and may hand back a message that must be
// freed with PQfreemem. The message passes through withoutPasswordsOf before it goes into the
// exception.
Options parseUri(const std::string& uri) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    if (!options) {
        std::string why = error ? error : "libpq cannot read it";
        PQfreemem(error);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        throw std::invalid_argument("'" + shownUri(uri) + "' is not a server URI: " +
                                    withoutPasswordsOf(uri, why));
    }
    // The values are copied into the map before PQconninfoFree releases the array they point into.
    Options set = parsedOptions(options);
    PQconninfoFree(options);
    return set;
}

std::string valueOr(const Options& options, const char* keyword, const std::string& fallback) {
    const auto found = options.find(keyword);
    return found == options.end() ? fallback : found->second;
}

// Starts from one empty item, so "" gives {""} and "a,,b" gives {"a", "", "b"}. Spaces are kept.
std::vector<std::string> commaSeparated(const std::string& list) {
    std::vector<std::string> items{""};
    for (const char c : list) {
        if (c == ',') items.emplace_back();
        else items.back() += c;
    }
    return items;
}

// "loja-srv", "loja-srv:5433", or for a drive that names a primary and its standby
// ("h1,h2", with one port for all or one each) "loja-srv, loja-srv2:5433".
std::string serversOf(const std::string& hosts, const std::string& ports) {
    const std::vector<std::string> hostList = commaSeparated(hosts);
    const std::vector<std::string> portList = commaSeparated(ports);
    std::string shown;
    for (std::size_t i = 0; i < hostList.size(); ++i) {
        std::string server = hostList[i].empty() ? "the local socket" : hostList[i];
        // A single port serves every host. Otherwise each host takes the port in its own place, or
        // none. For example, hosts "h1,h2" with ports "5432,5433" show as "h1, h2:5433".
        const std::string& port = portList.size() == 1 ? portList[0] : i < portList.size() ? portList[i] : "";
        if (!port.empty() && port != "5432") server += ":" + port;
        shown += (i ? ", " : "") + server;
    }
    return shown;
}

}  // namespace

bool isServerUri(const std::string& value) {
    return value.starts_with("postgresql://") || value.starts_with("postgres://");
}

std::string checkedServerUri(const std::string& uri) {
    const Options options = parseUri(uri);
    // Only a password actually set counts, since parsedOptions drops empty values.
    if (options.contains("password"))
        throw std::invalid_argument("a password does not belong in the configuration file "
                                    "(use ~/.pgpass or PGPASSFILE)");
    return valueOr(options, "dbname", "");
}

ServerAddress addressOf(const ServerDatabase& location) {
    const Options given = parseUri(location.uri);
    // PQconndefaults fills in values from the environment and libpq's built-in defaults. The
    // unique_ptr frees them with PQconninfoFree on every path.
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> defaults(PQconndefaults(),
                                                                          &PQconninfoFree);
    const Options fallback = parsedOptions(defaults.get());
    auto value = [&](const char* keyword) {
        // The URI's own value wins, then libpq's default, then "".
        return valueOr(given, keyword, valueOr(fallback, keyword, ""));
    };
    ServerAddress address;
    std::string hosts = value("host");
    if (hosts.empty()) hosts = value("hostaddr");
    address.server = serversOf(hosts, value("port"));
    // This is the configured database, not the URI's dbname, which it overrides.
    address.database = location.database;
    address.user = value("user");
    return address;
}

}  // namespace engine
