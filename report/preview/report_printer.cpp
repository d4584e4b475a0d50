#include "report_printer.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <functional>
#include <optional>
#include <vector>

#include "page_painter.h"
#include "pdf_export.h"
#include "preview_texts.h"
#include "print_progress.h"
#include "print_setup.h"
#include "private_output.h"
#include "report.h"
#include "report_error.h"

namespace report {

namespace {

// Paints finished pages onto the printer as they come, within the chosen page range; in the
// reverse order, the pages of a pass are held and painted last first when the pass ends. Where
// the print system cannot make copies itself they are painted here: uncollated, each page once
// per copy; collated, the whole range once per pass, one pass per copy. Between rows it gives
// the event loop a turn, so the progress shows and Cancel takes effect.
class PrinterSink : public PageSink {
public:
    PrinterSink(QPrinter& printer, QPainter& painter, PrintProgress& progress)
        : printer_(printer), painter_(painter), progress_(progress),
          scale_(pagedDeviceScale(printer)),
          copies_(printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1)),
          collate_(printer.collateCopies()),
          reverse_(printer.pageOrder() == QPrinter::LastPageFirst) {}

    int passes() const { return collate_ ? copies_ : 1; }
    void startPass() { number_ = 0; }
    void finishPass() {
        for (auto page = held_.rbegin(); page != held_.rend(); ++page) paintCopies(*page);
        held_.clear();
    }

    void pageFinished(Page&& page) override {
        ++number_;
        progress_.setPage(number_);
        const bool ranged = printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0;
        if (ranged && (number_ < printer_.fromPage() || number_ > printer_.toPage())) return;
        if (reverse_)
            held_.push_back(std::move(page));
        else
            paintCopies(page);
    }
    bool letsEventsRun() const override { return true; }
    bool rowDone() override {
        QCoreApplication::processEvents();
        return !progress_.cancelRequested();
    }

private:
    void paintCopies(const Page& page) {
        for (int copy = 0; copy < (collate_ ? 1 : copies_); ++copy) {
            if (printed_ > 0) printer_.newPage();
            pagePainter_.paint(page, scale_);
            ++printed_;
        }
    }

    QPrinter& printer_;
    QPainter& painter_;
    PrintProgress& progress_;
    PagePainter pagePainter_{painter_};
    double scale_;
    int copies_;
    bool collate_;
    bool reverse_;
    std::vector<Page> held_;
    int number_ = 0;
    int printed_ = 0;
};

// Qt's PDF output cannot begin without a file name, and a failed begin there leaves the printer
// marked active for good: every later setting would be ignored and every later print fail.
bool canBegin(const QPrinter& printer) {
    return printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

// What a job takes from its pages, whatever the print dialog or the queue's default says: the
// paper, and the name under which the queue lists the job and a PDF gives as its Title.
struct JobPages {
    Length paperWidth, paperHeight;
    QString name;
};

void prepare(QPrinter& printer, const JobPages& pages) {
    printer.setPageSize(
        QPageSize(QSizeF(pages.paperWidth / 100.0, pages.paperHeight / 100.0), QPageSize::Millimeter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setDocName(pages.name);
    printer.setCreator(kPdfCreator);
}

// Begins printing, with a progress window on top, and ends or aborts the job.
class PrintJob {
public:
    PrintJob(QPrinter& printer, QWidget* parent, const JobPages& pages)
        : printer_(printer), progress_(parent) {
        prepare(printer_, pages);
        if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
            output_.emplace(printer_.outputFileName());
        if (!canBegin(printer_) || !painter_.begin(&printer_))
            throw ReportError(texts::printerUnavailable);
        progress_.show();
        progress_.raise();
    }
    ~PrintJob() {
        if (painter_.isActive()) {
            if (!finished_) printer_.abort();
            painter_.end();
        }
    }
    void finish(bool completed) {
        finished_ = true;
        if (!completed) {
            printer_.abort();
            return;
        }
        if (!painter_.end()) throw ReportError(texts::printerUnavailable);
        if (output_) output_->keep();
    }
    QPainter& painter() { return painter_; }
    PrintProgress& progress() { return progress_; }

private:
    QPrinter& printer_;
    std::optional<PrivateOutput> output_;  // printing to a new file: the user's alone
    QPainter painter_;
    PrintProgress progress_;
    bool finished_ = false;
};

// One print job: `producePages` hands the pages to the sink once per pass and returns false
// when the run was cancelled.
void printJob(QPrinter& printer, QWidget* parent, const JobPages& pages,
              const std::function<bool(PrinterSink&)>& producePages) {
    PrintJob job(printer, parent, pages);
    PrinterSink sink(printer, job.painter(), job.progress());
    bool completed = true;
    for (int pass = 0; completed && pass < sink.passes(); ++pass) {
        sink.startPass();
        completed = producePages(sink);
        if (completed) sink.finishPass();
    }
    job.finish(completed);
}

}  // namespace

ReportPrinter::ReportPrinter() = default;

ReportPrinter::~ReportPrinter() = default;

QPrinter& ReportPrinter::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageSize(QPageSize(QPageSize::Letter));
        printer_->setPageOrientation(QPageLayout::Portrait);
        printer_->setFullPage(true);
        printer_->setCopyCount(1);
    }
    return *printer_;
}

void ReportPrinter::print(Report& report, QWidget* parent) {
    const JobPages pages{report.layout().paperWidth, report.layout().paperHeight, report.documentName()};
    printJob(printer(), parent, pages, [&](PrinterSink& sink) { return report.run(sink); });
}

void ReportPrinter::printPages(const ReportDocument& document, QWidget* parent) {
    const JobPages pages{document.paperWidth, document.paperHeight, document.name};
    printJob(printer(), parent, pages, [&](PrinterSink& sink) {
        for (const Page& page : document.pages) {
            sink.pageFinished(Page(page));
            if (!sink.rowDone()) return false;
        }
        return true;
    });
}

void ReportPrinter::setup(QWidget* parent, int pageCount) { runPrintSetup(printer(), parent, pageCount); }

}  // namespace report
