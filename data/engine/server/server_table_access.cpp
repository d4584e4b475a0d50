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
#include "server_settled_write.h"
#include "server_values.h"

namespace engine {
namespace {

// A screen of rows at the first or last row, so that a list shows its first screen (or, at
// Ctrl+End, its last) in the round trip of the move. A few kilobytes.
constexpr int kReadAhead = 64;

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
    HeldRowLock(std::shared_ptr<HeldRow> held, std::optional<Row> read)
        : held_(std::move(held)), read_(std::move(read)) {}

    const std::optional<Row>* lockedRow() const override { return &read_; }
    const std::shared_ptr<HeldRow>& held() const { return held_; }

private:
    std::shared_ptr<HeldRow> held_;
    std::optional<Row> read_;  // the row as read with the lock
};

class ServerTableAccess : public TableAccess {
public:
    ServerTableAccess(std::shared_ptr<ServerConnection> connection, const std::string& table,
                      const std::string& indexName, const std::string& orderColumn);

    void read(CursorQuery query, const std::vector<Value>& params, int limit,
              std::vector<Row>& out) override;
    int readAhead() const override { return kReadAhead; }
    WrittenRow insert(const std::vector<int>& columns, const std::vector<Value>& values) override;
    std::optional<Row> update(std::int64_t rowid, const std::vector<int>& columns,
                              const std::vector<Value>& values,
                              const RecordLock* releasing) override;
    void remove(std::int64_t rowid, const RecordLock* releasing) override;
    std::unique_ptr<RecordLock> lock(std::int64_t rowid) override;

private:
    std::optional<Row> stored(std::int64_t rowid);
    Row rowOf(const ServerResult& result, int row, int firstColumn = 0) const;
    void keepLockOf(std::int64_t rowid);
    std::shared_ptr<HeldRow> heldBeingLetGo(const RecordLock* releasing, std::int64_t rowid) const;
    WriteOutcome change(std::string sql, ServerConnection::Parameters params, std::int64_t rowid,
                        const RecordLock* releasing);

    std::shared_ptr<ServerConnection> connection_;
    ServerTable table_;
    TableSqlNames names_;
    std::array<std::string, static_cast<std::size_t>(CursorQuery::Count)> queries_;
    std::weak_ptr<HeldRow> held_;
    std::string returning_;    // " RETURNING" the row identity and every column
    std::string lockAndRead_;  // takes a record lock and reads its row in one statement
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

    returning_ = std::string(" RETURNING ") + names_.rowid;
    std::string rowColumns = "t." + names_.rowid;
    for (const std::string& column : names_.columns) {
        returning_ += ", " + column;
        rowColumns += ", t." + column;
    }
    lockAndRead_ = "SELECT " + ServerRecordLock::lockCall(1, 2) + ", " + rowColumns +
                   " FROM (SELECT 1) AS one LEFT JOIN " + names_.table + " AS t ON t." +
                   names_.rowid + " = $2::bigint";
}

// A row of a result that gives the row identity and then every column, from `firstColumn` on.
Row ServerTableAccess::rowOf(const ServerResult& result, int row, int firstColumn) const {
    return cursorRow(shape_.columns, [&](int column, ColumnType type) {
        return valueFromServer(result.text(row, firstColumn + column), type,
                               result.columnType(firstColumn + column));
    });
}

void ServerTableAccess::read(CursorQuery which, const std::vector<Value>& params, int limit,
                             std::vector<Row>& out) {
    std::string& sql = queries_[static_cast<std::size_t>(which)];
    if (sql.empty()) sql = cursorQuerySql(which, names_);
    ServerConnection::Parameters texts = serverTexts(params);
    texts.push_back(std::to_string(limit));
    const ServerResult result = connection_->exec(sql, texts);
    for (int r = 0; r < result.rows(); ++r) out.push_back(rowOf(result, r));
}

std::optional<Row> ServerTableAccess::stored(std::int64_t rowid) {
    std::vector<Row> rows;
    read(CursorQuery::ByRowid, {Value{rowid}}, 1, rows);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

WrittenRow ServerTableAccess::insert(const std::vector<int>& columns,
                                     const std::vector<Value>& values) {
    WriteOutcome outcome = writeSettled(
        *connection_, {insertSql(names_, columns) + returning_, serverTexts(values), true, {}});
    if (!outcome.answer) return {outcome.recoveredRowId.value_or(0), std::nullopt};
    Row row = rowOf(*outcome.answer, 0);
    return {row.rowid, std::move(row)};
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

// The lock this access gave on `rowid` that its holder lets go of with a write, while the
// server still holds it.
std::shared_ptr<HeldRow> ServerTableAccess::heldBeingLetGo(const RecordLock* releasing,
                                                           std::int64_t rowid) const {
    const auto* mine = dynamic_cast<const HeldRowLock*>(releasing);
    if (!mine || mine->held() != held_.lock() || mine->held()->rowid != rowid) return nullptr;
    return mine->held()->lock->held() ? mine->held() : nullptr;
}

// One round trip: the write, and the unlock of a lock let go with it. A write whose answer was
// lost comes back without one when it had committed.
WriteOutcome ServerTableAccess::change(std::string sql, ServerConnection::Parameters params,
                                       std::int64_t rowid, const RecordLock* releasing) {
    keepLockOf(rowid);
    const std::shared_ptr<HeldRow> letGo = heldBeingLetGo(releasing, rowid);
    params.push_back(std::to_string(rowid));
    SettledWrite write{std::move(sql), std::move(params), true, {}};
    if (letGo) write.after.push_back(letGo->lock->unlockCommand());
    WriteOutcome outcome = writeSettled(*connection_, write);
    if (letGo) letGo->lock->letGo();
    if (outcome.answer && outcome.answer->rows() == 0)
        throw EngineError(code::kRecordGone, {texts::kRecordDeleted});
    return outcome;
}

std::optional<Row> ServerTableAccess::update(std::int64_t rowid, const std::vector<int>& columns,
                                             const std::vector<Value>& values,
                                             const RecordLock* releasing) {
    const WriteOutcome outcome =
        change(updateSql(names_, columns) + returning_, serverTexts(values), rowid, releasing);
    std::optional<Row> stored;
    if (outcome.answer) stored = rowOf(*outcome.answer, 0);
    // A later write under the same lock compares the row with what this one left.
    if (const std::shared_ptr<HeldRow> held = held_.lock(); held && held->rowid == rowid) {
        if (stored) {
            held->values = stored->values;
        } else if (held->values.size() == shape_.columns.size()) {
            for (std::size_t i = 0; i < columns.size(); ++i)
                held->values[static_cast<std::size_t>(columns[i])] = values[i];
        }
    }
    return stored;
}

void ServerTableAccess::remove(std::int64_t rowid, const RecordLock* releasing) {
    change(deleteSql(names_) + " RETURNING " + names_.rowid, {}, rowid, releasing);
}

// One round trip: the lock, and the row as it is under it.
std::unique_ptr<RecordLock> ServerTableAccess::lock(std::int64_t rowid) {
    auto held = std::make_shared<HeldRow>();
    held->connection = connection_;
    held->rowid = rowid;
    std::optional<Row> read;
    held->lock = std::make_unique<ServerRecordLock>(*connection_, table_.name, rowid, [&] {
        const ServerResult result =
            connection_->exec(lockAndRead_, {table_.name, std::to_string(rowid)});
        if (result.value(0, 0) != "t") return false;
        if (result.value(0, 1)) read = rowOf(result, 0, 1);
        return true;
    });
    if (read) held->values = read->values;
    held_ = held;
    return std::make_unique<HeldRowLock>(std::move(held), std::move(read));
}

}  // namespace

std::unique_ptr<TableAccess> openServerTable(std::shared_ptr<ServerConnection> connection,
                                             const std::string& table, const std::string& indexName,
                                             const std::string& orderColumn) {
    return std::make_unique<ServerTableAccess>(std::move(connection), table, indexName, orderColumn);
}

}  // namespace engine
