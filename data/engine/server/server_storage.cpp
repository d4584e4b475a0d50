#include "server_storage.h"

#include <functional>
#include <map>
#include <optional>

#include "engine/engine_error.h"
#include "engine/names.h"
#include "engine/result_set.h"
#include "engine/sql_text.h"
#include "server_catalog.h"
#include "server_connection.h"
#include "server_format.h"
#include "server_row_stream.h"
#include "server_settled_write.h"
#include "server_table_access.h"
#include "server_values.h"

namespace engine {
namespace {

// The server names a computed column "?column?"; the engine names it by its expression.
constexpr const char* kUnnamedColumn = "?column?";

// The columns of a result as SQLite names and types them: a table's column by its declared
// spelling and kind, a computed one by its expression without qualifiers, as a number. The
// hidden row identity (which "select *" brings) is left out. `tableOf` gives the table a column
// comes from; one it does not know is listed, its columns taken as computed.
struct ResultColumns {
    std::vector<Column> columns;
    std::vector<int> sources;  // the result's column for each of them
    std::vector<unsigned> unknownTables;
};
using TableOf = std::function<std::optional<ServerTable>(unsigned id)>;

ResultColumns resultColumns(const ServerResult& result, const std::string& sql,
                            const TableOf& tableOf) {
    const std::vector<std::string> expressions = selectListExpressions(sql);
    std::map<unsigned, ServerTable> tables;
    ResultColumns out;
    for (int i = 0; i < result.columns(); ++i) {
        std::string name = result.columnName(i);
        std::optional<Column> column;
        if (const unsigned id = result.columnTable(i); id != 0) {
            auto table = tables.find(id);
            if (table == tables.end()) {
                std::optional<ServerTable> found = tableOf(id);
                if (!found) out.unknownTables.push_back(id);
                table = tables.emplace(id, found.value_or(ServerTable{})).first;
            }
            const int number = result.columnTableColumn(i);
            const int found = table->second.columnOfNumber(number);
            if (found < 0 && name == server_format::kRowIdColumn) continue;
            if (found >= 0) {
                column = table->second.shape.columns[static_cast<std::size_t>(found)];
                if (!sameName(column->name, name)) column->name = name;  // renamed with AS
            }
        }
        if (!column) {
            if (name == kUnnamedColumn && static_cast<std::size_t>(i) < expressions.size())
                name = withoutQualifiers(expressions[static_cast<std::size_t>(i)]);
            column = Column{name, ColumnType::Number, 0};
        }
        out.columns.push_back(std::move(*column));
        out.sources.push_back(i);
    }
    return out;
}

}  // namespace

ServerStorage::ServerStorage(const ServerDatabase& location)
    : connection_(std::make_shared<ServerConnection>(location)) {}

ServerStorage::ServerStorage(std::shared_ptr<ServerConnection> connection)
    : connection_(std::move(connection)) {}

ServerStorage::~ServerStorage() = default;

bool ServerStorage::isAt(const DatabaseLocation& location) const {
    return location.onServer() && location.server == this->location();
}

std::unique_ptr<Storage> ServerStorage::sharedAt(const DatabaseLocation&) const {
    return std::make_unique<ServerStorage>(connection_);
}

const ServerDatabase& ServerStorage::location() const { return connection_->location(); }

std::string ServerStorage::description() const {
    const ServerAddress address = addressOf(location());
    return "the database " + address.database + " on the server " + address.server;
}

std::unique_ptr<TableAccess> ServerStorage::openAccess(const std::string& table,
                                                       const std::string& indexName) {
    return openServerTable(connection_, table, indexName);
}

std::unique_ptr<TableAccess> ServerStorage::openOrderedAccess(const std::string& table,
                                                              const std::string& column) {
    std::unique_ptr<TableAccess> access;
    try {
        access = openServerTable(connection_, table, {}, column);
    } catch (const EngineError& error) {
        if (error.code() != code::kTableMissing) throw;  // a view: read whole
    }
    return access && access->shape().keyColumn >= 0 ? std::move(access) : nullptr;
}

// The engine's rule has let only a query through; it is run in a read-only transaction all
// the same, so that no text handed to select() writes. One round trip: the transaction, the
// query and (on a connection that has not read it yet) the catalog its columns are named by
// go as one batch.
std::unique_ptr<ResultSet> ServerStorage::readQuery(const std::string& sql) {
    std::vector<ServerConnection::Command> commands{
        {"BEGIN READ ONLY", {}}, {sql, {}}, {"COMMIT", {}}};
    const bool readsCatalog = !connection_->catalog().loaded;
    if (readsCatalog)
        for (ServerConnection::Command& command : catalogCommands()) commands.push_back(command);
    const std::vector<ServerResult> results = connection_->batch(commands);
    if (readsCatalog) keepCatalog(*connection_, results[3], results[4]);

    const ServerResult& result = results[1];
    ResultColumns read = resultColumns(result, sql, [this](unsigned id) {
        return std::optional(serverTableById(*connection_, id));
    });
    std::vector<unsigned> serverTypes;
    for (const int column : read.sources) serverTypes.push_back(result.columnType(column));
    PackedRows rows;
    std::vector<ValueView> row(read.columns.size());  // the texts stay in the result till packed
    for (int r = 0; r < result.rows(); ++r) {
        for (std::size_t c = 0; c < row.size(); ++c)
            row[c] = viewFromServer(result.text(r, read.sources[c]), read.columns[c].type,
                                    serverTypes[c]);
        rows.append(row);
        if (r == 0) rows.reserveLike(static_cast<std::size_t>(result.rows()));
    }
    return std::make_unique<ResultSet>(std::move(read.columns), std::move(rows));
}

// As readQuery() in one round trip, but the rows come one at a time: the columns are named from
// the catalog the connection keeps (it cannot be asked while the rows are coming).
std::unique_ptr<RowStream> ServerStorage::streamRows(const std::string& sql) {
    return streamServerRows(connection_, sql, [this, &sql](const ServerResult& first) {
        ResultColumns read = resultColumns(first, sql, [this](unsigned id) {
            const ServerTable* kept = keptServerTable(connection_->catalog(), id);
            return kept ? std::optional(*kept) : std::nullopt;
        });
        return StreamColumns{std::move(read.columns), std::move(read.sources),
                             std::move(read.unknownTables)};
    });
}

void ServerStorage::run(const std::string& sql) {
    writeSettled(*connection_, {sql, {}, /*rowsReturned=*/false, {}});
}

}  // namespace engine
