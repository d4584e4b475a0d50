#pragma once
// The text layer of a PDF file as pdftotext reads it, laid out in columns; pages end with '\f'.

#include <QString>

namespace report_testing {

// Empty when the file cannot be read.
QString pdfText(const QString& path);

}  // namespace report_testing
