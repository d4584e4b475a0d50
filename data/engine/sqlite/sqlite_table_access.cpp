/*
 * Gives a table cursor its rows from one SQLite table. The constructor reads the table's stored
 * name, its columns and, when an index is named, that index's leading column, then builds the
 * quoted names the SQL builders work from. Reads go through one prepared statement per kind of
 * cursor query, made on first use and kept. Inserts, updates and deletes go through change(),
 * which runs each one in its own immediate transaction and keeps its statements by their SQL text.
 * Record locks are files handed to FileRecordLock, one lock file per table beside the database.
 */
#include "sqlite_table_access.h"

#include <array>
#include <optional>
#include <sqlite3.h>
#include <unordered_map>

#include "engine/column_types.h"
#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "engine/names.h"
#include "file_record_lock.h"
#include "sqlite_connection.h"
#include "sqlite_dialect.h"
#include "sqlite_storage.h"
#include "statement.h"
#include "write_transaction.h"

namespace engine {
namespace {

// Any value that comes back without text gives an empty string.
std::string textColumn(const Statement& statement, int column) {
    const Value value = statement.value(column, ColumnType::Char);
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

class SqliteTableAccess : public TableAccess {
public:
    SqliteTableAccess(std::shared_ptr<SqliteConnection> connection, const std::string& folder,
                      const std::string& table, const std::string& indexName);
    // The statements go before the connection they were prepared on.
    ~SqliteTableAccess() override = default;

    void read(CursorQuery query, const std::vector<Value>& params, int limit,
              std::vector<Row>& out) override;
    WrittenRow insert(const std::vector<int>& columns, const std::vector<Value>& values) override;
    std::optional<Row> update(std::int64_t rowid, const std::vector<int>& columns,
                              const std::vector<Value>& values,
                              const RecordLock* releasing) override;
    void remove(std::int64_t rowid, const RecordLock* releasing) override;
    std::unique_ptr<RecordLock> lock(std::int64_t rowid) override;

private:
    Statement& statement(CursorQuery query);
    void change(const std::string& sql, const std::vector<Value>& params, const char* goneText);

    std::shared_ptr<SqliteConnection> connection_;
    sqlite3* db_;
    std::string lockFile_;
    std::string databaseFile_;  // lock files take its group and mode
    TableSqlNames names_;
    std::array<std::optional<Statement>, static_cast<std::size_t>(CursorQuery::Count)> queries_;
    std::unordered_map<std::string, Statement> writes_;
};

SqliteTableAccess::SqliteTableAccess(std::shared_ptr<SqliteConnection> connection,
                                     const std::string& folder, const std::string& table,
                                     const std::string& indexName)
    : connection_(std::move(connection)), db_(connection_->handle()) {
    {
        // The name is matched without regard to case, so "Pessoa" finds a table stored as
        // "pessoa". The stored spelling goes into shape_.table and every later query uses it.
        Statement find(db_, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND "
                            "name = ?1 COLLATE NOCASE");
        find.bind(1, Value{table});
        if (!find.step())
            throw EngineError(code::kTableMissing, {texts::tableMissing(table, "in " + folder)});
        shape_.table = textColumn(find, 0);
    }
    {
        // Columns come in declaration order (cid), so column i of shape_.columns is also column i
        // of names_.columns and of every row read.
        Statement info(db_, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid");
        info.bind(1, Value{shape_.table});
        while (info.step()) {
            const std::string name = textColumn(info, 0);
            int autoIncrement = 0;
            // Only the last out-parameter, the AUTOINCREMENT flag, is wanted; the other outputs
            // are passed as null.
            sqlite3_table_column_metadata(db_, "main", shape_.table.c_str(), name.c_str(), nullptr,
                                          nullptr, nullptr, nullptr, &autoIncrement);
            shape_.columns.push_back(columnFromDeclaredType(name, textColumn(info, 1), autoIncrement));
        }
    }

    // A function-local static, so one dialect is shared by every table access and lives to program
    // end; the pointer kept in names_ stays valid.
    static const SqliteDialect dialect;
    names_.dialect = &dialect;
    names_.table = quotedName(shape_.table);
    // Rows are addressed by SQLite's rowid, not by any declared key.
    names_.rowid = "rowid";
    for (const Column& column : shape_.columns) names_.columns.push_back(quotedName(column.name));

    if (!indexName.empty()) {
        Statement indexes(db_, "SELECT name FROM pragma_index_list(?1)");
        indexes.bind(1, Value{shape_.table});
        std::string index;
        // The whole index list is walked and the listed spelling of a case-insensitive match is
        // kept. When several names match, the last one wins.
        while (indexes.step()) {
            if (sameName(textColumn(indexes, 0), indexName)) index = textColumn(indexes, 0);
        }
        if (index.empty())
            throw EngineError(code::kIndexMissing, {texts::indexMissing(indexName, shape_.table)});
        // seqno 0 is the index's leading column, the one the key orders by. An expression in that
        // place gives no name, so key comes back empty.
        Statement keys(db_, "SELECT name FROM pragma_index_info(?1) WHERE seqno = 0");
        keys.bind(1, Value{index});
        const std::string key = keys.step() ? textColumn(keys, 0) : std::string();
        // An empty key, or one that names no table column, leaves keyColumn as it was, and the
        // check below refuses the index.
        for (std::size_t i = 0; i < shape_.columns.size(); ++i)
            if (!key.empty() && sameName(shape_.columns[i].name, key)) shape_.keyColumn = static_cast<int>(i);
        if (shape_.keyColumn < 0)
            throw EngineError(code::kIndexMissing,
                              {texts::indexWithoutColumn(index, shape_.table)});
        names_.key = names_.columns[static_cast<std::size_t>(shape_.keyColumn)];
        names_.index = quotedName(index);
    }
    // Example: folder "/data" and table "Pessoa" give "/data/pessoa.lck", the same file whatever
    // spelling the table was opened by.
    lockFile_ = folder + "/" + lowerCase(shape_.table) + ".lck";
    databaseFile_ = folder + "/" + SqliteStorage::kFileName;
}

Statement& SqliteTableAccess::statement(CursorQuery query) {
    std::optional<Statement>& slot = queries_[static_cast<std::size_t>(query)];
    // The SQL comes from cursorQuerySql over names_. It is prepared once per kind of query and
    // reused by every later read.
    if (!slot) slot.emplace(db_, cursorQuerySql(query, names_));
    return *slot;
}

void SqliteTableAccess::read(CursorQuery which, const std::vector<Value>& params, int limit,
                             std::vector<Row>& out) {
    // A zero or negative limit reads nothing and leaves the statement untouched.
    if (limit <= 0) return;
    Statement& query = statement(which);
    int position = 1;
    for (const Value& param : params) query.bind(position++, param);
    // The row limit always takes the marker after the params: with two params they take ?1 and ?2,
    // and the limit takes ?3.
    query.bind(position, Value{std::int64_t{limit}});
    const auto valueAt = [&](int column, ColumnType type) { return query.value(column, type); };
    // The statement is reset whether or not the loop throws. This ends its read and clears its
    // bindings, so a kept statement never stays mid-read between calls.
    try {
        while (query.step()) out.push_back(cursorRow(shape_.columns, valueAt));
    } catch (...) {
        query.reset();
        throw;
    }
    query.reset();
}

void SqliteTableAccess::change(const std::string& sql, const std::vector<Value>& params,
                               const char* goneText) {
    // The write lock is taken before anything else. Any throw below leaves the transaction
    // uncommitted, and its destructor rolls it back.
    WriteTransaction transaction(db_);
    auto found = writes_.find(sql);
    // Statements are kept by their exact SQL text, so each distinct column set of an insert or
    // update gets its own prepared statement.
    if (found == writes_.end()) found = writes_.emplace(sql, Statement(db_, sql)).first;
    Statement& write = found->second;
    int position = 1;
    try {
        for (const Value& param : params) write.bind(position++, param);
        write.step();
    } catch (...) {
        write.reset();
        throw;
    }
    write.reset();
    // No changed row means the rowid is gone. Throwing here, before commit, rolls the transaction
    // back.
    if (goneText && sqlite3_changes(db_) == 0) throw EngineError(code::kRecordGone, {goneText});
    transaction.commit();
}

// The record locks are bytes of a file: freeing one costs nothing worth folding into a write.
WrittenRow SqliteTableAccess::insert(const std::vector<int>& columns,
                                     const std::vector<Value>& values) {
    // An insert passes no gone text, so a count of zero changed rows is not checked.
    change(insertSql(names_, columns), values, nullptr);
    return {sqlite3_last_insert_rowid(db_), std::nullopt};
}

std::optional<Row> SqliteTableAccess::update(std::int64_t rowid, const std::vector<int>& columns,
                                             const std::vector<Value>& values, const RecordLock*) {
    std::vector<Value> params = values;
    // The rowid is bound after the values, so updateSql has to place its rowid marker after the
    // column markers.
    params.emplace_back(rowid);
    change(updateSql(names_, columns), params, texts::kRecordDeleted);
    return std::nullopt;
}

void SqliteTableAccess::remove(std::int64_t rowid, const RecordLock*) {
    change(deleteSql(names_), {Value{rowid}}, texts::kRecordDeleted);
}

std::unique_ptr<RecordLock> SqliteTableAccess::lock(std::int64_t rowid) {
    // Each call makes a new FileRecordLock for this rowid in the table's lock file.
    return std::make_unique<FileRecordLock>(lockFile_, databaseFile_, rowid);
}

}  // namespace

std::unique_ptr<TableAccess> openSqliteTable(std::shared_ptr<SqliteConnection> connection,
                                             const std::string& folder, const std::string& table,
                                             const std::string& indexName) {
    // Construction does all the reading, so a missing table or index throws here and no access is
    // returned.
    return std::make_unique<SqliteTableAccess>(std::move(connection), folder, table, indexName);
}

}  // namespace engine
