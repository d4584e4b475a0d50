// nfadmin report NUMBER --pdf|--text FILE [DATABASE]: the invoice report produced by the same
// query and report as the print screen, written to a file instead of a preview window.
#include "report_command.h"

#include <QGuiApplication>
#include <exception>
#include <iostream>
#include <memory>

#include "integer_text.h"
#include "invoice_report.h"
#include "pdf_export.h"
#include "query.h"
#include "text_export.h"
#include "usage_error.h"

namespace {

bool isFormat(const std::string& word) { return word == "--pdf" || word == "--text"; }

// NUMBER, --pdf or --text, FILE and the optional DATABASE, in that order; throws
// nfadmin::UsageError naming what does not fit.
void checkWords(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("--")) continue;
        if (!isFormat(args[i])) throw nfadmin::unknownOption(args[i]);
        if (i != 1) throw nfadmin::unexpectedArgument(args[i]);
    }
    if (args.empty()) throw nfadmin::missingArgument("NUMBER");
    if (args.size() < 2 || !isFormat(args[1])) throw nfadmin::missingArgument("--pdf or --text");
    if (args.size() < 3) throw nfadmin::missingArgument("FILE");
    if (args.size() > 4) throw nfadmin::unexpectedArgument(args[4]);
}

// Fonts and painting need a GUI application; without a display the offscreen platform serves.
std::unique_ptr<QGuiApplication> ensureGuiApplication() {
    if (QCoreApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nfadmin";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int reportCommand(const std::vector<std::string>& args) {
    try {
        checkWords(args);
    } catch (const nfadmin::UsageError& error) {
        return nfadmin::refuseUsage(error.what(), kReportUsage);
    }
    const QString number = QString::fromStdString(args[0]);
    const auto value = report::toInt32(number);
    if (!value || *value <= 0) {
        std::cerr << "nfadmin report: '" << args[0]
                  << "' is not an invoice number (a whole number greater than zero)\n";
        return nfadmin::kUsageError;
    }
    const bool pdf = args[1] == "--pdf";
    const QString path = QString::fromStdString(args[2]);

    try {
        const auto application = ensureGuiApplication();
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            std::cerr << "nfadmin report: needs a GUI application object\n";
            return 1;
        }
        Query query(QStringLiteral("Query1"));
        report::InvoiceReport invoiceReport(
            query, args.size() > 3 ? QString::fromStdString(args[3]) : report::kReportDatabase);
        invoiceReport.openInvoice(number);
        const report::ReportLayout& layout = invoiceReport.layout();
        // Each page goes to the file as soon as it is laid out; the text needs no glyph widths.
        int pages = 0;
        if (pdf) {
            report::PdfFile file(path, layout.paperWidth, layout.paperHeight,
                                 invoiceReport.documentName());
            invoiceReport.run(file);
            file.commit();
            pages = file.pageCount();
        } else {
            report::TextFile file(path);
            invoiceReport.run(file, report::Measuring::LinesOnly);
            file.commit();
            pages = file.pageCount();
        }
        const bool empty = query.isEmpty();
        query.close();
        std::cout << "Wrote " << args[2] << " (" << pages << (pages == 1 ? " page" : " pages") << ")\n";
        if (empty) std::cerr << "nfadmin report: invoice " << args[0] << " has no items\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "nfadmin report: " << error.what() << '\n';
        return 1;
    }
}
