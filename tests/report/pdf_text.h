#pragma once
// The text layer of a PDF file as pdftotext reads it, laid out in columns; pages end with '\f'.
// Its information as pdfinfo reads it.

#include <QString>
#include <vector>

namespace report_testing {

// Empty when the file cannot be read.
QString pdfText(const QString& path);

// What pdfinfo says of a PDF: its Title, its Creator and its first page's size in points
// ("612 x 792"); all empty when the file cannot be read.
struct PdfInfo {
    QString title, creator, pageSize;
};
PdfInfo pdfInfo(const QString& path);

// The pages of the three-page invoice of manyItems(80) that a PDF holds, in order, by what only
// that page prints: the title on page 1, items 40 to 80 on page 2, the total alone on page 3;
// 0 for a page that is none of them.
std::vector<int> printedPages(const QString& pdf);

}  // namespace report_testing
