// The invoice's pages as a reader sees them: the PDF of a two-page invoice with an over-long
// description and a grand total wider than its box, rendered small, matches the reference pages
// (reference/), drawn by the painter that set a font and a clip for every text, within a small
// pixel tolerance.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "invoice_layout.h"
#include "invoice_rows.h"
#include "invoice_total.h"
#include "pdf_export.h"
#include "report_producer.h"

using namespace report;
using namespace report_testing;

namespace {

constexpr int kDotsPerInch = 50;

std::vector<Item> renderedItems() {
    std::vector<Item> items = manyItems(44);
    items[2].description = "Descricao muito longa que passa por baixo do preco unitario e do total";
    items.push_back({2147483647, "Clipe", 1000});  // the total is drawn condensed
    return items;
}

// Pixels whose grey differs by more than a quarter of the scale.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++count;
    return count;
}

TEST(InvoiceRendering, LooksLikeTheReferencePages) {
    BrazilianNumbers brazil;
    InvoiceRows rows(3, renderedItems());
    const ReportDocument document =
        produceDocument(invoiceLayout(), rows, {{kTotalBoxName, &writeInvoiceTotal}});
    ASSERT_EQ(document.pages.size(), 2u);

    QTemporaryDir dir;
    savePdfFile(document, dir.filePath("invoice.pdf"));
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-r", QString::number(kDotsPerInch), "-gray", "-png",
                                dir.filePath("invoice.pdf"), dir.filePath("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished() && pdftoppm.exitCode() == 0);

    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const QImage rendered(dir.filePath(QString("page-%1.png").arg(page)));
        const QImage reference(QString(NF_REPORT_REFERENCE_DIR "/invoice-page%1.png").arg(page));
        ASSERT_FALSE(reference.isNull());
        ASSERT_EQ(rendered.size(), reference.size());
        EXPECT_LE(differingPixels(rendered, reference), rendered.width() * rendered.height() / 4000);
    }
}

}  // namespace
