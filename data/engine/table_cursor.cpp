/*
 * Carries out the keyset cursor's moves and writes over a TableAccess. Each move picks one
 * CursorQuery by whether a range is set, whether the table has an index and whether the starting
 * row's key is empty, and binds the range value, key and rowid as its parameters. A move to the
 * first or last row may keep the storage's read-ahead rows, which next() and prior() from that
 * same row reuse briefly; setRange, fetch, every write and the next end move drop them. Writes
 * check the read-only flag, leave out autoincrement columns and return a stored row only when it
 * surely lies in the range.
 */
#include "table_cursor.h"

#include <algorithm>
#include <stdexcept>

#include "engine_error.h"
#include "engine_texts.h"

namespace engine {
namespace {

// How long rows read ahead answer moves: the moment a screen takes to ask for its rows.
constexpr std::chrono::milliseconds kReadAheadLife{500};

}  // namespace

TableCursor::TableCursor(std::unique_ptr<TableAccess> access, bool readOnly)
    : access_(std::move(access)), readOnly_(readOnly) {}

TableCursor::~TableCursor() = default;

void TableCursor::read(CursorQuery query, const std::vector<Value>& params, int limit,
                       std::vector<Row>& out) {
    // A limit of 0 or less skips the storage: a follow-up query asks for what the first one left
    // of count, which may be nothing, e.g. count 3 with 3 rows already read asks for 0.
    if (limit > 0) access_->read(query, params, limit, out);
}

void TableCursor::setRange(std::optional<Value> value) {
    if (value && keyColumn() < 0)
        throw EngineError(code::kIndexMissing,
                          {"Table '" + tableName() + "' is opened without an index and has no range"});
    range_ = std::move(value);
    // Read-ahead rows were read under the old range and cannot answer moves under the new one.
    readAhead_.reset();
}

std::optional<Row> TableCursor::end(CursorQuery whole, CursorQuery inRange, bool first) {
    readAhead_.reset();
    const int ahead = access_->readAhead();
    std::vector<Row> rows;
    // An empty range value matches no row, so no query runs and the result is nullopt.
    if (!range_) read(whole, {}, 1 + ahead, rows);
    else if (!isNull(*range_)) read(inRange, {*range_}, 1 + ahead, rows);
    if (rows.empty()) return std::nullopt;
    // The query asked for 1 + ahead rows, so fewer back means the end was reached: with ahead 20
    // and 8 rows back, the 7 kept are every row beyond the edge.
    if (ahead > 0) {
        readAhead_ = ReadAhead{rows.front(), first, {rows.begin() + 1, rows.end()},
                               static_cast<int>(rows.size()) < 1 + ahead,
                               std::chrono::steady_clock::now()};
    }
    return std::move(rows.front());
}

std::optional<Row> TableCursor::first() {
    return end(CursorQuery::First, CursorQuery::RangeFirst, true);
}

std::optional<Row> TableCursor::last() {
    return end(CursorQuery::Last, CursorQuery::RangeLast, false);
}

std::optional<std::vector<Row>> TableCursor::readAheadBeyond(const Row& from, int count,
                                                             bool forward) const {
    // Only a move from the very row the read-ahead was read with, same rowid and same values,
    // within kReadAheadLife of the read, is answered from it.
    if (!readAhead_ || from.rowid != readAhead_->edge.rowid ||
        from.values != readAhead_->edge.values ||
        std::chrono::steady_clock::now() - readAhead_->readAt > kReadAheadLife)
        return std::nullopt;
    // Nothing lies before the first row or after the last, so that direction answers empty without
    // a query.
    if (forward != readAhead_->first || count <= 0) return std::vector<Row>{};  // none beyond
    const auto& rows = readAhead_->rows;
    // More rows asked than kept, with the end not reached, needs the storage; otherwise the kept
    // rows, capped at count, are all there are.
    if (count > static_cast<int>(rows.size()) && !readAhead_->complete) return std::nullopt;
    return std::vector<Row>(rows.begin(),
                            rows.begin() + std::min(count, static_cast<int>(rows.size())));
}

std::vector<Row> TableCursor::next(const Row& from, int count) {
    if (auto known = readAheadBeyond(from, count, true)) return std::move(*known);
    std::vector<Row> rows;
    const Value id{from.rowid};
    if (range_) {
        if (!isNull(*range_)) read(CursorQuery::RangeNext, {*range_, id}, count, rows);
    } else if (keyColumn() < 0) {
        read(CursorQuery::RowidNext, {id}, count, rows);
    } else if (const Value key = keyOf(from); isNull(key)) {
        read(CursorQuery::EmptyKeyNext, {id}, count, rows);
        read(CursorQuery::FirstKeyed, {}, count - static_cast<int>(rows.size()), rows);
    } else {
        read(CursorQuery::KeyNext, {key, id}, count, rows);
    }
    return rows;
}

std::vector<Row> TableCursor::prior(const Row& from, int count) {
    if (auto known = readAheadBeyond(from, count, false)) return std::move(*known);
    std::vector<Row> rows;
    const Value id{from.rowid};
    if (range_) {
        if (!isNull(*range_)) read(CursorQuery::RangePrior, {*range_, id}, count, rows);
    } else if (keyColumn() < 0) {
        read(CursorQuery::RowidPrior, {id}, count, rows);
    } else if (const Value key = keyOf(from); isNull(key)) {
        read(CursorQuery::EmptyKeyPrior, {id}, count, rows);
    } else {
        read(CursorQuery::KeyPrior, {key, id}, count, rows);
        // Before the first keyed row lie the empty-key rows; LastEmptyKey fills what KeyPrior left
        // of count.
        read(CursorQuery::LastEmptyKey, {}, count - static_cast<int>(rows.size()), rows);
    }
    return rows;
}

std::optional<Row> TableCursor::fetch(std::int64_t rowid) {
    readAhead_.reset();  // a re-read asks for the rows as they are now
    std::vector<Row> rows;
    if (!range_) read(CursorQuery::ByRowid, {Value{rowid}}, 1, rows);
    else if (!isNull(*range_))
        read(CursorQuery::ByRowidInRange, {Value{rowid}, *range_}, 1, rows);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<Row> TableCursor::skip(const Row& from, std::int64_t distance) {
    if (distance < 1) return std::nullopt;
    std::vector<Row> rows;
    const Value id{from.rowid};
    // The offset counts rows passed over, one less than the distance: distance 1 gives the next
    // row, distance 10 passes 9.
    const Value passed{distance - 1};
    if (range_) {
        if (!isNull(*range_)) read(CursorQuery::RangeSkip, {*range_, id, passed}, 1, rows);
    } else if (keyColumn() < 0) {
        read(CursorQuery::RowidSkip, {id, passed}, 1, rows);
    } else if (const Value key = keyOf(from); isNull(key)) {
        read(CursorQuery::EmptyKeySkip, {id, passed}, 1, rows);
    } else {
        read(CursorQuery::KeySkip, {key, id, passed}, 1, rows);
    }
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

Value TableCursor::keyOf(const Row& row) {
    if (row.values.size() == columns().size()) return row.values[keyColumn()];
    // A row known only by its rowid: its key as stored.
    std::vector<Row> stored;
    read(CursorQuery::ByRowid, {Value{row.rowid}}, 1, stored);
    // A row gone from the table gives an empty key, which sends the move down the empty-key
    // queries.
    return stored.empty() ? Value{} : stored.front().values[keyColumn()];
}

void TableCursor::requireModifiable() const {
    if (readOnly_)
        throw EngineError(code::kReadOnly, {texts::tableReadOnly(tableName())});
}

// The columns a write sets: all but the autoincrement one, which the engine assigns.
std::vector<int> TableCursor::writtenColumns(const std::vector<Value>& values) const {
    if (values.size() != columns().size())
        throw std::invalid_argument("row for table '" + tableName() + "' has " +
                                    std::to_string(values.size()) + " values, expected " +
                                    std::to_string(columns().size()));
    std::vector<int> written;
    for (std::size_t i = 0; i < columns().size(); ++i)
        if (columns()[i].type != ColumnType::AutoIncrement) written.push_back(static_cast<int>(i));
    return written;
}

bool TableCursor::surelyInRange(const Row& row) const {
    if (!range_) return true;
    const auto key = static_cast<std::size_t>(keyColumn());
    if (key >= row.values.size()) return false;
    const Value& value = row.values[key];
    const auto number = [](const Value& v) -> std::optional<double> {
        if (const auto* whole = std::get_if<std::int64_t>(&v)) return static_cast<double>(*whole);
        if (const auto* real = std::get_if<double>(&v)) return *real;
        return std::nullopt;
    };
    // Numbers compare by value across integer and float, so key 3 matches range 3.0; anything else
    // must be equal, and an empty key never matches.
    if (const auto a = number(value), b = number(*range_); a && b) return *a == *b;
    return value == *range_ && !isNull(value);
}

std::int64_t TableCursor::insert(const std::vector<Value>& values) {
    return insertRow(values).rowid;
}

WrittenRow TableCursor::insertRow(const std::vector<Value>& values) {
    requireModifiable();
    readAhead_.reset();
    const std::vector<int> written = writtenColumns(values);
    std::vector<Value> params;
    for (int i : written) params.push_back(values[i]);
    WrittenRow stored = access_->insert(written, params);
    // A stored row outside the range is dropped, so the caller sees nullopt and goes to fetch(),
    // which gives nullopt for it too.
    if (stored.row && !surelyInRange(*stored.row)) stored.row.reset();
    return stored;
}

std::optional<Row> TableCursor::update(std::int64_t rowid, const std::vector<Value>& values) {
    return update(rowid, values, writtenColumns(values));
}

std::optional<Row> TableCursor::update(std::int64_t rowid, const std::vector<Value>& values,
                                       const std::vector<int>& changedColumns,
                                       const RecordLock* releasing) {
    requireModifiable();
    readAhead_.reset();
    const std::vector<int> writable = writtenColumns(values);
    std::vector<int> written;
    std::vector<Value> params;
    // Changed columns that are not writable, the autoincrement ones, are skipped; the rest are
    // written in the order given, and none left means no write and nullopt.
    for (int i : changedColumns) {
        if (std::find(writable.begin(), writable.end(), i) == writable.end()) continue;
        written.push_back(i);
        params.push_back(values[i]);
    }
    if (written.empty()) return std::nullopt;
    std::optional<Row> stored = access_->update(rowid, written, params, releasing);
    if (stored && !surelyInRange(*stored)) stored.reset();
    return stored;
}

void TableCursor::remove(std::int64_t rowid, const RecordLock* releasing) {
    requireModifiable();
    readAhead_.reset();
    access_->remove(rowid, releasing);
}

std::unique_ptr<RecordLock> TableCursor::lock(std::int64_t rowid) {
    requireModifiable();
    return access_->lock(rowid);
}

TableCursor::LockedRow TableCursor::lockAndFetch(std::int64_t rowid) {
    LockedRow locked{lock(rowid), std::nullopt};
    const std::optional<Row>* read = locked.lock->lockedRow();
    // The row read with the lock is kept when it is gone or surely in range; when the lock carries
    // none, or its range is in doubt, fetch() reads it after the lock is taken.
    if (read && (!*read || surelyInRange(**read))) locked.row = *read;
    else locked.row = fetch(rowid);
    return locked;
}

}  // namespace engine
