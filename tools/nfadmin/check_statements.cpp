// nfadmin check: the statements the program composes, run as the program runs them.
#include <QStringList>

#include "check_reads.h"
#include "check_steps.h"
#include "engine/database.h"
#include "engine/statement.h"
#include "engine/write_transaction.h"
#include "item_statement.h"
#include "report_query.h"

namespace nfadmin::check {
namespace {

// The text the engine receives from a query: every line ended by "\r\n".
std::string engineText(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString();
}

const char* const kNumber = "1";

}  // namespace

void runStatements(engine::Database& database, Problems& problems) {
    attempt(problems, "the product list", [&] {
        readEnds(*database.openQuery(engineText(itemstatement::productListLines())));
    });
    if (!database.readOnly()) {
        attempt(problems, "the add-item INSERT", [&] {
            const std::string sql =
                engineText(itemstatement::insertLines(kNumber, kNumber, kNumber));
            engine::Statement insert = engine::prepareSingle(database.handle(), sql);
            const engine::WriteTransaction neverCommitted(database.handle());
            insert.step();
            insert.reset();  // finished before the rollback
        });
    }
    attempt(problems, std::string("the report query for invoice ") + kNumber, [&] {
        readEnds(*database.openQuery(engineText(report::requestStatement(kNumber))));
    });
}

}  // namespace nfadmin::check
