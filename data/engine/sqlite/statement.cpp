/*
 * Wraps one sqlite3_stmt. Construction prepares it, bind() turns engine values into SQLite
 * bindings, step() and reset() run it, and value() reads a column back as the engine's column type
 * asks. SQLite failures become EngineError. prepareSingle() prepares caller SQL and checks
 * SQLite's own parse against the engine's rule.
 */
#include "statement.h"

#include <cmath>
#include <sqlite3.h>

#include "engine/engine_error.h"
#include "engine/engine_texts.h"
#include "engine/sql_text.h"
#include "sqlite_connection.h"

namespace engine {

Statement::Statement(sqlite3* db, const std::string& sql) {
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // stmt_ is cleared before the throw; finalizing a null statement is a harmless no-op in
        // SQLite.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throwSqliteError(db, rc);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::operator=(Statement&& other) noexcept {
    // Self-move is skipped. Otherwise the held statement is finalized before this object takes
    // over the other's.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.release();
    }
    return *this;
}

sqlite3_stmt* Statement::release() {
    sqlite3_stmt* statement = stmt_;
    stmt_ = nullptr;
    return statement;
}

void Statement::bind(int position, const Value& value) {
    int rc = SQLITE_OK;
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        rc = sqlite3_bind_int64(stmt_, position, *whole);
    else if (const auto* real = std::get_if<double>(&value))
        rc = sqlite3_bind_double(stmt_, position, *real);
    else if (const auto* text = std::get_if<std::string>(&value))
        rc = sqlite3_bind_text(stmt_, position, text->data(), static_cast<int>(text->size()),
                               SQLITE_TRANSIENT);
    else
        rc = sqlite3_bind_null(stmt_, position);
    if (rc != SQLITE_OK) throwSqliteError(sqlite3_db_handle(stmt_), rc);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3* db = sqlite3_db_handle(stmt_);
    // The message is copied before reset, and reset leaves the statement ready to run again. Only
    // the low byte, the primary result code, is kept: SQLITE_IOERR_READ (266) becomes 10,
    // SQLITE_IOERR.
    const std::string text = sqlite3_errmsg(db);
    sqlite3_reset(stmt_);
    throw EngineError(code::kSqlite + (rc & 0xff), {text});
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Clearing the bindings after reset makes an unbound marker NULL on the next run, rather than
    // the last value bound there.
    sqlite3_clear_bindings(stmt_);
}

Value Statement::value(int column, ColumnType type) const {
    const int storage = sqlite3_column_type(stmt_, column);
    if (storage == SQLITE_NULL) return {};
    const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (type) {
    case ColumnType::AutoIncrement:
    case ColumnType::Integer:
        if (storage == SQLITE_INTEGER) return std::int64_t{sqlite3_column_int64(stmt_, column)};
        if (storage == SQLITE_FLOAT) {
            const double real = sqlite3_column_double(stmt_, column);
            // A whole float below 9.2e18 in size fits int64: 3.0 becomes 3, while 3.5 and 1e19
            // stay floats.
            if (std::trunc(real) == real && std::fabs(real) < 9.2e18)
                return static_cast<std::int64_t>(real);
            return real;
        }
        break;
    case ColumnType::Number:
    case ColumnType::Money:
        if (numeric) return sqlite3_column_double(stmt_, column);
        break;
    case ColumnType::Char:
        // Char always reads as text, so a stored 42 comes back as "42".
        break;
    case ColumnType::Other:
        if (storage == SQLITE_INTEGER) return std::int64_t{sqlite3_column_int64(stmt_, column)};
        if (storage == SQLITE_FLOAT) return sqlite3_column_double(stmt_, column);
        break;
    }
    // This is also reached for text or blobs in numeric columns. The length is taken after
    // sqlite3_column_text, so it counts the converted text, and a null pointer gives an empty
    // string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

Statement prepareSingle(sqlite3* db, const std::string& sql) {
    checkOneStatementWithoutMarkers(sql);
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
    // Taking ownership before any check means every throw below finalizes raw.
    Statement statement(raw);
    if (rc != SQLITE_OK) throwSqliteError(db, rc);
    // Where SQLite reads the text otherwise than the engine's rule, SQLite's reading refuses.
    if (!raw) throw EngineError(code::kSqlRefused, {texts::kNoStatement});
    // SQLite stops at the end of the first statement. The rest is refused only if it holds another
    // statement, so trailing spaces or comments pass.
    if (tail && holdsStatement(std::string(tail, sql.c_str() + sql.size())))
        throw EngineError(code::kSqlRefused, {texts::kOneStatementOnly});
    if (sqlite3_bind_parameter_count(raw) > 0)
        throw EngineError(code::kSqlRefused, {texts::kNoParameterMarkers});
    return statement;
}

}  // namespace engine
