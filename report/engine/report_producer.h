#pragma once
// One run of a report: walks the rows from the first and lays the bands out on pages (the fit
// rule, page changes, the empty case, the running sum), handing each page to a sink as soon as
// it is laid out. The producer keeps one page; the sink decides what to keep.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "display_list.h"
#include "report_layout.h"
#include "row_source.h"
#include "text_metrics.h"

namespace report {

// Called just before a box prints, with its text; what it leaves is printed. Called only for
// a non-empty text.
using PrintHandler = std::function<void(QString& value)>;
using PrintHandlers = std::map<QString, PrintHandler>;  // by box name

class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void pageFinished(Page&& page) = 0;  // pages arrive in order
    // Called after each detail row; false ends the run there. The sinks of windows give the
    // event loop a turn here, so progress shows and a cancel takes effect; they say so by
    // letsEventsRun(), and the rows are released before each call (RowSource::release).
    virtual bool rowDone() { return true; }
    virtual bool letsEventsRun() const { return false; }
};

// Keeps every page: a document laid out whole.
class DocumentSink : public PageSink {
public:
    explicit DocumentSink(ReportDocument& document) : document_(document) {}
    void pageFinished(Page&& page) override { document_.pages.push_back(std::move(page)); }

private:
    ReportDocument& document_;
};

// What a run measures. A text export needs only the lines: single-line texts are then not
// measured, and their widths stay 0 (wrapped boxes are still broken by their measured words).
enum class Measuring { Glyphs, LinesOnly };

class ReportProducer {
public:
    ReportProducer(const ReportLayout& layout, RowSource& rows, const PrintHandlers& handlers,
                   Measuring measuring = Measuring::Glyphs);

    // Produces every page; false when the sink ended the run (the pages so far were handed
    // over). A failure to read the rows propagates.
    bool run(PageSink& sink);

private:
    struct BoxRun {
        const BoxDef* def = nullptr;
        int field = -1;             // data text: the bound field, -1 when not found
        std::vector<int> factors;   // expression: the fields multiplied per row
        Length clipRight = 0;       // automatic size: room up to the next box or band end
        std::optional<double> sum;  // expression: no value until a row was added
        const PrintHandler* handler = nullptr;  // the box's own, when it has one
    };
    struct BandRun {
        const BandDef* def = nullptr;
        std::vector<BoxRun> boxes;
    };

    void prepare();
    bool fits(const BandRun& band) const;
    void startPage();
    void finishPage();
    void changePage();
    void printBand(const BandRun& band, bool withRow);
    void placeBand(const BandRun& band, Length top, bool withRow);
    void placeBox(const BoxRun& box, const QString& text, const Area& bandArea, int bandIndex);
    QString boxText(const BoxRun& box, bool withRow) const;
    void addRowToSums();

    const ReportLayout& layout_;
    RowSource& rows_;
    const PrintHandlers& handlers_;
    const Measuring measuring_;
    TextMeasure measure_;
    std::map<BandKind, BandRun> bands_;
    PageSink* sink_ = nullptr;
    Page page_;
    std::size_t itemsOnLastPage_ = 0;  // the next page is sized for as many
    Length position_ = 0;
};

// Runs the report into a document without showing anything.
ReportDocument produceDocument(const ReportLayout& layout, RowSource& rows,
                               const PrintHandlers& handlers = {});

}  // namespace report
