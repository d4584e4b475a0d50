#pragma once
// A band report bound to rows: its layout, its print-time handlers, and runs that hand each
// page to a sink as soon as it is laid out. It knows no window; the preview and printing sit
// on it.

#include <QObject>
#include <memory>

#include "display_list.h"
#include "report_layout.h"
#include "report_producer.h"
#include "row_source.h"

namespace report {

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(ReportLayout layout, QObject* parent = nullptr);
    ~Report() override;

    const ReportLayout& layout() const { return layout_; }

    void setRowSource(std::unique_ptr<RowSource> rows);  // the rows of the next runs
    void setPrintHandler(const QString& boxName, PrintHandler handler);

    // What the pages of the next runs are called in print jobs and PDF files ("Nota Fiscal 77").
    void setDocumentName(const QString& name) { documentName_ = name; }
    const QString& documentName() const { return documentName_; }

    // One run from the first row into `sink`; false when the sink ended it. A second run
    // while one is in progress (a sink may run events) is refused, as is a run without rows.
    // However it ends, the rows are released (RowSource::release) before it returns.
    bool run(PageSink& sink, Measuring measuring = Measuring::Glyphs);
    void releaseRows();  // see RowSource::release
    bool running() const { return running_; }

private:
    ReportLayout layout_;
    std::unique_ptr<RowSource> rows_;
    PrintHandlers handlers_;
    QString documentName_;
    bool running_ = false;
};

}  // namespace report
