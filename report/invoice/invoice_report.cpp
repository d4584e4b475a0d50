/*
 * Wires the invoice report to a Query. The constructor points the query at its database with the
 * statement for invoice 1, then installs a QueryRows source and the total's print handler.
 * openInvoice swaps in a statement for a typed number and opens it.
 */
#include "invoice_report.h"

#include "integer_text.h"
#include "invoice_layout.h"
#include "query.h"
#include "query_rows.h"

namespace report {

InvoiceReport::InvoiceReport(Query& query, const QString& database, PrintHandler printTotal,
                             QObject* parent)
    : Report(invoiceLayout(), parent), query_(query) {
    query_.setDatabaseName(database);
    query_.setSql(creationStatement());
    setRowSource(std::make_unique<QueryRows>(query_));
    setPrintHandler(kTotalBoxName, std::move(printTotal));
}

void InvoiceReport::openInvoice(const QString& typedNumber) {
    // numberLine runs before the query is touched. If it throws std::invalid_argument for a bad
    // number, the query's statement stays as it was.
    const QString lineOfNumber = numberLine(typedNumber);
    // Kept so that a failed open can restore the previous statement before the exception passes
    // on.
    const QStringList before = query_.sql();
    query_.clearSql();
    for (const QString& line : requestLinesBeforeNumber()) query_.addSql(line);
    query_.addSql(lineOfNumber);
    for (const QString& line : requestLinesAfterNumber()) query_.addSql(line);
    try {
        query_.openStreamed();
    } catch (...) {
        query_.setSql(before);
        throw;
    }
    // The pages are named from the parsed value, while the SQL keeps the typed text: "$1F" names
    // them "Nota Fiscal 31".
    const auto number = toInt32(typedNumber);
    setDocumentName(number ? invoiceDocumentName(*number) : QString());
}

}  // namespace report
