#include "report.h"

#include "report_error.h"
#include "report_texts.h"

namespace report {

Report::Report(ReportLayout layout, QObject* parent) : QObject(parent), layout_(std::move(layout)) {}

Report::~Report() = default;

void Report::setRowSource(std::unique_ptr<RowSource> rows) { rows_ = std::move(rows); }

void Report::setPrintHandler(const QString& boxName, PrintHandler handler) {
    handlers_[boxName] = std::move(handler);
}

bool Report::run(PageSink& sink, Measuring measuring) {
    if (running_) throw ReportError(texts::alreadyRunning);
    if (!rows_) throw ReportError(texts::noRows);
    running_ = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};
    return ReportProducer(layout_, *rows_, handlers_, measuring).run(sink);
}

}  // namespace report
