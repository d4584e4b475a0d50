#pragma once
// Printing a report: runs it again from the first row onto the printer, or prints pages held,
// with a progress window whose Cancel stops at the next row. It keeps the printer and the
// choices made in its print dialog (printer or file, copies, collation, order, page range) for
// the rest of the process. A job takes its paper and its name from the pages it prints.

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

    // Produces `report` again onto the printer, on the report's paper and under its document
    // name; honours the page range, the copies and the reverse order.
    void print(Report& report, QWidget* parent = nullptr);
    // Prints pages produced before (the preview's, or a loaded report file's), on their paper and
    // under their name.
    void printPages(const ReportDocument& document, QWidget* parent = nullptr);
    // The printer setup: printer, copies and a page range from 1 to `pageCount`.
    void setup(QWidget* parent, int pageCount);

private:
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace report
