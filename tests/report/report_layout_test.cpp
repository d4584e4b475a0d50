// Laying out the invoice report: which bands land on which page, what each prints, the fit
// rule at the bottom of the page and the empty case.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "invoice_layout.h"
#include "invoice_rows.h"
#include "invoice_total.h"
#include "pdf_export.h"
#include "pdf_text.h"
#include "report_producer.h"
#include "text_export.h"

using namespace report;
using namespace report_testing;

namespace {

// The rows are taken by value, so each call gets its own InvoiceRows.
ReportDocument produceInvoice(InvoiceRows rows) {
    return produceDocument(invoiceLayout(), rows, {{kTotalBoxName, &writeInvoiceTotal}});
}

// The indexes are positions in page.bands, the same numbers Primitive::band holds.
std::vector<int> bandIndexes(const Page& page, BandKind kind) {
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(page.bands.size()); ++i)
        if (page.bands[i].kind == kind) found.push_back(i);
    return found;
}

TEST(InvoiceReport, PrintsThreeItemsAndTheirTotal) {
    // Kept alive for the whole test, so amounts print as "R$ 10,00", with a decimal comma.
    BrazilianNumbers brazil;
    const ReportDocument document = produceInvoice(
        InvoiceRows(7, {{1, "Caderno", 10.00}, {2, "Caneta", 2.50}, {4, "Borracha", 1.25}}));

    ASSERT_EQ(document.pages.size(), 1u);
    const Page& page = document.pages[0];
    const std::vector<int> title = bandIndexes(page, BandKind::Title);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(page.texts(title[0]), (QStringList{"Nota Fiscal", "7"}));
    const std::vector<int> header = bandIndexes(page, BandKind::ColumnHeader);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(page.texts(header[0]),
              (QStringList{"Unidade", "Quantidade", "Descricao", "Vlr Unitário", "Total"}));

    const std::vector<int> details = bandIndexes(page, BandKind::Detail);
    ASSERT_EQ(details.size(), 3u);
    // A detail line prints quantity, description, price and line total, with no currency on the
    // line total. The total is 10 + 5 + 5 = 20.
    EXPECT_EQ(page.texts(details[0]), (QStringList{"1", "Caderno", "R$ 10,00", "10"}));
    EXPECT_EQ(page.texts(details[1]), (QStringList{"2", "Caneta", "R$ 2,50", "5"}));
    EXPECT_EQ(page.texts(details[2]), (QStringList{"4", "Borracha", "R$ 1,25", "5"}));

    const std::vector<int> summary = bandIndexes(page, BandKind::Summary);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(page.texts(summary[0]), QStringList{"R$ 20,00"});
    EXPECT_EQ(page.bands.back().kind, BandKind::PageFooter);
    EXPECT_EQ(page.bands.back().top, mm(262.26));
}

TEST(InvoiceReport, LeavesTheUnidadeColumnBlank) {
    const ReportDocument document = produceInvoice(InvoiceRows(1, manyItems(3)));
    const Page& page = document.pages[0];
    // The page margin of 10 mm plus the box's left of 6.35 mm. No detail text may start there.
    const Length unidadeLeft = mm(10.0) + mm(6.35);
    for (int band : bandIndexes(page, BandKind::Detail)) {
        for (const Primitive& item : page.items) {
            if (item.band != band) continue;
            EXPECT_NE(item.area.left, unidadeLeft) << item.text.toStdString();
        }
    }
}

// Each box paints its area white before its text; a description running into the unit-price
// box is cut off where that box starts.
TEST(InvoiceReport, ClipsALongDescriptionAtTheUnitPriceBox) {
    // "Descricao muito longa " has 22 characters; three copies give 66, cut to 60.
    const QString longText = QString("Descricao muito longa ").repeated(3).left(60);
    const ReportDocument document = produceInvoice(InvoiceRows(1, {{1, longText, 1}}));
    const Page& page = document.pages[0];
    const int detail = bandIndexes(page, BandKind::Detail).at(0);
    int seen = 0;
    for (const Primitive& item : page.items) {
        if (item.band == detail && item.kind == Primitive::Kind::Text && item.text == longText) {
            // The clip ends where the unit-price box begins: margin plus 112.18 mm.
            EXPECT_EQ(item.clip.right(), mm(10.0) + mm(112.18));
            ++seen;
        }
    }
    EXPECT_EQ(seen, 1);
}

// The unit price, the line total and the grand total print whole, however wide: a text wider
// than its box stays on one line inside it, drawn condensed, on the page and in the PDF.
struct WideAmounts {
    const char* name;
    Item item;
    const char* price;
    const char* lineTotal;
    const char* total;
};

class Amounts : public ::testing::TestWithParam<WideAmounts> {};

// Each of the three boxes must hold exactly one text. Its clip is the box's area and its area
// keeps the box's width even when the text is wider. It is condensed only when its measured width
// exceeds the box.
TEST_P(Amounts, PrintWholeInsideTheirBoxes) {
    BrazilianNumbers brazil;
    const WideAmounts& amounts = GetParam();
    const ReportDocument document = produceInvoice(InvoiceRows(1, {amounts.item}));
    const Page& page = document.pages.at(0);
    const QString printed[] = {amounts.price, amounts.lineTotal, amounts.total};
    const BandKind bands[] = {BandKind::Detail, BandKind::Detail, BandKind::Summary};
    const char* boxNames[] = {"QRDBText4", "QRDBText5", "QRExpr1"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(boxNames[k]);
        const int band = bandIndexes(page, bands[k]).at(0);
        const BandDef& bandDef = *invoiceLayout().band(bands[k]);
        const BoxDef& box = *std::find_if(bandDef.boxes.begin(), bandDef.boxes.end(),
                                          [&](const BoxDef& b) { return b.name == boxNames[k]; });
        // The box's page area: the 10 mm margin plus the box's left, and the band's top plus the
        // box's top.
        const Area boxArea{mm(10.0) + box.left, page.bands[band].top + box.top, box.width, box.height};
        int seen = 0;
        for (const Primitive& item : page.items) {
            if (item.kind != Primitive::Kind::Text || item.band != band || item.area.left != boxArea.left)
                continue;
            ++seen;
            EXPECT_EQ(item.text, printed[k]);
            EXPECT_EQ(item.clip, boxArea);
            EXPECT_EQ(item.area.width, box.width);
            EXPECT_EQ(item.condensed, item.textWidth > box.width);
        }
        EXPECT_EQ(seen, 1);
    }

    QTemporaryDir dir;
    savePdfFile(document, dir.filePath("amounts.pdf"));
    const QStringList words = pdfText(dir.filePath("amounts.pdf")).split(QRegularExpression("\\s+"));
    // The PDF text is split on whitespace, so "R$ 1,25" is looked for as "1,25".
    EXPECT_TRUE(words.contains(QString(amounts.price).section(' ', 1))) << amounts.price;
    EXPECT_TRUE(words.contains(amounts.lineTotal)) << amounts.lineTotal;
    EXPECT_TRUE(words.contains(QString(amounts.total).section(' ', 1))) << amounts.total;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Amounts,
    ::testing::Values(
        WideAmounts{"Narrow", {4, "Borracha", 1.25}, "R$ 1,25", "5", "R$ 5,00"},
        WideAmounts{"LargestQuantity", {2147483647, "Clipe", 1}, "R$ 1,00", "2147483647",
                    "R$ 2147483647,00"},
        WideAmounts{"ScientificLineTotal", {1000, "Navio", 2651214357033.78},
                    "R$ 2.651.214.357.033,78", "2,65121435703378E15", "R$ 2651214357033780,00"}),
    [](const ::testing::TestParamInfo<WideAmounts>& info) { return std::string(info.param.name); });

// A stored text longer than its field (written by another program) prints as much as the field
// holds.
TEST(InvoiceReport, CutsAStoredTextToItsFieldSize) {
    // 100000 copies of 12 characters make 1,200,000 characters; only the field's 60 may print.
    const QString stored = QString("Caneta azul ").repeated(100000);
    const ReportDocument document = produceInvoice(InvoiceRows(1, {{2, stored, 2.5}}));
    const Page& page = document.pages.at(0);
    const int detail = bandIndexes(page, BandKind::Detail).at(0);
    // Index 1 is the description, after the quantity. value() gives an empty string if it is
    // missing, so the test fails instead of crashing.
    EXPECT_EQ(page.texts(detail).value(1), stored.left(60));
}

TEST(InvoiceReport, WithoutRowsPrintsTitleABlankLineAndTheSummary) {
    // Invoice 99 with no items at all. Its number is not printed, as the check below shows.
    const ReportDocument document = produceInvoice(InvoiceRows(99, {}));
    ASSERT_EQ(document.pages.size(), 1u);
    const Page& page = document.pages[0];
    std::vector<BandKind> kinds;
    for (const PlacedBand& band : page.bands) kinds.push_back(band.kind);
    EXPECT_EQ(kinds, (std::vector<BandKind>{BandKind::Title, BandKind::Detail, BandKind::Summary,
                                            BandKind::PageFooter}));
    EXPECT_EQ(page.texts(), QStringList{"Nota Fiscal"});  // no number, no headings, no total
}

// The detail line fits while its height is below the room left above the page footer; every
// further page starts with the headings; the summary moves on when it does not fit.
struct PagingCase {
    int items;
    std::vector<int> detailsPerPage;
    int summaryPage;
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, PlacesBandsOnPages) {
    const PagingCase& expected = GetParam();
    const ReportDocument document = produceInvoice(InvoiceRows(1, manyItems(expected.items)));

    ASSERT_EQ(document.pages.size(), expected.detailsPerPage.size());
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        const Page& page = document.pages[p];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // The title appears only on page 1, so the headings are band 1 there and band 0 on later
        // pages.
        EXPECT_EQ(page.countBands(BandKind::Title), p == 0 ? 1 : 0);
        EXPECT_EQ(page.countBands(BandKind::ColumnHeader), 1);
        EXPECT_EQ(page.bands[p == 0 ? 1 : 0].kind, BandKind::ColumnHeader);
        EXPECT_EQ(page.countBands(BandKind::Detail), expected.detailsPerPage[p]);
        EXPECT_EQ(page.countBands(BandKind::Summary), int(p) + 1 == expected.summaryPage ? 1 : 0);
        EXPECT_EQ(page.bands.back().kind, BandKind::PageFooter);
        EXPECT_EQ(page.bands.back().top, mm(262.26));
        for (const PlacedBand& band : page.bands) {
            if (band.kind == BandKind::PageFooter) continue;
            EXPECT_LE(band.top + band.height, mm(262.26));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ItemCounts, Paging,
    ::testing::Values(PagingCase{38, {38}, 1}, PagingCase{39, {39, 0}, 2},
                      PagingCase{79, {39, 40}, 2}, PagingCase{80, {39, 41, 0}, 3},
                      PagingCase{81, {39, 41, 1}, 3}),
    [](const ::testing::TestParamInfo<PagingCase>& info) {
        return std::to_string(info.param.items) + "Items";
    });

// Each page goes to its sink as soon as it is laid out, not once every row was read.
TEST(InvoiceReport, HandsEachPageOverAsSoonAsItIsLaidOut) {
    // Counts every next() call, so the sink can see how many rows had been read when each page was
    // handed over.
    class CountingRows : public InvoiceRows {
    public:
        using InvoiceRows::InvoiceRows;
        void next() override {
            InvoiceRows::next();
            ++read;
        }
        int read = 0;
    } rows(1, manyItems(80));
    class Recorder : public PageSink {
    public:
        explicit Recorder(const CountingRows& rows) : rows_(rows) {}
        // The page itself is dropped; only the number of rows read at that moment is recorded.
        void pageFinished(Page&&) override { readAtPage.push_back(rows_.read); }
        std::vector<int> readAtPage;

    private:
        const CountingRows& rows_;
    } sink(rows);
    // No print handlers are needed, since only the timing of the pages is checked.
    ReportProducer(invoiceLayout(), rows, {}).run(sink);
    // Page 1 is handed over after 39 of the 80 rows, not after all of them. Pages 2 and 3 follow
    // the 80-item paging case {39, 41, 0}.
    EXPECT_EQ(sink.readAtPage, (std::vector<int>{39, 80, 80}));
}

// The text export's run measures no single-line text, and its text is the same.
TEST(InvoiceReport, TextWithoutGlyphWidthsIsTheSameText) {
    BrazilianNumbers brazil;
    std::vector<Item> items = manyItems(44);
    items[2].description = "Descricao muito longa que passa por baixo do preco unitario e do total";
    items.push_back({2147483647, "Clipe", 1000});
    const PrintHandlers handlers{{kTotalBoxName, &writeInvoiceTotal}};
    // Each run builds fresh rows, so both measuring modes read all the items from the start.
    const auto produce = [&](Measuring measuring) {
        InvoiceRows rows(3, items);
        ReportDocument document;
        DocumentSink sink(document);
        ReportProducer(invoiceLayout(), rows, handlers, measuring).run(sink);
        return document;
    };
    const ReportDocument lines = produce(Measuring::LinesOnly);
    for (const Page& page : lines.pages)
        for (const Primitive& item : page.items) EXPECT_EQ(item.textWidth, 0) << item.text.toStdString();
    // The exported text is the same in both modes, so glyph widths never change the text export.
    EXPECT_EQ(documentText(lines), documentText(produce(Measuring::Glyphs)));
}

}  // namespace
