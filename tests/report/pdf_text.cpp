/*
 * Runs pdftotext and pdfinfo as child processes and parses their output, then classifies text
 * pages for the invoice test. A tool that cannot start, outlasts QProcess's default 30-second wait
 * or exits nonzero gives an empty result.
 */
#include "pdf_text.h"

#include <QProcess>
#include <QStringList>

namespace report_testing {

QString pdfText(const QString& path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

PdfInfo pdfInfo(const QString& path) {
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {path});
    if (!pdfinfo.waitForFinished() || pdfinfo.exitCode() != 0) return {};
    PdfInfo info;
    for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n')) {
        // Takes the text after the first colon, trimmed: "Page size: 612 x 792 pts (letter)" gives
        // "612 x 792 pts (letter)", which is cut to "612 x 792" below.
        const QString value = line.section(':', 1).trimmed();
        if (line.startsWith("Title:")) info.title = value;
        else if (line.startsWith("Creator:")) info.creator = value;
        else if (line.startsWith("Page size:")) info.pageSize = value.section(" pts", 0, 0);
    }
    return info;
}

std::vector<int> printedPages(const QString& pdf) {
    std::vector<int> numbers;
    QStringList pages = pdfText(pdf).split('\f');
    // Each page ends with a form feed, so the split leaves an empty last piece, which is dropped
    // here.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    for (const QString& page : pages) {
        if (page.contains("Nota Fiscal")) numbers.push_back(1);
        else if (page.contains("Item 40") && page.contains("Item 80")) numbers.push_back(2);
        else if (page.contains("R$ 80,00")) numbers.push_back(3);
        else numbers.push_back(0);
    }
    return numbers;
}

}  // namespace report_testing
