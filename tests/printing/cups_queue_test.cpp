// Printing to a real CUPS queue: the cups-pdf queue that scripts/start-cups-queue.sh adds
// (its default paper A4) writes each job as a PDF file, which pdftotext and pdfinfo read back.
// Where no such queue was set up the tests are skipped and say so; .ci/run sets it up, so there
// they always run. The print dialog is Qt's own, driven through its real widgets and buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "invoice_layout.h"
#include "invoice_total.h"
#include "report.h"
#include "report/invoice_rows.h"
#include "report/pdf_text.h"
#include "report_printer.h"
#include "support/modal.h"
#include "support/print_to.h"

using namespace report;
using testing_support::whenModal;

namespace {

// The print dialog's list of printers: the combo box that offers the queue.
QComboBox* printerList(QWidget* dialog, const QString& queue) {
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        if (combo->findText(queue) >= 0) return combo;
    return nullptr;
}

// The folder's PDF files, each with the time it was written: a job whose file replaces one of
// an earlier run (cups-pdf names a titled job's file after its title) shows as a new entry.
QStringList pdfFiles(const QString& folder) {
    QStringList files;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.pdf"}, QDir::Files, QDir::Name))
        files << file.fileName() + '\t' + QString::number(file.lastModified().toMSecsSinceEpoch());
    return files;
}

// The jobs of the queue not yet finished, as lpstat lists them.
QString pendingJobs(const QString& queue) {
    QProcess jobs;
    jobs.start("lpstat", {"-o", queue});
    jobs.waitForFinished();
    return QString::fromUtf8(jobs.readAllStandardOutput()).trimmed();
}

// The PDF of the next job, once the scheduler has finished every job of the queue.
QString nextPdf(const QString& folder, const QStringList& before, const QString& queue) {
    for (int tries = 0; tries < 600; ++tries) {
        const bool idle = pendingJobs(queue).isEmpty();
        QStringList after = pdfFiles(folder);
        for (const QString& name : before) after.removeAll(name);
        if (idle && after.size() == 1) return QDir(folder).filePath(after.front().section('\t', 0, 0));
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

const char* const kNoQueue =
    "no CUPS queue here: eval \"$(scripts/start-cups-queue.sh)\" as root sets one up (.ci/run does)";

// The queue the tests print to and the folder where cups-pdf writes its jobs; empty where none
// was set up.
struct TestQueue {
    QString name = qEnvironmentVariable("NOTAFISCAL_TEST_CUPS_QUEUE");
    QString spool = qEnvironmentVariable("NOTAFISCAL_TEST_CUPS_OUT");
};

// The invoice of 80 items, three pages, named as the print screen names invoice 77.
std::unique_ptr<Report> invoiceSeventySeven() {
    auto invoice = std::make_unique<Report>(invoiceLayout());
    invoice->setRowSource(
        std::make_unique<report_testing::InvoiceRows>(77, report_testing::manyItems(80)));
    invoice->setPrintHandler(kTotalBoxName, &writeInvoiceTotal);
    invoice->setDocumentName("Nota Fiscal 77");
    return invoice;
}

QComboBox* printerChoice(QWidget* dialog) { return dialog->findChild<QComboBox*>("printers"); }

// The button that accepts the dialog, whatever it reads.
QAbstractButton* acceptButton(QWidget* dialog) {
    for (auto buttons : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) return button;
    return nullptr;
}

// Where the dialog sends the report: a queue by its name, or else "Print to File (PDF)", the
// dialog's last printer, with the file's name.
struct Destination {
    QString queue, file;
};

void choose(QWidget* dialog, const Destination& to) {
    QComboBox* printers = printerChoice(dialog);
    printers->setCurrentIndex(to.queue.isEmpty() ? printers->count() - 1 : printers->findText(to.queue));
    if (to.queue.isEmpty()) dialog->findChild<QLineEdit*>("filename")->setText(to.file);
}

// Opens the printer setup, lets `fill` set its widgets, and presses its accepting button.
void confirmSetup(ReportPrinter& printing, std::function<void(QWidget*)> fill) {
    whenModal([fill](QWidget* modal) {
        auto dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no print dialog";
            if (modal) modal->close();
            return;
        }
        fill(dialog);
        if (QAbstractButton* accept = acceptButton(dialog)) {
            accept->click();
        } else {
            ADD_FAILURE() << "the print dialog has no accepting button";
            dialog->reject();
        }
    });
    printing.setup(nullptr, 3);
}

// The setup opens on the printer in effect, the file or the queue, and confirming it with only
// the copies changed keeps that printer: the next print goes there. Its button reads as
// confirming the settings and prints nothing.
TEST(CupsQueue, TheSetupReopensOnThePrinterInEffectAndConfirmingItKeepsIt) {
    const TestQueue queue;
    if (queue.name.isEmpty()) GTEST_SKIP() << kNoQueue;
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "file" : "queue");
        QTemporaryDir dir;
        const QString file = dir.filePath("invoice.pdf");
        const Destination chosen =
            toFile ? Destination{QString(), file} : Destination{queue.name, QString()};
        ReportPrinter printing;
        const QStringList spooled = pdfFiles(queue.spool);
        QString button;
        confirmSetup(printing, [&](QWidget* dialog) {
            choose(dialog, chosen);
            button = acceptButton(dialog)->text();
        });
        EXPECT_EQ(button, "OK");
        EXPECT_EQ(pendingJobs(queue.name), "");
        EXPECT_EQ(pdfFiles(queue.spool), spooled);
        EXPECT_TRUE(QDir(dir.path()).isEmpty());

        // Opened again: cancelled, then confirmed with two copies.
        for (const bool confirm : {false, true}) {
            QString shownPrinter, fileEntry, shownFile;
            bool fileEnabled = false;
            whenModal([&](QWidget* dialog) {
                QComboBox* printers = printerChoice(dialog);
                shownPrinter = printers->currentText();
                fileEntry = printers->itemText(printers->count() - 1);
                auto fileName = dialog->findChild<QLineEdit*>("filename");
                shownFile = fileName->text();
                fileEnabled = fileName->isEnabled();
                dialog->findChild<QSpinBox*>("copies")->setValue(2);
                auto buttons = dialog->findChild<QDialogButtonBox*>();
                if (confirm)
                    acceptButton(dialog)->click();
                else
                    buttons->button(QDialogButtonBox::Cancel)->click();
            });
            printing.setup(nullptr, 3);
            EXPECT_EQ(shownPrinter, toFile ? fileEntry : queue.name);
            if (toFile) {
                EXPECT_EQ(shownFile, file);
                EXPECT_TRUE(fileEnabled);
            }
            QPrinter& printer = printing.printer();
            EXPECT_EQ(printer.outputFormat(), toFile ? QPrinter::PdfFormat : QPrinter::NativeFormat);
            EXPECT_EQ(printer.outputFileName(), chosen.file);
            if (!toFile) {
                EXPECT_EQ(printer.printerName(), queue.name);
            }
            EXPECT_EQ(printer.copyCount(), confirm ? 2 : 1);
        }

        const auto invoice = invoiceSeventySeven();
        const QStringList before = pdfFiles(queue.spool);
        printing.print(*invoice);
        if (toFile) {
            EXPECT_EQ(report_testing::printedPages(file).size(), 6u);  // two copies
            EXPECT_EQ(pendingJobs(queue.name), "");
            EXPECT_EQ(pdfFiles(queue.spool), before);
        } else {
            EXPECT_FALSE(nextPdf(queue.spool, before, queue.name).isEmpty());
        }
    }
}

// The report's paper is Letter (612 x 792 points), whatever the setup or the queue's default
// paper, A4 here, says.
TEST(CupsQueue, ThePaperIsTheReportsWhateverTheSetupOrTheQueueSays) {
    const TestQueue queue;
    if (queue.name.isEmpty()) GTEST_SKIP() << kNoQueue;
    ASSERT_EQ(QPrinterInfo::printerInfo(queue.name).defaultPageSize().id(), QPageSize::A4)
        << "the queue's default paper should be A4";
    QTemporaryDir dir;
    const QString file = dir.filePath("invoice.pdf");
    const struct {
        const char* name;
        bool setup;
        Destination to;
    } cases[] = {
        {"QueueWithoutSetup", false, {queue.name, QString()}},
        {"QueueChosenInTheSetup", true, {queue.name, QString()}},
        {"FileChosenInTheSetup", true, {QString(), file}},
    };

    for (const auto& printed : cases) {
        SCOPED_TRACE(printed.name);
        ReportPrinter printing;
        if (printed.setup)
            confirmSetup(printing, [&](QWidget* dialog) { choose(dialog, printed.to); });
        else
            printing.printer().setPrinterName(queue.name);
        const auto invoice = invoiceSeventySeven();
        const QStringList before = pdfFiles(queue.spool);
        printing.print(*invoice);
        const QString pdf = printed.to.queue.isEmpty() ? file : nextPdf(queue.spool, before, queue.name);
        EXPECT_EQ(report_testing::pdfInfo(pdf).pageSize, "612 x 792");
    }
}

// The setup's reverse order box: the queue gets the last page first.
TEST(CupsQueue, TheOrderChosenInTheSetupIsTheOrderPrinted) {
    const TestQueue queue;
    if (queue.name.isEmpty()) GTEST_SKIP() << kNoQueue;
    const struct {
        const char* name;
        bool reverse;
        std::vector<int> pages;
    } cases[] = {{"FirstPageFirst", false, {1, 2, 3}}, {"LastPageFirst", true, {3, 2, 1}}};

    for (const auto& order : cases) {
        SCOPED_TRACE(order.name);
        ReportPrinter printing;
        confirmSetup(printing, [&](QWidget* dialog) {
            choose(dialog, {queue.name, QString()});
            dialog->findChild<QCheckBox*>("reverse")->setChecked(order.reverse);
        });
        const auto invoice = invoiceSeventySeven();
        const QStringList before = pdfFiles(queue.spool);
        printing.print(*invoice);
        EXPECT_EQ(report_testing::printedPages(nextPdf(queue.spool, before, queue.name)), order.pages);
    }
}

// A job is named after its invoice: the queue's cups-pdf names its file after the job and gives
// the PDF the name as its Title; a PDF printed to a file has the name as its Title and the
// program as its Creator.
TEST(CupsQueue, AJobIsNamedAfterItsInvoice) {
    const TestQueue queue;
    if (queue.name.isEmpty()) GTEST_SKIP() << kNoQueue;
    const auto invoice = invoiceSeventySeven();

    ReportPrinter toQueue;
    toQueue.printer().setPrinterName(queue.name);
    const QStringList before = pdfFiles(queue.spool);
    toQueue.print(*invoice);
    const QString spooled = nextPdf(queue.spool, before, queue.name);
    EXPECT_TRUE(QFileInfo(spooled).fileName().startsWith("Nota_Fiscal_77")) << spooled.toStdString();
    EXPECT_TRUE(report_testing::pdfInfo(spooled).title.contains("Nota Fiscal 77"));

    QTemporaryDir dir;
    const QString file = dir.filePath("invoice.pdf");
    ReportPrinter toFile;
    confirmSetup(toFile, [&](QWidget* dialog) { choose(dialog, {QString(), file}); });
    toFile.print(*invoice);
    const report_testing::PdfInfo info = report_testing::pdfInfo(file);
    EXPECT_EQ(info.title, "Nota Fiscal 77");
    EXPECT_EQ(info.creator, "notafiscal");
}

}  // namespace
