#include "server_table_access.h"

#include <array>

#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "engine/names.h"
#include "server_catalog.h"
#include "server_connection.h"
#include "server_dialect.h"
#include "server_format.h"
#include "server_record_lock.h"
#include "server_values.h"

namespace engine {
namespace {

ServerConnection::Parameters serverTexts(const std::vector<Value>& values) {
    ServerConnection::Parameters texts;
    for (const Value& value : values) texts.push_back(serverText(value));
    return texts;
}

// The lock on the row being edited, with the row as it was when the lock was taken.
struct HeldRow {
    std::shared_ptr<ServerConnection> connection;  // outlives the lock taken on it
    std::int64_t rowid = 0;
    std::vector<Value> values;
    std::unique_ptr<ServerRecordLock> lock;
};

class HeldRowLock : public RecordLock {
public:
    explicit HeldRowLock(std::shared_ptr<HeldRow> held) : held_(std::move(held)) {}

private:
    std::shared_ptr<HeldRow> held_;
};

class ServerTableAccess : public TableAccess {
public:
    ServerTableAccess(std::shared_ptr<ServerConnection> connection, const std::string& table,
                      const std::string& indexName, const std::string& orderColumn);

    void read(CursorQuery query, const std::vector<Value>& params, int limit,
              std::vector<Row>& out) override;
    std::int64_t insert(const std::vector<int>& columns, const std::vector<Value>& values) override;
    void update(std::int64_t rowid, const std::vector<int>& columns,
                const std::vector<Value>& values) override;
    void remove(std::int64_t rowid) override;
    std::unique_ptr<RecordLock> lock(std::int64_t rowid) override;

private:
    std::optional<Row> stored(std::int64_t rowid);
    void keepLockOf(std::int64_t rowid);
    void change(const std::string& sql, ServerConnection::Parameters params, std::int64_t rowid);

    std::shared_ptr<ServerConnection> connection_;
    ServerTable table_;
    TableSqlNames names_;
    std::array<std::string, static_cast<std::size_t>(CursorQuery::Count)> queries_;
    std::weak_ptr<HeldRow> held_;
};

ServerTableAccess::ServerTableAccess(std::shared_ptr<ServerConnection> connection,
                                     const std::string& table, const std::string& indexName,
                                     const std::string& orderColumn)
    : connection_(std::move(connection)), table_(findServerTable(*connection_, table)) {
    if (!table_.hasRowId)
        throw EngineError(code::kTableMissing,
                          {texts::tableWithoutRowIdentity(table_.name,
                                                          server_format::kRowIdColumn)});
    shape_ = table_.shape;
    if (!indexName.empty()) shape_.keyColumn = serverIndexKey(*connection_, table_, indexName);
    for (std::size_t i = 0; !orderColumn.empty() && i < shape_.columns.size(); ++i)
        if (sameName(shape_.columns[i].name, orderColumn) &&
            serverIndexServesOrder(*connection_, table_, static_cast<int>(i)))
            shape_.keyColumn = static_cast<int>(i);

    static const ServerDialect dialect;
    names_.dialect = &dialect;
    names_.rowid = server_format::kRowIdColumn;
    names_.table = quotedName(table_.name);
    for (const std::string& name : table_.serverNames) names_.columns.push_back(quotedName(name));
    if (shape_.keyColumn >= 0) names_.key = names_.columns[static_cast<std::size_t>(shape_.keyColumn)];
}

void ServerTableAccess::read(CursorQuery which, const std::vector<Value>& params, int limit,
                             std::vector<Row>& out) {
    std::string& sql = queries_[static_cast<std::size_t>(which)];
    if (sql.empty()) sql = cursorQuerySql(which, names_);
    ServerConnection::Parameters texts = serverTexts(params);
    texts.push_back(std::to_string(limit));
    const ServerResult result = connection_->exec(sql, texts);
    for (int r = 0; r < result.rows(); ++r)
        out.push_back(cursorRow(shape_.columns, [&](int column, ColumnType type) {
            return valueFromServer(result.value(r, column), type, result.columnType(column));
        }));
}

std::optional<Row> ServerTableAccess::stored(std::int64_t rowid) {
    std::vector<Row> rows;
    read(CursorQuery::ByRowid, {Value{rowid}}, 1, rows);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::int64_t ServerTableAccess::insert(const std::vector<int>& columns,
                                       const std::vector<Value>& values) {
    const std::string sql = insertSql(names_, columns) + " RETURNING " + names_.rowid;
    return std::stoll(connection_->exec(sql, serverTexts(values)).value(0, 0).value_or("0"));
}

// Before a write to a row this cursor locked: when the lock went with a lost connection,
// another workstation may have written the row meanwhile. The lock is taken again and the
// write goes on only if the row is as it was when it was first locked.
void ServerTableAccess::keepLockOf(std::int64_t rowid) {
    const std::shared_ptr<HeldRow> held = held_.lock();
    if (!held || held->rowid != rowid || held->lock->held()) return;
    held->lock->retake();
    const std::optional<Row> now = stored(rowid);
    if (!now) throw EngineError(code::kRecordGone, {texts::kRecordDeleted});
    if (now->values != held->values)
        throw EngineError(code::kRecordGone, {texts::kRecordChanged});
}

void ServerTableAccess::change(const std::string& sql, ServerConnection::Parameters params,
                               std::int64_t rowid) {
    keepLockOf(rowid);
    params.push_back(std::to_string(rowid));
    if (connection_->exec(sql, params).affectedRows() == 0)
        throw EngineError(code::kRecordGone, {texts::kRecordDeleted});
}

void ServerTableAccess::update(std::int64_t rowid, const std::vector<int>& columns,
                               const std::vector<Value>& values) {
    change(updateSql(names_, columns), serverTexts(values), rowid);
}

void ServerTableAccess::remove(std::int64_t rowid) {
    change(deleteSql(names_), {}, rowid);
}

std::unique_ptr<RecordLock> ServerTableAccess::lock(std::int64_t rowid) {
    auto held = std::make_shared<HeldRow>();
    held->connection = connection_;
    held->rowid = rowid;
    held->lock = std::make_unique<ServerRecordLock>(*connection_, table_.name, rowid);
    if (const std::optional<Row> row = stored(rowid)) held->values = row->values;
    held_ = held;
    return std::make_unique<HeldRowLock>(std::move(held));
}

}  // namespace

std::unique_ptr<TableAccess> openServerTable(std::shared_ptr<ServerConnection> connection,
                                             const std::string& table, const std::string& indexName,
                                             const std::string& orderColumn) {
    return std::make_unique<ServerTableAccess>(std::move(connection), table, indexName, orderColumn);
}

}  // namespace engine
