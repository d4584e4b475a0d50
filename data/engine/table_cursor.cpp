#include "table_cursor.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <sqlite3.h>
#include <stdexcept>
#include <unordered_map>

#include "column_types.h"
#include "connection.h"
#include "database.h"
#include "engine_error.h"
#include "names.h"
#include "record_lock.h"
#include "statement.h"
#include "write_transaction.h"

namespace engine {
namespace {

std::string textColumn(const Statement& statement, int column) {
    const Value value = statement.value(column, ColumnType::Char);
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

}  // namespace

// The queries of the moves. With a range the key is fixed and rows follow their rowid. Without
// one rows follow (key, rowid) with empty keys first, as SQLite sorts them; comparisons never
// see an empty key (a row value with an empty key never compares), so the empty keys are
// reached by queries of their own.
enum class CursorQuery {
    First, Last,                      // whole table
    RangeFirst, RangeLast,            // key = ?
    RangeNext, RangePrior,            // key = ? AND rowid beyond ?
    RowidNext, RowidPrior,            // no index
    EmptyKeyNext, EmptyKeyPrior,      // among the empty keys, by rowid
    FirstKeyed, LastEmptyKey,         // where the empty keys end and begin
    KeyNext, KeyPrior,                // (key, rowid) beyond (?, ?)
    ByRowid, ByRowidInRange,          // re-reading one row
    Count
};

// The cursor's prepared statements, made on first use and kept for its lifetime, and the row
// reading they share.
struct TableCursor::Impl {
    std::shared_ptr<Connection> connection;
    sqlite3* db = nullptr;
    std::string lockFile;
    std::string databaseFile;  // lock files take its group and mode
    std::string from;        // FROM clause for ordered moves (forces the index when there is one)
    std::string plainFrom;   // FROM clause for lookups by rowid
    std::string selectList;  // rowid, then the columns in table order
    std::string key;         // the quoted key column, empty without index
    std::array<std::optional<Statement>, static_cast<std::size_t>(CursorQuery::Count)> queries;
    std::unordered_map<std::string, Statement> writes;

    std::string select(const std::string& where, const std::string& order) const {
        return "SELECT " + selectList + from + (where.empty() ? "" : " WHERE " + where) +
               " ORDER BY " + order + " LIMIT ?";
    }

    std::string sqlOf(CursorQuery query) const {
        const std::string byKey = key + ", rowid";
        const std::string byKeyDown = key + " DESC, rowid DESC";
        const std::string byRowid = "SELECT " + selectList + plainFrom + " WHERE rowid = ?";
        switch (query) {
        case CursorQuery::First: return select({}, key.empty() ? "rowid" : byKey);
        case CursorQuery::Last: return select({}, key.empty() ? "rowid DESC" : byKeyDown);
        case CursorQuery::RangeFirst: return select(key + " = ?", "rowid");
        case CursorQuery::RangeLast: return select(key + " = ?", "rowid DESC");
        case CursorQuery::RangeNext: return select(key + " = ? AND rowid > ?", "rowid");
        case CursorQuery::RangePrior: return select(key + " = ? AND rowid < ?", "rowid DESC");
        case CursorQuery::RowidNext: return select("rowid > ?", "rowid");
        case CursorQuery::RowidPrior: return select("rowid < ?", "rowid DESC");
        case CursorQuery::EmptyKeyNext: return select(key + " IS NULL AND rowid > ?", "rowid");
        case CursorQuery::EmptyKeyPrior: return select(key + " IS NULL AND rowid < ?", "rowid DESC");
        case CursorQuery::FirstKeyed: return select(key + " IS NOT NULL", byKey);
        case CursorQuery::LastEmptyKey: return select(key + " IS NULL", "rowid DESC");
        case CursorQuery::KeyNext: return select("(" + key + ", rowid) > (?, ?)", byKey);
        case CursorQuery::KeyPrior: return select("(" + key + ", rowid) < (?, ?)", byKeyDown);
        case CursorQuery::ByRowid: return byRowid + " LIMIT ?";
        case CursorQuery::ByRowidInRange: return byRowid + " AND " + key + " = ? LIMIT ?";
        case CursorQuery::Count: break;
        }
        throw std::logic_error("unknown cursor query");
    }

    Statement& statement(CursorQuery query) {
        std::optional<Statement>& slot = queries[static_cast<std::size_t>(query)];
        if (!slot) slot.emplace(db, sqlOf(query));
        return *slot;
    }

    Statement& write(const std::string& sql) {
        auto found = writes.find(sql);
        if (found == writes.end()) found = writes.emplace(sql, Statement(db, sql)).first;
        return found->second;
    }

    // Runs a query of rows with `params` bound in order, appending at most `limit` rows.
    void read(CursorQuery which, std::initializer_list<Value> params, int limit,
              const std::vector<Column>& columns, std::vector<Row>& out) {
        if (limit <= 0) return;
        Statement& query = statement(which);
        int position = 1;
        for (const Value& param : params) query.bind(position++, param);
        query.bind(position, Value{std::int64_t{limit}});
        try {
            while (query.step()) {
                Row row;
                row.rowid = sqlite3_column_int64(query.handle(), 0);
                row.values.reserve(columns.size());
                for (std::size_t i = 0; i < columns.size(); ++i)
                    row.values.push_back(query.value(static_cast<int>(i) + 1, columns[i].type));
                out.push_back(std::move(row));
            }
        } catch (...) {
            query.reset();
            throw;
        }
        query.reset();
    }

    void change(const std::string& sql, const std::vector<Value>& params, const char* goneText) {
        WriteTransaction transaction(db);
        Statement& write = this->write(sql);
        int position = 1;
        try {
            for (const Value& param : params) write.bind(position++, param);
            write.step();
        } catch (...) {
            write.reset();
            throw;
        }
        write.reset();
        if (goneText && sqlite3_changes(db) == 0)
            throw EngineError(code::kRecordGone, {goneText});
        transaction.commit();
    }
};

TableCursor::TableCursor(std::shared_ptr<Connection> connection, std::string folder,
                         std::string table, std::string indexName, bool readOnly)
    : impl_(std::make_unique<Impl>()), readOnly_(readOnly) {
    sqlite3* const db = connection->handle();
    impl_->connection = std::move(connection);
    impl_->db = db;

    {
        Statement find(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND "
                           "name = ?1 COLLATE NOCASE");
        find.bind(1, Value{table});
        if (!find.step())
            throw EngineError(code::kTableMissing,
                              {"Table '" + table + "' does not exist in " + folder});
        table_ = textColumn(find, 0);
    }

    {
        Statement info(db, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid");
        info.bind(1, Value{table_});
        while (info.step()) {
            const std::string name = textColumn(info, 0);
            int autoIncrement = 0;
            sqlite3_table_column_metadata(db, "main", table_.c_str(), name.c_str(), nullptr,
                                          nullptr, nullptr, nullptr, &autoIncrement);
            columns_.push_back(columnFromDeclaredType(name, textColumn(info, 1), autoIncrement));
        }
    }

    const std::string quotedTable = quotedName(table_);
    impl_->plainFrom = " FROM " + quotedTable;
    impl_->from = impl_->plainFrom;
    impl_->selectList = "rowid";
    for (const Column& column : columns_) impl_->selectList += ", " + quotedName(column.name);

    if (!indexName.empty()) {
        Statement indexes(db, "SELECT name FROM pragma_index_list(?1)");
        indexes.bind(1, Value{table_});
        std::string index;
        while (indexes.step()) {
            if (sameName(textColumn(indexes, 0), indexName)) index = textColumn(indexes, 0);
        }
        if (index.empty())
            throw EngineError(code::kIndexMissing,
                              {"Index '" + indexName + "' does not exist on table '" + table_ + "'"});
        Statement keys(db, "SELECT name FROM pragma_index_info(?1) WHERE seqno = 0");
        keys.bind(1, Value{index});
        keyColumn_ = keys.step() ? columnIndex(textColumn(keys, 0)) : -1;
        if (keyColumn_ < 0)
            throw EngineError(code::kIndexMissing,
                              {"Index '" + index + "' of table '" + table_ +
                               "' does not start with a column"});
        impl_->key = quotedName(columns_[keyColumn_].name);
        impl_->from += " INDEXED BY " + quotedName(index);
    }
    impl_->lockFile = folder + "/" + lowerCase(table_) + ".lck";
    impl_->databaseFile = folder + "/" + Database::kFileName;
}

// The statements go before the connection they were prepared on.
TableCursor::~TableCursor() = default;

void TableCursor::setRange(std::optional<Value> value) {
    if (value && keyColumn_ < 0)
        throw EngineError(code::kIndexMissing,
                          {"Table '" + table_ + "' is opened without an index and has no range"});
    range_ = std::move(value);
}

std::optional<Row> TableCursor::first() {
    std::vector<Row> rows;
    if (!range_) impl_->read(CursorQuery::First, {}, 1, columns_, rows);
    else if (!isNull(*range_)) impl_->read(CursorQuery::RangeFirst, {*range_}, 1, columns_, rows);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<Row> TableCursor::last() {
    std::vector<Row> rows;
    if (!range_) impl_->read(CursorQuery::Last, {}, 1, columns_, rows);
    else if (!isNull(*range_)) impl_->read(CursorQuery::RangeLast, {*range_}, 1, columns_, rows);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::vector<Row> TableCursor::next(const Row& from, int count) {
    std::vector<Row> rows;
    Impl& d = *impl_;
    const Value id{from.rowid};
    if (range_) {
        if (!isNull(*range_)) d.read(CursorQuery::RangeNext, {*range_, id}, count, columns_, rows);
    } else if (d.key.empty()) {
        d.read(CursorQuery::RowidNext, {id}, count, columns_, rows);
    } else if (const Value key = keyOf(from); isNull(key)) {
        d.read(CursorQuery::EmptyKeyNext, {id}, count, columns_, rows);
        d.read(CursorQuery::FirstKeyed, {}, count - static_cast<int>(rows.size()), columns_, rows);
    } else {
        d.read(CursorQuery::KeyNext, {key, id}, count, columns_, rows);
    }
    return rows;
}

std::vector<Row> TableCursor::prior(const Row& from, int count) {
    std::vector<Row> rows;
    Impl& d = *impl_;
    const Value id{from.rowid};
    if (range_) {
        if (!isNull(*range_)) d.read(CursorQuery::RangePrior, {*range_, id}, count, columns_, rows);
    } else if (d.key.empty()) {
        d.read(CursorQuery::RowidPrior, {id}, count, columns_, rows);
    } else if (const Value key = keyOf(from); isNull(key)) {
        d.read(CursorQuery::EmptyKeyPrior, {id}, count, columns_, rows);
    } else {
        d.read(CursorQuery::KeyPrior, {key, id}, count, columns_, rows);
        d.read(CursorQuery::LastEmptyKey, {}, count - static_cast<int>(rows.size()), columns_, rows);
    }
    return rows;
}

std::optional<Row> TableCursor::fetch(std::int64_t rowid) {
    std::vector<Row> rows;
    if (!range_) impl_->read(CursorQuery::ByRowid, {Value{rowid}}, 1, columns_, rows);
    else if (!isNull(*range_))
        impl_->read(CursorQuery::ByRowidInRange, {Value{rowid}, *range_}, 1, columns_, rows);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

Value TableCursor::keyOf(const Row& row) {
    if (row.values.size() == columns_.size()) return row.values[keyColumn_];
    // A row known only by its rowid: its key as stored.
    std::vector<Row> stored;
    impl_->read(CursorQuery::ByRowid, {Value{row.rowid}}, 1, columns_, stored);
    return stored.empty() ? Value{} : stored.front().values[keyColumn_];
}

void TableCursor::requireModifiable() const {
    if (readOnly_)
        throw EngineError(code::kReadOnly, {"Table '" + table_ + "' is read-only"});
}

// The columns a write sets: all but the autoincrement one, which the engine assigns.
std::vector<int> TableCursor::writtenColumns(const std::vector<Value>& values) const {
    if (values.size() != columns_.size())
        throw std::invalid_argument("row for table '" + table_ + "' has " +
                                    std::to_string(values.size()) + " values, expected " +
                                    std::to_string(columns_.size()));
    std::vector<int> written;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].type != ColumnType::AutoIncrement) written.push_back(static_cast<int>(i));
    return written;
}

std::int64_t TableCursor::insert(const std::vector<Value>& values) {
    requireModifiable();
    const std::vector<int> written = writtenColumns(values);
    std::string names, markers;
    std::vector<Value> params;
    for (int i : written) {
        names += (names.empty() ? "" : ", ") + quotedName(columns_[i].name);
        markers += markers.empty() ? "?" : ", ?";
        params.push_back(values[i]);
    }
    const std::string table = quotedName(table_);
    const std::string sql = written.empty()
                                ? "INSERT INTO " + table + " DEFAULT VALUES"
                                : "INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")";
    impl_->change(sql, params, nullptr);
    return sqlite3_last_insert_rowid(impl_->db);
}

void TableCursor::update(std::int64_t rowid, const std::vector<Value>& values) {
    update(rowid, values, writtenColumns(values));
}

void TableCursor::update(std::int64_t rowid, const std::vector<Value>& values,
                         const std::vector<int>& changedColumns) {
    requireModifiable();
    const std::vector<int> writable = writtenColumns(values);
    std::string assignments;
    std::vector<Value> params;
    for (int i : changedColumns) {
        if (std::find(writable.begin(), writable.end(), i) == writable.end()) continue;
        assignments += (assignments.empty() ? "" : ", ") + quotedName(columns_[i].name) + " = ?";
        params.push_back(values[i]);
    }
    if (params.empty()) return;
    params.emplace_back(rowid);
    impl_->change("UPDATE " + quotedName(table_) + " SET " + assignments + " WHERE rowid = ?", params,
                  "The record was deleted by another user");
}

void TableCursor::remove(std::int64_t rowid) {
    requireModifiable();
    impl_->change("DELETE FROM " + quotedName(table_) + " WHERE rowid = ?", {Value{rowid}},
                  "The record was deleted by another user");
}

std::unique_ptr<RecordLock> TableCursor::lock(std::int64_t rowid) {
    requireModifiable();
    return std::make_unique<RecordLock>(impl_->lockFile, impl_->databaseFile, rowid);
}

}  // namespace engine
