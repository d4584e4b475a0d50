// nfadmin report: the invoice report written as text or PDF by the print screen's own query
// and report, without windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "admin.h"
#include "invoice_database.h"
#include "invoice_rows.h"
#include "pdf_text.h"
#include "report_command.h"

using namespace report_testing;

namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The item lines with quantity, description, unit price and line total, and the total.
void expectInvoiceSeven(const QString& text) {
    const QRegularExpression lines[] = {
        QRegularExpression(R"(1 +Caderno universitario +R\$ 10,00 +10\b)"),
        QRegularExpression(R"(2 +Caneta azul +R\$ 2,50 +5\b)"),
        QRegularExpression(R"(4 +Borracha branca +R\$ 1,25 +5\b)"),
        QRegularExpression(R"(\n *R\$ 20,00 *\n)"),
    };
    for (const QRegularExpression& line : lines)
        EXPECT_TRUE(line.match(text).hasMatch()) << line.pattern().toStdString() << " in\n"
                                                 << text.toStdString();
}

class ReportCommandTest : public ::testing::Test {
protected:
    InvoiceDatabase database;
    BrazilianNumbers brazil;
    QTemporaryDir out;
};

TEST_F(ReportCommandTest, WritesTheInvoiceAsText) {
    const QString path = out.filePath("seven.txt");
    ASSERT_EQ(reportCommand({"7", "--text", path.toStdString()}), 0);
    const QString text = readText(path);
    EXPECT_TRUE(QRegularExpression("^ *Nota Fiscal +7\n").match(text).hasMatch()) << text.toStdString();
    expectInvoiceSeven(text);
}

TEST_F(ReportCommandTest, WritesTheInvoiceAsPdf) {
    const QString path = out.filePath("seven.pdf");
    ASSERT_EQ(reportCommand({"7", "--pdf", path.toStdString()}), 0);
    expectInvoiceSeven(pdfText(path));
}

// The PDF is Letter, titled after the invoice whatever way its number was typed, and says
// which program made it.
TEST_F(ReportCommandTest, ThePdfIsTitledAfterTheInvoice) {
    const QString path = out.filePath("seven.pdf");
    ASSERT_EQ(reportCommand({"+007", "--pdf", path.toStdString()}), 0);
    const PdfInfo info = pdfInfo(path);
    EXPECT_EQ(info.title, "Nota Fiscal 7");
    EXPECT_EQ(info.creator, "notafiscal");
    EXPECT_EQ(info.pageSize, "612 x 792");
}

// Another program stored a million characters in a description of 60: the line prints its
// quantity, the description's first 60 characters as far as they show, its price and total.
TEST_F(ReportCommandTest, ADescriptionLongerThanItsFieldPrintsItsFieldsWorth) {
    database.exec("UPDATE produto SET Descricao = replace(hex(zeroblob(83334)), '00', 'Caneta azul ') "
                  "WHERE Id_Produto = 2");
    ASSERT_EQ(database.rows("SELECT length(Descricao) FROM produto WHERE Id_Produto = 2"),
              QStringList{"1000008"});
    const QString sixty = QString("Caneta azul ").repeated(5);

    const QString textPath = out.filePath("seven.txt");
    ASSERT_EQ(reportCommand({"7", "--text", textPath.toStdString()}), 0);
    const QString text = readText(textPath);
    EXPECT_TRUE(QRegularExpression("\\n *2 +" + sixty.trimmed() + " +R\\$ 2,50 +5\\n").match(text).hasMatch())
        << text.toStdString();

    const QString pdfPath = out.filePath("seven.pdf");
    ASSERT_EQ(reportCommand({"7", "--pdf", pdfPath.toStdString()}), 0);
    const QString pdf = pdfText(pdfPath);
    EXPECT_TRUE(QRegularExpression(R"(2 +Caneta azul Caneta azul Caneta azul \S* +R\$ 2,50 +5\n)")
                    .match(pdf)
                    .hasMatch())
        << pdf.toStdString();
}

// DATABASE names another database than the alias: here a copy in a folder given by its path,
// while the alias's database has lost its items.
TEST_F(ReportCommandTest, ReadsTheDatabaseNamedAfterTheFile) {
    const QString copy = out.filePath("copia");
    ASSERT_TRUE(QDir().mkpath(copy));
    nfadmin::backupDatabase("nota_fiscal", (copy + "/database.sqlite3").toStdString());
    database.exec("DELETE FROM item");

    const QString path = out.filePath("seven.txt");
    ASSERT_EQ(reportCommand({"7", "--text", path.toStdString(), copy.toStdString()}), 0);
    expectInvoiceSeven(readText(path));
    ASSERT_EQ(reportCommand({"7", "--text", path.toStdString()}), 0);
    EXPECT_FALSE(readText(path).contains("Caderno")) << readText(path).toStdString();
}

TEST_F(ReportCommandTest, RefusesABadNumberOrUsage) {
    const std::string path = out.filePath("x.txt").toStdString();
    EXPECT_EQ(reportCommand({"abc", "--text", path}), 2);
    EXPECT_EQ(reportCommand({"0", "--pdf", path}), 2);
    EXPECT_EQ(reportCommand({"7", "--html", path}), 2);
    EXPECT_EQ(reportCommand({"7"}), 2);
    EXPECT_FALSE(QFile::exists(out.filePath("x.txt")));
}

}  // namespace
