// The invoice report reads its query as it lays the rows out: the pages, their breaks and the
// total are those of the same report over the query read whole, on each storage, also when the
// rows are released at the first row because the sink lets the event loop run.
#include <gtest/gtest.h>

#include "display_list.h"
#include "invoice_layout.h"
#include "invoice_report.h"
#include "invoice_rows.h"
#include "query.h"
#include "query_rows.h"
#include "report.h"
#include "support/temp_database.h"

using testing_support::StorageKind;
using testing_support::TempDatabase;

namespace {

constexpr int kItems = 2000;  // some 45 pages

// Keeps the pages; optionally says it lets the event loop run, so the rows are released.
class KeepingSink : public report::DocumentSink {
public:
    KeepingSink(report::ReportDocument& document, bool letsEventsRun)
        : DocumentSink(document), letsEventsRun_(letsEventsRun) {}
    bool letsEventsRun() const override { return letsEventsRun_; }

private:
    bool letsEventsRun_;
};

class StreamedReport : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        SKIP_SERVER_CASE_WITHOUT_SERVER(GetParam());
        database.emplace(TempDatabase::Content::Tables, GetParam());
        database->exec("INSERT INTO pessoa (Id_Cliente, Nome) VALUES (1, 'Maria da Silva')");
        database->exec("INSERT INTO endereco (Id_Endereco, Id_Cliente, Logradouro) VALUES (1, 1, 'Rua A')");
        database->exec("INSERT INTO nota_fiscal (Numero_NF, Id_Cliente, Id_Endereco, Data) VALUES "
                       "(3, 1, 1, '01012024')");
        database->exec("INSERT INTO produto (Id_Produto, Produto, Descricao, Valor) VALUES "
                       "(1, 'A', 'Caderno', 10.10), (2, 'B', 'Caneta azul', 2.35), "
                       "(3, 'C', 'Descricao longa que passa por baixo do preco unitario', 0.07)");
        database->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       QString::number(kItems) +
                       ") INSERT INTO item (Id_Nota_Fiscal, Id_Produto, Quantidade) "
                       "SELECT 3, i % 3 + 1, i % 7 + 1 FROM n");
    }

    // The invoice report as the print screen and nfadmin make it: its query streamed.
    report::ReportDocument streamed(bool letsEventsRun) {
        Query query(QStringLiteral("Query1"));
        report::InvoiceReport invoice(query);
        invoice.openInvoice(QStringLiteral("3"));
        report::ReportDocument document;
        KeepingSink sink(document, letsEventsRun);
        EXPECT_TRUE(invoice.run(sink));
        return document;
    }

    // The same layout and total over the same statement read whole when it opens.
    report::ReportDocument readWhole() {
        Query query(QStringLiteral("Query1"));
        query.setDatabaseName(report::kReportDatabase);
        query.setSql(report::requestStatement(QStringLiteral("3")));
        query.open();
        report::Report whole(report::invoiceLayout());
        whole.setRowSource(std::make_unique<report::QueryRows>(query));
        whole.setPrintHandler(report::kTotalBoxName, &report::writeInvoiceTotal);
        report::ReportDocument document;
        KeepingSink sink(document, false);
        EXPECT_TRUE(whole.run(sink));
        return document;
    }

    report_testing::BrazilianNumbers brazil;
    std::optional<TempDatabase> database;
};

INSTANTIATE_FOR_BOTH_STORAGES(StreamedReport);

double lineTotal(int i) {
    const double prices[] = {10.10, 2.35, 0.07};
    return prices[i % 3] * (i % 7 + 1);
}

}  // namespace

TEST_P(StreamedReport, PagesAndTotalAreThoseOfTheWholeRead) {
    const report::ReportDocument whole = readWhole();
    ASSERT_GT(whole.pages.size(), 40u);
    double sum = 0;
    for (int i = 1; i <= kItems; ++i) sum += lineTotal(i);
    ASSERT_TRUE(whole.pages.back().texts().contains(report::invoiceTotalText(sum)))
        << whole.pages.back().texts().join('|').toStdString();

    for (bool letsEventsRun : {false, true}) {
        SCOPED_TRACE(letsEventsRun ? "released at the first row" : "streamed to the end");
        const report::ReportDocument read = streamed(letsEventsRun);
        ASSERT_EQ(read.pages.size(), whole.pages.size());
        for (std::size_t p = 0; p < whole.pages.size(); ++p)
            EXPECT_EQ(read.pages[p], whole.pages[p]) << "page " << p + 1;
    }
}

// A second run, as printing from the preview makes one, reads the rows the first one kept:
// the same pages.
TEST_P(StreamedReport, ASecondRunGivesTheSamePages) {
    Query query(QStringLiteral("Query1"));
    report::InvoiceReport invoice(query);
    invoice.openInvoice(QStringLiteral("3"));
    report::ReportDocument first, second;
    KeepingSink firstSink(first, true), secondSink(second, false);
    ASSERT_TRUE(invoice.run(firstSink));
    database->exec("INSERT INTO item (Id_Nota_Fiscal, Id_Produto, Quantidade) VALUES (3, 1, 1)");
    ASSERT_TRUE(invoice.run(secondSink));
    EXPECT_EQ(second, first);
}
