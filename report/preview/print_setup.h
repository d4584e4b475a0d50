#pragma once
// The printer setup: Qt's print dialog over the report's printer, offering the printer (a queue
// or a PDF file), the copies, their collation and order, and a page range. It opens showing the
// printer in effect, so confirming it unchanged changes nothing; its button confirms the
// settings and prints nothing.

class QPrinter;
class QWidget;

namespace report {

// The dialog over `printer` with a page range from 1 to `pageCount`; returns when it closes.
// Confirmed, its choices are the printer's; cancelled, the printer stays as it was.
void runPrintSetup(QPrinter& printer, QWidget* parent, int pageCount);

}  // namespace report
