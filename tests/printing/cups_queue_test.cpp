// Printing to a real CUPS queue: the cups-pdf queue that scripts/start-cups-queue.sh adds
// writes each job as a PDF file, which pdftotext reads back. Where no such queue was set up
// the test is skipped and says so; .ci/run sets it up, so there it always runs.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "invoice_layout.h"
#include "invoice_total.h"
#include "report.h"
#include "report_printer.h"
#include "report/invoice_rows.h"
#include "support/modal.h"

using namespace report;
using testing_support::whenModal;

namespace {

// The print dialog's list of printers: the combo box that offers the queue.
QComboBox* printerList(QWidget* dialog, const QString& queue) {
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        if (combo->findText(queue) >= 0) return combo;
    return nullptr;
}

QStringList pdfFiles(const QString& folder) {
    return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// The PDF of the next job, once the scheduler has finished every job of the queue.
QString nextPdf(const QString& folder, const QStringList& before, const QString& queue) {
    for (int tries = 0; tries < 600; ++tries) {
        QProcess jobs;
        jobs.start("lpstat", {"-o", queue});
        jobs.waitForFinished();
        QStringList after = pdfFiles(folder);
        for (const QString& name : before) after.removeAll(name);
        if (jobs.readAllStandardOutput().trimmed().isEmpty() && after.size() == 1)
            return QDir(folder).filePath(after.front());
        QTest::qWait(100);
    }
    return {};
}

QString pdfText(const QString& path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

TEST(CupsQueue, TheDialogKeepsTheChosenQueueAndTheInvoicePrintsThroughIt) {
    const QString queue = qEnvironmentVariable("NOTAFISCAL_TEST_CUPS_QUEUE");
    const QString out = qEnvironmentVariable("NOTAFISCAL_TEST_CUPS_OUT");
    if (queue.isEmpty())
        GTEST_SKIP() << "no CUPS queue here: eval \"$(scripts/start-cups-queue.sh)\" as root "
                        "sets one up (.ci/run does)";
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue))
        << queue.toStdString() << " is not among the printers Qt sees";

    Report invoice(invoiceLayout());
    invoice.setRowSource(
        std::make_unique<report_testing::InvoiceRows>(5, report_testing::manyItems(80)));
    invoice.setPrintHandler(kTotalBoxName, &writeInvoiceTotal);
    ReportPrinter printing;

    // The dialog lists the queue; the one chosen there stays with the report.
    QString listed;
    whenModal([&](QWidget* dialog) {
        if (QComboBox* printers = printerList(dialog, queue)) {
            printers->setCurrentIndex(printers->findText(queue));
            listed = printers->currentText();
        }
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    printing.setup(nullptr, 3);
    ASSERT_EQ(listed, queue);
    EXPECT_EQ(printing.printer().printerName(), queue);
    EXPECT_EQ(printing.printer().outputFormat(), QPrinter::NativeFormat);

    QString shownAgain;
    whenModal([&](QWidget* dialog) {
        if (QComboBox* printers = printerList(dialog, queue)) shownAgain = printers->currentText();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    printing.setup(nullptr, 3);
    EXPECT_EQ(shownAgain, queue);
    EXPECT_EQ(printing.printer().printerName(), queue);

    const QStringList before = pdfFiles(out);
    printing.print(invoice);
    const QString pdf = nextPdf(out, before, queue);
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing into " << out.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count('\f'), 3) << text.toStdString();  // three pages
    EXPECT_TRUE(text.contains("Nota Fiscal"));
    EXPECT_TRUE(text.contains("Item 1 "));
    EXPECT_TRUE(text.contains("Item 80"));
    EXPECT_TRUE(text.contains("R$ 80,00")) << text.toStdString();
}

}  // namespace
