/*
 * Builds the invoice layout from fixed positions in millimetres and hands it out as one shared
 * constant. label, dataText and band turn millimetre values into lengths with mm() and fill the
 * definitions. makeInvoiceLayout lists the title, column header, detail, summary and page footer
 * bands in that order. invoiceLayout builds the layout on its first call.
 */
#include "invoice_layout.h"

namespace report {

namespace {

// A Label box whose text is `caption`. Each millimetre value is rounded to whole hundredths, so
// 79.64 becomes 7964.
BoxDef label(const char* name, const QString& caption, double left, double top, double width,
             double height, BoxAlignment alignment, bool autoSize, FontDef font = {}) {
    BoxDef box;
    box.name = QString::fromLatin1(name);
    box.kind = BoxKind::Label;
    box.text = caption;
    box.left = mm(left);
    box.top = mm(top);
    box.width = mm(width);
    box.height = mm(height);
    box.font = std::move(font);
    box.alignment = alignment;
    box.autoSize = autoSize;
    return box;
}

// The same as label, except that the text names the field the box shows.
BoxDef dataText(const char* name, const QString& field, double left, double top, double width,
                double height, BoxAlignment alignment, bool autoSize, FontDef font = {}) {
    BoxDef box = label(name, field, left, top, width, height, alignment, autoSize, std::move(font));
    box.kind = BoxKind::DataText;
    return box;
}

BandDef band(BandKind kind, const char* name, double height) {
    BandDef b;
    b.kind = kind;
    b.name = QString::fromLatin1(name);
    b.height = mm(height);
    return b;
}

ReportLayout makeInvoiceLayout() {
    using A = BoxAlignment;
    ReportLayout layout;
    // Letter paper with 10 mm margins leaves 215.9 - 20 = 195.9 mm across, of which the bands use
    // 195.79 mm.
    layout.paperWidth = mm(215.9);
    layout.paperHeight = mm(279.4);
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = mm(10.0);
    layout.font = {QStringLiteral("Arial"), 10};
    layout.printIfEmpty = true;
    layout.bandWidth = mm(195.79);

    BandDef title = band(BandKind::Title, "TitleBand1", 10.58);
    title.boxes = {
        label("QRLabel1", QStringLiteral("Nota Fiscal"), 79.64, 1.06, 36.51, 8.73, A::Left, true,
              {QStringLiteral("Arial"), 20}),
        dataText("QRDBText7", QStringLiteral("numero_nf"), 131.23, 3.18, 24.61, 6.35, A::Left,
                 true, {QStringLiteral("Arial"), 15}),
    };

    BandDef header = band(BandKind::ColumnHeader, "ColumnHeaderBand1", 10.58);
    header.boxes = {
        label("QRLabel2", QStringLiteral("Unidade"), 6.88, 4.23, 12.70, 4.50, A::Left, true),
        label("QRLabel3", QStringLiteral("Quantidade"), 29.63, 4.23, 17.73, 4.50, A::Left, true),
        label("QRLabel4", QStringLiteral("Descricao"), 50.80, 4.23, 15.61, 4.50, A::Left, true),
        label("QRLabel5", QStringLiteral("Vlr Unitário"), 112.18, 4.23, 26.19, 4.50, A::Center,
              false),
        label("QRLabel6", QStringLiteral("Total"), 141.82, 4.23, 28.31, 4.50, A::Center, false),
    };

    // The amounts: never broken at their blank, never cut; drawn condensed when too wide.
    const auto amount = [](BoxDef box) {
        box.condenseToFit = true;
        return box;
    };

    // The amount boxes are right aligned with a fixed width, since autoSize is false.
    BandDef detail = band(BandKind::Detail, "DetailBand1", 5.82);
    detail.boxes = {
        // Bound to a field named like the box itself, which the query does not have: the
        // column under "Unidade" stays blank.
        dataText("QRDBText1", QStringLiteral("QRDBText1"), 6.35, 0.53, 18.52, 4.50, A::Left, true),
        dataText("QRDBText2", QStringLiteral("quantidade"), 29.63, 0.53, 16.93, 4.50, A::Left, true),
        dataText("QRDBText3", QStringLiteral("descricao"), 50.80, 0.53, 15.08, 4.50, A::Left, true),
        amount(dataText("QRDBText4", QStringLiteral("valor"), 112.18, 0.53, 26.46, 4.50, A::Right,
                        false)),
        amount(dataText("QRDBText5", QStringLiteral("valor * quantidade"), 141.82, 0.53, 28.58,
                        4.50, A::Right, false)),
    };

    BandDef summary = band(BandKind::Summary, "SummaryBand1", 6.35);
    summary.topFrameWidth = mm(0.35);
    // The text is the expression as written, and sumFactors names the two fields whose product is
    // summed. kind is set to Expression after label() made the box a Label. The name equals
    // kTotalBoxName, so the print handler that InvoiceReport installs applies to this box.
    BoxDef total = label("QRExpr1", QStringLiteral("SUM(Query1.valor * quantidade)"), 141.82, 1.06,
                         28.84, 4.50, A::Right, false);
    total.kind = BoxKind::Expression;
    total.sumFactors = {QStringLiteral("valor"), QStringLiteral("quantidade")};
    summary.boxes = {amount(total)};

    BandDef footer = band(BandKind::PageFooter, "PageFooterBand1", 7.14);

    layout.bands = {title, header, detail, summary, footer};
    return layout;
}

}  // namespace

// Built on the first call and shared by every caller. Initialising a function-local static is
// thread-safe.
const ReportLayout& invoiceLayout() {
    static const ReportLayout layout = makeInvoiceLayout();
    return layout;
}

// A negative number keeps its sign: -5 gives "Nota Fiscal -5".
QString invoiceDocumentName(qint32 number) { return kInvoiceDocumentName.arg(number); }

}  // namespace report
