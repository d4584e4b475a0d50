// The two statements that paste typed text unquoted, and the engine's one-statement check,
// over an in-memory database with the tables they name:
// - a text the add-item guard lets through makes an INSERT of exactly one row whose invoice
//   number is a finite number;
// - a text the print screen's number rules let through makes a report query that reads and
//   never writes, or one the engine refuses (the "$" forms are parameter markers); any other
//   text never becomes a report query;
// - any SQL text the one-statement check accepts holds one statement and no parameter marker.
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

#include "engine/engine_error.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/statement.h"
#include "integer_text.h"
#include "item_statement.h"
#include "report_query.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

sqlite3* database() {
    static engine::SqliteConnection connection(":memory:", engine::SqliteConnection::Mode::ReadWrite);
    static const bool ready = [] {
        connection.exec(
            "create table pessoa (Id_Cliente INTEGER, Nome CHAR(50));"
            "create table endereco (Id_Endereco INTEGER PRIMARY KEY AUTOINCREMENT, "
            "  Id_Cliente INTEGER, Tipo_Logradouro CHAR(10), Logradouro CHAR(50), "
            "  Complemento CHAR(30), Bairro CHAR(30), Cidade CHAR(30), UF CHAR(2));"
            "create table nota_fiscal (Id_Nota_Fiscal INTEGER PRIMARY KEY AUTOINCREMENT, "
            "  Numero_NF NUMBER, Id_Cliente INTEGER, Id_Endereco INTEGER, Data CHAR(8));"
            "create table produto (Id_Produto INTEGER PRIMARY KEY AUTOINCREMENT, "
            "  Produto CHAR(30), Descricao CHAR(60), Valor MONEY);"
            "create table item (Id_Item INTEGER PRIMARY KEY AUTOINCREMENT, "
            "  Id_Nota_Fiscal INTEGER, Id_Produto INTEGER, Quantidade NUMBER, Status NUMBER);"
            "insert into pessoa values (1, 'A');"
            "insert into endereco (Id_Cliente) values (1);"
            "insert into nota_fiscal (Numero_NF, Id_Cliente, Id_Endereco) values (7, 1, 1);"
            "insert into produto (Produto, Valor) values ('P', 2.5);"
            "insert into item (Id_Nota_Fiscal, Id_Produto, Quantidade) values (7, 1, 3);");
        return true;
    }();
    (void)ready;
    return connection.handle();
}

std::string joined(const QStringList& lines) {
    std::string sql;
    for (const QString& line : lines) sql += line.toStdString() + "\r\n";
    return sql;
}

std::int64_t count(sqlite3* db, const char* sql) {
    engine::Statement statement(db, sql);
    statement.step();
    return std::get<std::int64_t>(statement.value(0, engine::ColumnType::Integer));
}

void checkItemInsert(sqlite3* db, const QString& text) {
    if (!itemstatement::isPlainNumberLiteral(text)) return;
    const std::int64_t before = count(db, "select count(*) from item");
    engine::Statement insert = engine::prepareSingle(db, joined(itemstatement::insertLines(text, "1", "3")));
    check(!insert.step());
    check(sqlite3_changes(db) == 1 && count(db, "select count(*) from item") == before + 1);
    engine::Statement written(db, "select Id_Nota_Fiscal from item order by Id_Item desc limit 1");
    check(written.step());
    const int type = sqlite3_column_type(written.handle(), 0);
    check(type == SQLITE_INTEGER || (type == SQLITE_FLOAT &&
                                     std::isfinite(sqlite3_column_double(written.handle(), 0))));
    written = engine::Statement();
    engine::Statement(db, "delete from item where Id_Item > 1").step();
}

void checkReportQuery(sqlite3* db, const QString& text) {
    const auto number = report::toInt32(text);
    QStringList lines;
    try {
        lines = report::requestStatement(text);
    } catch (const std::invalid_argument&) {
        check(!number);
        return;
    }
    check(number.has_value());
    try {
        engine::Statement query = engine::prepareSingle(db, joined(lines));
        check(sqlite3_stmt_readonly(query.handle()) && sqlite3_column_count(query.handle()) == 13);
        while (query.step()) check(sqlite3_column_int64(query.handle(), 0) == *number);
    } catch (const engine::EngineError&) {
        check(text.contains(u'$'));
    }
}

void checkOneStatement(sqlite3* db, const std::string& sql) {
    try {
        engine::Statement statement = engine::prepareSingle(db, sql);
        check(sqlite3_bind_parameter_count(statement.handle()) == 0);
    } catch (const engine::EngineError&) {
        return;
    }
    // What SQLite finds after the first statement holds none of its own (SQLite may call it
    // malformed: it never runs it).
    sqlite3_stmt* first = nullptr;
    const char* tail = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &first, &tail) == SQLITE_OK);
    sqlite3_finalize(first);
    const char* end = sql.c_str() + sql.size();
    while (tail && tail < end && *tail) {
        sqlite3_stmt* next = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &next, &tail);
        sqlite3_finalize(next);
        check(next == nullptr);
        if (rc != SQLITE_OK) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sqlite3* db = database();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    checkItemInsert(db, text);
    checkReportQuery(db, text);
    checkOneStatement(db, bytes);
    return 0;
}
