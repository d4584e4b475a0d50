#pragma once
// The invoice report, put together in one place for the print screen and nfadmin report: the
// report query on its database, the invoice layout over the query's rows with the total's
// print-time rule, and the query's statement rebuilt and opened for one invoice number.

#include "invoice_total.h"
#include "report.h"
#include "report_query.h"

class Query;

namespace report {

class InvoiceReport : public Report {
    Q_OBJECT
public:
    // `query` becomes the report query: on `database`, closed, holding the statement for
    // invoice 1. The total is written by `printTotal`: the invoice total's rule, or a handler
    // of the caller's own that applies it.
    explicit InvoiceReport(Query& query, const QString& database = kReportDatabase,
                           PrintHandler printTotal = &writeInvoiceTotal, QObject* parent = nullptr);

    // Rebuilds the query's statement for the invoice number `typedNumber`, a text toInt32
    // accepts, line by line with the text as typed; opens the query and names the pages after
    // the invoice. A failure passes on; a statement that fails to open gives way to the one
    // the query held before, which the main menu opens before each showing of the print screen.
    // The query is opened streamed (its rows read as the report reaches them): it holds its
    // statement until a run reads its rows or releaseRows() is called.
    void openInvoice(const QString& typedNumber);

private:
    Query& query_;
};

}  // namespace report
