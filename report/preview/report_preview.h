#pragma once
// A report's preview and printing: produces the pages into a new preview window and waits,
// with events processed, until the window is closed or the application ends; the pages are
// released on return. Its printer and print dialog choices stay for the rest of the process.

#include <QObject>

#include "report_printer.h"

class QPrinter;
class QWidget;

namespace report {

class PreviewWindow;
class Report;

class ReportPreview : public QObject {
    Q_OBJECT
public:
    explicit ReportPreview(Report& report, QObject* parent = nullptr);

    // A failure while producing passes to the caller. The window belongs to `parentWindow`'s
    // window group (so a modal parent does not block it).
    void preview(QWidget* parentWindow = nullptr);
    PreviewWindow* openPreview() const { return window_; }

    QPrinter& printer() { return printing_.printer(); }

signals:
    // The preview's pages are all produced and it now waits for the user.
    void previewReady(report::PreviewWindow* window);

private:
    Report& report_;
    ReportPrinter printing_;
    PreviewWindow* window_ = nullptr;
};

}  // namespace report
