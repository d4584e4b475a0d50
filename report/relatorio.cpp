/*
 * Builds the invoice print screen: a button, a number field, a query, the invoice report over that
 * query and the report's preview. A click runs through the guard to BitBtn1Click, which first
 * brings any open preview to the front, then checks the typed number before carregar_query opens
 * the invoice and previews it. Both handlers swallow every exception, so a failed request leaves
 * the screen as it was.
 */
#include "relatorio.h"

#include <QLineEdit>

#include "event_guard.h"
#include "integer_text.h"
#include "invoice_report.h"
#include "invoice_total.h"
#include "preview_window.h"
#include "push_button.h"
#include "query.h"
#include "relatorio_texts.h"
#include "report_preview.h"

TForm6* Form6 = nullptr;

// Members are built in their declaration order, so Query1 exists before Report1 takes it by
// reference, and Report1 exists before Preview1 takes it.
TForm6::TForm6(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      BitBtn1(new PushButton(relatoriotexts::previewButton, this)),
      Edit1(new QLineEdit(relatoriotexts::initialNumber, this)),
      Query1(new Query(QStringLiteral("Query1"), this)),
      Report1(new report::InvoiceReport(*Query1, report::kReportDatabase,
                                        [this](QString& value) { QRExpr1Print(value); }, this)),
      Preview1(new report::ReportPreview(*Report1, this)) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(relatoriotexts::caption);
    setFixedSize(470, 58);

    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(72, 16, 209, 25);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(328, 16, 114, 21);
    setTabOrder(BitBtn1, Edit1);
    BitBtn1->setFocus();

    Report1->setObjectName(QStringLiteral("Report1"));
    Preview1->setObjectName(QStringLiteral("Preview1"));

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
}

void TForm6::BitBtn1Click() {
    try {
        // One preview at a time: the report has one query, which a second request would
        // rebuild under the open window (and under its print command).
        if (report::PreviewWindow* open = Preview1->openPreview()) {
            open->raise();
            open->activateWindow();
            return;
        }
        const auto number = report::toInt32(Edit1->text());
        // A text that yields no number, or a number of 0 or below (for example "0" or "-5"), ends
        // the request with nothing opened.
        if (!number || *number <= 0) return;
        carregar_query();
    } catch (...) {
    }
}

void TForm6::carregar_query() {
    try {
        // openInvoice is given the text as typed, not the parsed number, so the statement sees
        // exactly what the field holds.
        Report1->openInvoice(Edit1->text());
        Preview1->preview(this);
    } catch (...) {
    }
}

void TForm6::QRExpr1Print(QString& value) { report::writeInvoiceTotal(value); }
