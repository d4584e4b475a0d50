/*
 * Keeps a report's layout, row source and print handlers, and runs ReportProducer over them into a
 * page sink, one run at a time.
 */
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
    // Resets running_ and releases the rows however run leaves, exceptions included; a release
    // that throws then is swallowed, as a destructor throwing during unwinding would end the
    // program.
    struct Done {
        bool& running;
        RowSource& rows;
        ~Done() {
            running = false;
            try {
                rows.release();
            } catch (...) {
                // the run's own failure is already on its way
            }
        }
    } done{running_, *rows_};
    const bool completed = ReportProducer(layout_, *rows_, handlers_, measuring).run(sink);
    rows_->release();
    return completed;
}

void Report::releaseRows() {
    if (rows_) rows_->release();
}

}  // namespace report
