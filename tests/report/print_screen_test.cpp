// The print screen over a real database: its layout, the number check, the statement it
// builds, and the preview it opens and waits for.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "close_by_escape.h"
#include "invoice_database.h"
#include "pdf_text.h"
#include "preview_window.h"
#include "query.h"
#include "relatorio.h"
#include "report_preview.h"
#include "report_query.h"
#include "show_modal.h"
#include "support/hostile_texts.h"
#include "support/modal.h"

using namespace report_testing;

namespace {

class PrintScreenTest : public ::testing::Test {
protected:
    PrintScreenTest() {
        QObject::connect(form.Preview1, &report::ReportPreview::previewReady, [this](report::PreviewWindow* window) {
            ++previews;
            pages = window->document();
            if (whileOpen) whileOpen(*window);
            report_testing::closeByEscape(*window);
        });
    }

    void request(const QString& typed) {
        form.Edit1->clear();
        QTest::keyClicks(form.Edit1, typed);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    }

    InvoiceDatabase database;
    TForm6 form;
    int previews = 0;
    report::ReportDocument pages;
    std::function<void(report::PreviewWindow&)> whileOpen;
};

TEST_F(PrintScreenTest, IsLaidOutAsDefined) {
    EXPECT_EQ(form.windowTitle(), "Form6");
    EXPECT_EQ(form.minimumSize(), QSize(470, 58));
    EXPECT_EQ(form.maximumSize(), QSize(470, 58));
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.BitBtn1->objectName(), "BitBtn1");
    EXPECT_EQ(form.BitBtn1->geometry(), QRect(72, 16, 209, 25));
    EXPECT_EQ(form.BitBtn1->text(), "Visualizar Impressão de Nota Fiscal");
    EXPECT_FALSE(form.BitBtn1->isDefault());
    EXPECT_EQ(form.Edit1->objectName(), "Edit1");
    EXPECT_EQ(form.Edit1->geometry(), QRect(328, 16, 114, 21));
    EXPECT_EQ(form.Edit1->text(), "1");
    EXPECT_EQ(form.BitBtn1->nextInFocusChain(), form.Edit1);
    EXPECT_EQ(form.focusWidget(), form.BitBtn1);

    EXPECT_FALSE(form.Query1->active());
    EXPECT_EQ(form.Query1->databaseName(), "nota_fiscal");
    EXPECT_EQ(form.Query1->sql(), report::creationStatement());
}

// Blanks before each line and whether it ends with one, as the statements are defined; and
// the lengths of the lines built for a request.
TEST_F(PrintScreenTest, StatementsHaveTheirExactBlanks) {
    const QStringList& creation = report::creationStatement();
    const int blanksBefore[] = {0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 2, 2, 2, 2};
    const bool blankAtEnd[] = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(creation.size(), 19);
    for (int i = 0; i < 19; ++i) {
        const QString& line = creation[i];
        EXPECT_EQ(line.size() - line.trimmed().size(), blanksBefore[i] + (blankAtEnd[i] ? 1 : 0))
            << "line " << i + 1;
        EXPECT_EQ(line.endsWith(' '), blankAtEnd[i]) << "line " << i + 1;
    }
    EXPECT_EQ(creation[16], "  and nf.numero_nf = 1");

    const QStringList built = report::requestStatement("42");
    const int lengths[] = {22, 17, 17, 28, 23, 24, 19, 19, 15, 23, 22, 18, 33, 66, 37, 39, 24, 40, 37};
    ASSERT_EQ(built.size(), 19);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(built[i].size(), lengths[i]) << "line " << i + 1;
    EXPECT_EQ(built[16], "   and nf.numero_nf = 42");
}

TEST_F(PrintScreenTest, TextsThatAreNotAPositiveNumberDoNothing) {
    for (const char* typed : {"0", "-3", "abc", "", "12 ", "2147483648", "$", "1x"}) {
        request(typed);
        EXPECT_EQ(previews, 0) << typed;
        EXPECT_EQ(form.Query1->sql(), report::creationStatement()) << typed;
        EXPECT_FALSE(form.Query1->active()) << typed;
    }
}

// The typed text goes into the statement as typed; the invoice's three lines and its total.
TEST_F(PrintScreenTest, PreviewsTheInvoiceTypedWithBlanksSignAndZeros) {
    request(" +007");

    ASSERT_EQ(previews, 1);
    EXPECT_EQ(form.Query1->sql(), report::requestStatement(" +007"));
    EXPECT_EQ(form.Query1->sql()[16], "   and nf.numero_nf =  +007");
    EXPECT_TRUE(form.Query1->active());  // stays open after the preview

    ASSERT_EQ(pages.pages.size(), 1u);
    const QStringList texts = pages.pages[0].texts();
    EXPECT_TRUE(texts.contains("7"));
    for (const char* description : {"Caderno universitario", "Caneta azul", "Borracha branca"})
        EXPECT_TRUE(texts.contains(description)) << description;
    EXPECT_EQ(pages.pages[0].countBands(report::BandKind::Detail), 3);
    EXPECT_EQ(texts.back(), "R$ 20,00");
}

// Shown modally from the main menu, the print screen still lets its preview be used.
TEST_F(PrintScreenTest, ThePreviewOfAModalPrintScreenTakesInput) {
    QTimer::singleShot(0, [this] {
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        form.close();
    });
    showModal(&form);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(form.Query1->sql(), report::requestStatement("1"));
}

TEST_F(PrintScreenTest, AnInvoiceWithoutItemsGivesTheEmptyReport) {
    request("8");
    ASSERT_EQ(previews, 1);
    ASSERT_EQ(pages.pages.size(), 1u);
    EXPECT_EQ(pages.pages[0].texts(), QStringList{"Nota Fiscal"});
    EXPECT_EQ(pages.pages[0].countBands(report::BandKind::ColumnHeader), 0);
}

// The report has one query: a request while its preview is open would rebuild that query
// under the open window, so it only brings the window forward.
TEST_F(PrintScreenTest, ASecondRequestWhileThePreviewIsOpenIsRefused) {
    whileOpen = [this](report::PreviewWindow&) {
        whileOpen = nullptr;
        request("8");
    };
    request("7");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(form.Query1->sql(), report::requestStatement("7"));
}

// A refused statement gives way to the one held before, which the main menu opens before it
// shows the screen again; a number typed next still prints.
TEST_F(PrintScreenTest, AStatementTheEngineRefusesShowsNothingAndKeepsTheStatementBefore) {
    for (const char* refused : {"$1A", "$1"}) {
        request(refused);
        EXPECT_EQ(previews, 0) << refused;
        EXPECT_EQ(form.Query1->sql(), report::creationStatement()) << refused;
        EXPECT_FALSE(form.Query1->active()) << refused;
    }
    request("7");
    request("$1");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(form.Query1->sql(), report::requestStatement("7"));
    request("8");
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(form.Query1->sql(), report::requestStatement("8"));
}

// Hostile texts pasted into the number edit: no preview and nothing changed. The only ones the
// number rules let into the statement ("$" and hexadecimal digits) are refused by the engine as
// parameter markers, and the statement held before stays.
TEST_F(PrintScreenTest, HostileNumbersShowNothingAndChangeNothing) {
    const QStringList before = database.contents();
    for (const QString& text : testing_support::sqlGuardCorpus()) {
        const QStringList statement = form.Query1->sql();
        form.Edit1->setText(text);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(previews, 0) << text.toStdString();
        EXPECT_FALSE(form.Query1->active()) << text.toStdString();
        EXPECT_EQ(form.Query1->sql(), statement) << text.toStdString();
    }
    EXPECT_EQ(database.contents(), before);
}

// The preview's pages are named after the invoice, by its number whatever way it was typed:
// its print job and the PDF's Title.
TEST_F(PrintScreenTest, ThePagesAreNamedAfterTheInvoice) {
    QTemporaryDir dir;
    QPrinter& printer = form.Preview1->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("seven.pdf"));
    whileOpen = [](report::PreviewWindow& window) { window.action("Print")->trigger(); };
    request(" +007");
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(pages.name, "Nota Fiscal 7");
    EXPECT_EQ(pdfInfo(dir.filePath("seven.pdf")).title, "Nota Fiscal 7");
}

// Answers the file dialog of the preview's Load with `path`, by its file name edit and Open;
// then calls `next`.
void answerLoadDialog(const QString& path, std::function<void()> next) {
    testing_support::whenModal([path, next](QWidget* modal) {
        auto dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no file dialog";
            if (modal) modal->close();
            return;
        }
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        auto buttons = dialog->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
        next();
    });
}

// After the error box of a failed command the preview is the active window again, so its keys
// (Escape closes it) reach it: a Load of a file that is no report, or of a truncated one, as a
// Print that fails.
TEST_F(PrintScreenTest, AfterAFailedCommandThePreviewIsActiveAgain) {
    QTemporaryDir dir;
    const QString textFile = dir.filePath("notes.txt");
    const QString truncated = dir.filePath("truncated.nfr");
    {
        QFile text(textFile);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Nota Fiscal 1\n");
    }
    form.Preview1->printer().setOutputFormat(QPrinter::PdfFormat);
    form.Preview1->printer().setOutputFileName(dir.filePath("absent/printed.pdf"));

    const struct {
        const char* name;
        const char* command;
        QString file;  // answered in the Load's file dialog
        QString message;
    } cases[] = {
        {"LoadATextFile", "Load", textFile, textFile + " is not a report file."},
        {"LoadATruncatedReport", "Load", truncated,
         "The report file " + truncated + " is damaged or incomplete."},
        {"PrintToAMissingFolder", "Print", QString(), "The printer cannot be used."},
    };
    whileOpen = [&](report::PreviewWindow& window) {
        window.saveTo(truncated);
        QFile report(truncated);
        ASSERT_TRUE(report.open(QIODevice::ReadWrite));
        report.resize(report.size() - 40);
        report.close();

        for (const auto& failed : cases) {
            SCOPED_TRACE(failed.name);
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            testing_support::SeenBox box;
            if (failed.file.isEmpty())
                testing_support::answerMessageBox(box);
            else
                answerLoadDialog(failed.file, [&box] { testing_support::answerMessageBox(box); });
            window.action(failed.command)->trigger();
            EXPECT_EQ(box.text, failed.message);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
        }
    };
    request("7");
    EXPECT_EQ(previews, 1);
}

}  // namespace
