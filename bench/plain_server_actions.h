#pragma once
// The baseline of the server benchmark: a plain libpq program doing what a screen's action
// needs with the fewest statements, each one PQexecParams (one round trip), and nothing else:
// it knows the tables' columns, so opening a table costs it nothing; a move, a re-read, a new
// row, the product list's first or last screen and the report are one statement each; an edit
// is two, the record lock taken together with the row's read when it starts, and the update
// together with the unlock at its post.

#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

class PlainServer {
public:
    explicit PlainServer(const std::string& uri)
        : connection_(PQconnectdb(uri.c_str()), &PQfinish) {
        if (PQstatus(connection_.get()) != CONNECTION_OK)
            throw std::runtime_error(std::string("plain libpq: ") +
                                     PQerrorMessage(connection_.get()));
    }

    // Each returns the row identity of the row it read (0 for none).
    long long first() { return rowOf(exec(kColumns + "ORDER BY nf_rowid LIMIT 1")); }
    long long last() { return rowOf(exec(kColumns + "ORDER BY nf_rowid DESC LIMIT 1")); }
    long long prior(long long row) {
        return rowOf(exec(kColumns + "WHERE nf_rowid < $1 ORDER BY nf_rowid DESC LIMIT 1", {row}));
    }
    long long next(long long row) {
        return rowOf(exec(kColumns + "WHERE nf_rowid > $1 ORDER BY nf_rowid LIMIT 1", {row}));
    }
    long long fetch(long long row) { return rowOf(exec(kColumns + "WHERE nf_rowid = $1", {row})); }

    // The record lock of the engine's kind (a session advisory lock on the table and row) and
    // the row, in one statement; then the change and the unlock in another.
    void edit(long long row, const std::string& description) {
        const Result locked = exec("SELECT pg_try_advisory_lock(" + kLockKeys +
                                       "), nf_rowid, produto, descricao FROM produto "
                                       "WHERE nf_rowid = $1",
                                   {row});
        if (PQntuples(locked.get()) != 1 || std::string(PQgetvalue(locked.get(), 0, 0)) != "t")
            throw std::runtime_error("plain libpq: the row was not locked");
        const Result posted = exec("WITH changed AS (UPDATE produto SET descricao = $2 "
                                   "WHERE nf_rowid = $1 RETURNING 1) "
                                   "SELECT (SELECT count(*) FROM changed), pg_advisory_unlock(" +
                                       kLockKeys + ")",
                                   {row}, {description});
        if (std::string(PQgetvalue(posted.get(), 0, 0)) != "1")
            throw std::runtime_error("plain libpq: the row was not changed");
    }

    long long insertProduct() {
        return rowOf(exec("INSERT INTO produto (produto, valor) VALUES ('Produto novo', 12.5) "
                          "RETURNING nf_rowid"));
    }
    void execute(const std::string& sql) { exec(sql); }
    // The product list's first or last screen, in the name index's order; its row count.
    int listFirst(int rows) {
        return count(exec(kColumns + kByName + " LIMIT " + std::to_string(rows)));
    }
    int listLast(int rows) {
        return count(exec(kColumns + kByNameBackwards + " LIMIT " + std::to_string(rows)));
    }
    int select(const std::string& sql) { return count(exec(sql)); }

private:
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
    static inline const std::string kColumns =
        "SELECT nf_rowid, id_produto, produto, descricao, valor, obs, status FROM produto ";
    static inline const std::string kByName = "ORDER BY produto NULLS FIRST, nf_rowid";
    static inline const std::string kByNameBackwards =
        "ORDER BY produto DESC NULLS LAST, nf_rowid DESC";
    static inline const std::string kLockKeys =
        "hashtext('produto'), ($1::bigint % 2147483647)::int";

    Result exec(const std::string& sql, const std::vector<long long>& rows = {},
                const std::vector<std::string>& texts = {}) {
        std::vector<std::string> values;
        for (const long long row : rows) values.push_back(std::to_string(row));
        values.insert(values.end(), texts.begin(), texts.end());
        std::vector<const char*> pointers;
        for (const std::string& value : values) pointers.push_back(value.c_str());
        Result result(PQexecParams(connection_.get(), sql.c_str(),
                                   static_cast<int>(pointers.size()), nullptr, pointers.data(),
                                   nullptr, nullptr, 0),
                      &PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw std::runtime_error(std::string("plain libpq: ") +
                                     PQerrorMessage(connection_.get()));
        return result;
    }
    static long long rowOf(const Result& result) {
        return PQntuples(result.get()) ? std::stoll(PQgetvalue(result.get(), 0, 0)) : 0;
    }
    static int count(const Result& result) { return PQntuples(result.get()); }

    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
};

}  // namespace bench
