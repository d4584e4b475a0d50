#pragma once
// Printing a report: runs it again from the first row onto the printer, or prints pages held,
// with a progress window whose Cancel stops at the next row. It keeps the printer and the
// choices made in its print dialog (printer, copies, page range) for the rest of the process.

#include <memory>

#include "display_list.h"

class QPrinter;
class QWidget;

namespace report {

class Report;

class ReportPrinter {
public:
    ReportPrinter();
    ~ReportPrinter();

    QPrinter& printer();

    // Produces `report` again onto the printer; honours the page range and the copies.
    void print(Report& report, QWidget* parent = nullptr);
    // Prints pages produced before (the preview's, or a loaded report file's).
    void printPages(const ReportDocument& document, QWidget* parent = nullptr);
    // The print dialog: printer, copies and a page range from 1 to `pageCount`.
    void setup(QWidget* parent, int pageCount);

private:
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace report
