// The preview window: it opens over the produced pages, turns pages by its keys, saves and
// loads report files, prints (again after a failed or cancelled print), and returns control
// when it is closed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include "invoice_layout.h"
#include "invoice_rows.h"
#include "invoice_total.h"
#include "pdf_text.h"
#include "preview_window.h"
#include "print_progress.h"
#include "report.h"
#include "report_error.h"
#include "report_preview.h"
#include "support/modal.h"

using namespace report;
using namespace report_testing;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() : invoice(invoiceLayout()), previewing(invoice) {
        invoice.setRowSource(std::make_unique<InvoiceRows>(5, manyItems(80)));  // three pages
        invoice.setPrintHandler(kTotalBoxName, &writeInvoiceTotal);
    }

    // Runs `whileOpen` once the preview waits for the user; the preview must then be closed.
    void preview(std::function<void(PreviewWindow&)> whileOpen) {
        int shown = 0;
        auto connection = QObject::connect(&previewing, &ReportPreview::previewReady, [&](PreviewWindow* window) {
            ++shown;
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "preview not active";
            whileOpen(*window);
            if (!window->isClosed()) {
                ADD_FAILURE() << "preview left open";
                window->close();
            }
        });
        previewing.preview();
        QObject::disconnect(connection);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(previewing.openPreview(), nullptr);
    }

    Report invoice;
    ReportPreview previewing;
};

TEST_F(PreviewTest, TurnsPagesByKeysAndClosesWithEscape) {
    preview([](PreviewWindow& window) {
        EXPECT_TRUE(window.isMaximized());
        EXPECT_TRUE(window.windowTitle().isEmpty());
        EXPECT_TRUE(window.action("ZoomToWidth")->isChecked());
        EXPECT_EQ(window.statusText(), "Page 1 of 3");

        const struct {
            QKeyCombination key;
            const char* status;
        } presses[] = {
            {Qt::Key_PageDown, "Page 2 of 3"},           {Qt::Key_PageDown, "Page 3 of 3"},
            {Qt::Key_PageDown, "Page 3 of 3"},           {Qt::Key_PageUp, "Page 2 of 3"},
            {Qt::Key_Home, "Page 1 of 3"},               {Qt::Key_End, "Page 3 of 3"},
            {Qt::CTRL | Qt::Key_PageUp, "Page 1 of 3"},  {Qt::CTRL | Qt::Key_PageDown, "Page 3 of 3"},
        };
        for (const auto& press : presses) {
            QTest::keyClick(&window, press.key.key(), press.key.keyboardModifiers());
            EXPECT_EQ(window.statusText(), press.status) << QKeySequence(press.key).toString().toStdString();
        }
        QTest::keyClick(&window, Qt::Key_Escape);
    });
}

TEST_F(PreviewTest, AFailedLoadKeepsThePagesAndAGoodOneReplacesThem) {
    QTemporaryDir dir;
    preview([&](PreviewWindow& window) {
        const ReportDocument produced = window.document();
        window.saveTo(dir.filePath("three.nfr"));

        QFile truncated(dir.filePath("truncated.nfr"));
        ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
        QFile whole(dir.filePath("three.nfr"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        truncated.write(whole.readAll().chopped(40));
        truncated.close();

        window.showPage(1);
        EXPECT_THROW(window.loadFrom(dir.filePath("truncated.nfr")), ReportError);
        EXPECT_THROW(window.loadFrom(dir.filePath("absent.nfr")), ReportError);
        EXPECT_EQ(window.document(), produced);
        EXPECT_EQ(window.statusText(), "Page 2 of 3");

        window.loadFrom(dir.filePath("three.nfr"));
        EXPECT_EQ(window.document(), produced);
        EXPECT_EQ(window.statusText(), "Page 1 of 3");
        window.action("Close")->trigger();
    });
}

// Events run between rows: closing the window while pages are produced ends the run there.
TEST_F(PreviewTest, ClosingTheWindowWhileProducingStopsTheRun) {
    int ready = 0;
    QObject::connect(&previewing, &ReportPreview::previewReady, [&] { ++ready; });
    QTimer::singleShot(0, [this] {
        ASSERT_NE(previewing.openPreview(), nullptr);
        EXPECT_TRUE(previewing.openPreview()->producing());
        previewing.openPreview()->close();
    });
    previewing.preview();
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(previewing.openPreview(), nullptr);
}

// Printing produces the report again from the first row, onto the printer's chosen pages.
// Copies the print system does not make are painted: collated, the range over again;
// uncollated, each page repeated. In the reverse order the last page comes first.
struct PrintCase {
    const char* name;
    int copies;
    bool collate;
    std::vector<int> pages;
    bool lastPageFirst = false;
};

class Printing : public PreviewTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(Printing, PrintsTheChosenPagesAndCopies) {
    QTemporaryDir dir;
    QPrinter& printer = previewing.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setCopyCount(GetParam().copies);
    printer.setCollateCopies(GetParam().collate);
    printer.setPageOrder(GetParam().lastPageFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);

    preview([&](PreviewWindow& window) {
        window.action("Print")->trigger();
        window.close();
    });

    EXPECT_EQ(printedPages(dir.filePath("printed.pdf")), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, Printing,
    ::testing::Values(PrintCase{"OneCopy", 1, true, {2, 3}},
                      PrintCase{"TwoCollated", 2, true, {2, 3, 2, 3}},
                      PrintCase{"TwoUncollated", 2, false, {2, 2, 3, 3}},
                      PrintCase{"OneCopyLastPageFirst", 1, true, {3, 2}, true},
                      PrintCase{"TwoCollatedLastPageFirst", 2, true, {3, 2, 3, 2}, true},
                      PrintCase{"TwoUncollatedLastPageFirst", 2, false, {3, 3, 2, 2}, true}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// The pages print and save as PDF under the report's name, and a loaded report file's pages
// under the name they were saved with; the PDF's Creator is the program.
TEST_F(PreviewTest, PagesPrintAndSaveUnderTheirName) {
    QTemporaryDir dir;
    QPrinter& printer = previewing.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    invoice.setDocumentName("Nota Fiscal 5");
    preview([&](PreviewWindow& window) {
        window.saveTo(dir.filePath("five.nfr"));
        window.saveTo(dir.filePath("saved.pdf"));
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        window.action("Print")->trigger();
        window.close();
    });
    invoice.setDocumentName("Nota Fiscal 6");
    preview([&](PreviewWindow& window) {
        window.loadFrom(dir.filePath("five.nfr"));
        window.saveTo(dir.filePath("loaded and saved.pdf"));
        printer.setOutputFileName(dir.filePath("loaded and printed.pdf"));
        window.action("Print")->trigger();
        window.close();
    });

    for (const char* pdf : {"saved.pdf", "printed.pdf", "loaded and saved.pdf", "loaded and printed.pdf"}) {
        const PdfInfo info = pdfInfo(dir.filePath(pdf));
        EXPECT_EQ(info.title, "Nota Fiscal 5") << pdf;
        EXPECT_EQ(info.creator, "notafiscal") << pdf;
        EXPECT_EQ(info.pageSize, "612 x 792") << pdf;
    }
}

// Printed or saved to a new file, the invoice is the user's alone whatever the umask.
TEST_F(PreviewTest, ANewFileItIsPrintedOrSavedToIsPrivate) {
    const mode_t previous = ::umask(022);
    QTemporaryDir dir;
    QPrinter& printer = previewing.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    preview([&](PreviewWindow& window) {
        window.saveTo(dir.filePath("saved.pdf"));
        window.action("Print")->trigger();
        window.close();
    });
    ::umask(previous);

    for (const char* pdf : {"saved.pdf", "printed.pdf"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(pdf)).constData(), &st), 0) << pdf;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << pdf;
    }
}

// A print that fails or is cancelled leaves the printer usable: the next printer setup applies
// and the next print writes every page.
struct SpoiledPrint {
    const char* name;
    const char* outputFile;  // in the test's folder; empty for none
    bool cancel;             // Cancel is pressed in the progress window
    const char* message;     // the error box shown, empty for none
};

class AfterASpoiledPrint : public PreviewTest, public ::testing::WithParamInterface<SpoiledPrint> {};

TEST_P(AfterASpoiledPrint, TheNextSetupAndPrintWork) {
    const SpoiledPrint& spoiled = GetParam();
    QTemporaryDir dir;
    const QString printed = dir.filePath("printed.pdf");
    QPrinter& printer = previewing.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);  // a machine without a printer
    printer.setOutputFileName(*spoiled.outputFile ? dir.filePath(spoiled.outputFile) : QString());

    preview([&](PreviewWindow& window) {
        testing_support::SeenBox box;
        if (spoiled.cancel) {
            QTimer::singleShot(0, [] {
                auto progress = qobject_cast<PrintProgress*>(QApplication::activeModalWidget());
                ASSERT_NE(progress, nullptr);
                progress->cancelButton()->click();
            });
        } else {
            testing_support::answerMessageBox(box);
        }
        window.action("Print")->trigger();
        EXPECT_EQ(box.text, spoiled.message);

        testing_support::whenModal([&](QWidget* modal) {
            auto dialog = qobject_cast<QPrintDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Print to File is the dialog's last printer, also where the machine has queues.
            auto printers = dialog->findChild<QComboBox*>("printers");
            ASSERT_NE(printers, nullptr);
            printers->setCurrentIndex(printers->count() - 1);
            dialog->findChild<QLineEdit*>("filename")->setText(printed);
            for (auto buttons : dialog->findChildren<QDialogButtonBox*>())
                for (QAbstractButton* button : buttons->buttons())
                    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
        });
        window.action("PrinterSetup")->trigger();
        EXPECT_EQ(printer.outputFileName(), printed);
        EXPECT_NO_THROW(window.print());
        window.close();
    });

    EXPECT_EQ(printedPages(printed), (std::vector<int>{1, 2, 3}));
    if (spoiled.cancel) {
        EXPECT_LT(printedPages(dir.filePath(spoiled.outputFile)).size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, AfterASpoiledPrint,
    ::testing::Values(SpoiledPrint{"NoFileName", "", false, "The printer cannot be used."},
                      SpoiledPrint{"FolderMissing", "absent/printed.pdf", false,
                                   "The printer cannot be used."},
                      SpoiledPrint{"Cancelled", "cancelled.pdf", true, ""}),
    [](const ::testing::TestParamInfo<SpoiledPrint>& info) { return std::string(info.param.name); });

}  // namespace
