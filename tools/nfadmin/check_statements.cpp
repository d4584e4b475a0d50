// nfadmin check: the statements the program composes, run as the program runs them.
#include <QStringList>

#include "check_reads.h"
#include "check_steps.h"
#include "engine/server/server_connection.h"
#include "engine/server/server_storage.h"
#include "engine/sqlite/sqlite_storage.h"
#include "engine/sqlite/statement.h"
#include "engine/sqlite/write_transaction.h"
#include "item_statement.h"
#include "report_query.h"

namespace nfadmin::check {
namespace {

// The text the engine receives from a query: every line ended by "\r\n".
std::string engineText(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString();
}

const char* const kNumber = "1";

// Runs one statement inside a transaction that is rolled back, on either storage.
void runUncommitted(engine::Storage& storage, const std::string& sql) {
    if (auto* server = dynamic_cast<engine::ServerStorage*>(&storage)) {
        engine::ServerConnection& connection = server->connection();
        connection.exec("BEGIN");
        try {
            connection.exec(sql);
        } catch (...) {
            if (connection.connected()) connection.exec("ROLLBACK");
            throw;
        }
        connection.exec("ROLLBACK");
        return;
    }
    auto& database = dynamic_cast<engine::SqliteStorage&>(storage);
    engine::Statement statement = engine::prepareSingle(database.handle(), sql);
    const engine::WriteTransaction neverCommitted(database.handle());
    statement.step();
    statement.reset();  // finished before the rollback
}

}  // namespace

void runStatements(engine::Storage& database, Problems& problems) {
    attempt(problems, "the product list", [&] {
        readEnds(*database.openQuery(engineText(itemstatement::productListLines())));
    });
    if (!database.readOnly()) {
        attempt(problems, "the add-item INSERT", [&] {
            runUncommitted(database,
                           engineText(itemstatement::insertLines(kNumber, kNumber, kNumber)));
        });
    }
    attempt(problems, std::string("the report query for invoice ") + kNumber, [&] {
        readEnds(*database.openQuery(engineText(report::requestStatement(kNumber))));
    });
}

}  // namespace nfadmin::check
