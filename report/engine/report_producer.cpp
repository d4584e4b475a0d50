/*
 * Lays a report out in one pass over the rows: prepare() resolves each box's field, factors, room
 * and handler once, then run() prints the title and column header, a detail band per row, changing
 * page when the next band would not fit above the footer, and the summary, handing each page to
 * the sink as soon as it is finished. Every item carries its band's index in page_.bands.
 */
#include "report_producer.h"

#include <algorithm>

#include "field_kind.h"
#include "locale_settings.h"
#include "report_error.h"
#include "report_texts.h"

namespace report {

namespace {

double numberOf(const FieldValue& value) {
    // Integers and doubles are taken as they are; a string is parsed after trimming, so " 12.5 "
    // gives 12.5, and anything that does not parse counts as 0.
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* s = std::get_if<std::string>(&value)) {
        bool ok = false;
        const double d = QString::fromStdString(*s).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

// Room for an automatically sized box: up to the nearest box starting to its right on the
// same lines, or the end of the band.
Length roomToTheRight(const BandDef& band, const BoxDef& box, Length bandWidth) {
    Length limit = bandWidth;
    for (const BoxDef& other : band.boxes) {
        // Two boxes share lines when each starts above the other's bottom: tops 0 and 5 with
        // heights of 5 do not.
        const bool sameLines = other.top < box.top + box.height && box.top < other.top + other.height;
        // Only boxes starting strictly to the right limit the room, to the nearest of their left
        // edges.
        if (&other != &box && sameLines && other.left > box.left) limit = std::min(limit, other.left);
    }
    return limit;
}

// The first `size` characters of a text, without splitting a surrogate pair: a stored text
// written by another program may be longer than its field, and no line is longer than a page
// may hold.
QString cutToSize(const QString& text, int size) {
    if (size <= 0 || text.size() <= size) return text;
    QString kept = text.left(size);
    // A cut just after a high surrogate drops it, so the result may be one shorter than size; a
    // size of 0 or less keeps the whole text.
    if (kept.back().isHighSurrogate()) kept.chop(1);
    return kept;
}

}  // namespace

ReportProducer::ReportProducer(const ReportLayout& layout, RowSource& rows,
                               const PrintHandlers& handlers, Measuring measuring)
    : layout_(layout), rows_(rows), handlers_(handlers), measuring_(measuring) {}

void ReportProducer::prepare() {
    bands_.clear();
    // Every kind gets an empty run first, so bands_.at() finds each kind; a run without a
    // definition prints nothing.
    for (BandKind kind : {BandKind::Title, BandKind::ColumnHeader, BandKind::Detail,
                          BandKind::Summary, BandKind::PageFooter})
        bands_[kind] = BandRun{};
    for (const BandDef& band : layout_.bands) {
        BandRun run{&band, {}};
        for (const BoxDef& box : band.boxes) {
            BoxRun boxRun;
            boxRun.def = &box;
            // A data text whose field is not found keeps -1 and prints empty, while a missing sum
            // factor stops the report here.
            if (box.kind == BoxKind::DataText) boxRun.field = rows_.fieldIndex(box.text);
            for (const QString& factor : box.sumFactors) {
                const int index = rows_.fieldIndex(factor);
                if (index < 0) throw ReportError(texts::fieldNotFound.arg(rows_.name(), factor));
                boxRun.factors.push_back(index);
            }
            boxRun.clipRight = roomToTheRight(band, box, layout_.bandWidth);
            const auto handler = handlers_.find(box.name);
            // An empty handler counts as none; the pointer refers into handlers_, which must
            // outlive the run unchanged.
            if (handler != handlers_.end() && handler->second) boxRun.handler = &handler->second;
            run.boxes.push_back(boxRun);
        }
        bands_[band.kind] = std::move(run);
    }
}

bool ReportProducer::run(PageSink& sink) {
    sink_ = &sink;
    prepare();
    startPage();
    rows_.first();
    const BandRun& detail = bands_.at(BandKind::Detail);
    const BandRun& summary = bands_.at(BandKind::Summary);
    if (!rows_.eof()) {
        printBand(bands_.at(BandKind::Title), true);
        printBand(bands_.at(BandKind::ColumnHeader), true);
        while (!rows_.eof()) {
            // The fit is checked before the row joins the sums, so an expression in the repeated
            // column header shows the total up to the previous row.
            if (!fits(detail)) changePage();
            addRowToSums();
            printBand(detail, true);
            rows_.next();
            // Only sinks that let the event loop run have the rows released, just before rowDone
            // gives it a turn.
            if (sink.letsEventsRun()) rows_.release();
            // Ending here leaves the page being laid out unfinished; it never reaches the sink.
            if (!sink.rowDone()) return false;
        }
        if (!fits(summary)) changePage();
        // The summary prints without a row: its data texts stay empty, its expressions show the
        // totals.
        printBand(summary, false);
    } else if (layout_.printIfEmpty) {
        printBand(bands_.at(BandKind::Title), false);
        printBand(detail, false);
        printBand(summary, false);
    }
    finishPage();
    return true;
}

bool ReportProducer::fits(const BandRun& band) const {
    if (!band.def) return true;
    const BandRun& footer = bands_.at(BandKind::PageFooter);
    const Length footerHeight = footer.def ? footer.def->height : 0;
    // Strict: with paper 279.4 mm, a 10 mm bottom margin, a 10 mm footer and position 250 mm, a
    // 9.4 mm band goes to the next page.
    return band.def->height < layout_.paperHeight - layout_.bottomMargin - footerHeight - position_;
}

void ReportProducer::startPage() {
    page_ = Page{};
    page_.items.reserve(itemsOnLastPage_);
    position_ = layout_.topMargin;
}

void ReportProducer::finishPage() {
    const BandRun& footer = bands_.at(BandKind::PageFooter);
    if (footer.def)
        placeBand(footer, layout_.paperHeight - layout_.bottomMargin - footer.def->height, false);
    itemsOnLastPage_ = page_.items.size();
    sink_->pageFinished(std::move(page_));
}

void ReportProducer::changePage() {
    finishPage();
    startPage();
    printBand(bands_.at(BandKind::ColumnHeader), true);
}

void ReportProducer::printBand(const BandRun& band, bool withRow) {
    if (!band.def) return;
    placeBand(band, position_, withRow);
    position_ += band.def->height;
}

void ReportProducer::placeBand(const BandRun& band, Length top, bool withRow) {
    const BandDef& def = *band.def;
    const int bandIndex = static_cast<int>(page_.bands.size());
    page_.bands.push_back({def.kind, top, def.height});
    const Area bandArea{layout_.leftMargin, top, layout_.bandWidth, def.height};

    Primitive background;
    background.kind = Primitive::Kind::WhiteFill;
    background.band = bandIndex;
    background.area = bandArea;
    page_.items.push_back(background);

    for (const BoxRun& box : band.boxes) placeBox(box, boxText(box, withRow), bandArea, bandIndex);

    if (def.topFrameWidth > 0) {
        Primitive frame;
        frame.kind = Primitive::Kind::BlackFill;
        frame.band = bandIndex;
        frame.area = {bandArea.left, top, bandArea.width, def.topFrameWidth};
        page_.items.push_back(frame);
    }
}

QString ReportProducer::boxText(const BoxRun& box, bool withRow) const {
    const BoxDef& def = *box.def;
    QString text;
    switch (def.kind) {
    case BoxKind::Label:
        text = def.text;
        break;
    case BoxKind::DataText:
        if (withRow && box.field >= 0) {
            const FieldValue value = rows_.value(box.field);
            try {
                const FieldKind kind = rows_.fieldKind(box.field);
                text = fieldtext::displayText(kind, value, LocaleSettings::current());
                if (kind == FieldKind::Text) text = cutToSize(text, rows_.fieldSize(box.field));
            } catch (const std::exception&) {
                text.clear();  // a value that does not convert leaves the box empty
            }
        }
        break;
    case BoxKind::Expression:
        if (box.sum) text = fieldtext::formatGeneral(*box.sum, LocaleSettings::current());
        break;
    }
    // A handler never sees an empty text, so it cannot make an empty box print.
    if (!text.isEmpty() && box.handler) (*box.handler)(text);
    return text;
}

void ReportProducer::placeBox(const BoxRun& box, const QString& text, const Area& bandArea,
                              int bandIndex) {
    const BoxDef& def = *box.def;
    const FontDef& font = def.font.family.isEmpty() ? layout_.font : def.font;
    const Length left = bandArea.left + def.left;
    const Length top = bandArea.top + def.top;
    const bool glyphs = measuring_ == Measuring::Glyphs;

    Primitive fill;
    fill.kind = Primitive::Kind::WhiteFill;
    fill.band = bandIndex;

    Primitive line;
    line.kind = Primitive::Kind::Text;
    line.band = bandIndex;
    line.font = font;
    line.alignment = def.alignment;

    if (def.autoSize) {
        if (text.isEmpty()) return;  // an empty box has no width to paint
        line.text = cutToSize(singleLine(text), kLongestText);
        // From the box's left edge to the next box on its lines or the band's end: a box at 20 mm
        // with the next one at 50 mm gets 30 mm.
        const Length room = bandArea.left + box.clipRight - left;
        line.textWidth = glyphs ? measure_.width(font, line.text) : 0;
        if (glyphs && line.textWidth == 0) return;
        // Unmeasured, the text is given all the room; measured, its own width, clipped to the room
        // below.
        line.area = {left, top, glyphs ? line.textWidth : room, def.height};
        line.clip = line.area;
        line.clip.width = std::max(0, std::min(line.area.width, room));
        fill.area = line.clip;
        page_.items.push_back(fill);
        page_.items.push_back(line);
        return;
    }

    const Area boxArea{left, top, def.width, def.height};
    fill.area = boxArea;
    page_.items.push_back(fill);
    if (text.isEmpty()) return;
    if (def.condenseToFit) {
        line.text = cutToSize(singleLine(text), kLongestText);
        line.textWidth = glyphs ? measure_.width(font, line.text) : 0;
        // Only a text measured wider than the box is condensed; when measuring lines only, widths
        // are 0 and none is.
        line.condensed = line.textWidth > def.width;
        line.area = {left, top, def.width, measure_.lineHeight(font)};
        line.clip = boxArea;
        page_.items.push_back(line);
        return;
    }
    const Length height = measure_.lineHeight(font);
    const QStringList lines = measure_.wrapAtBlanks(font, text, def.width);
    for (int k = 0; k < lines.size(); ++k) {
        if (k > 0 && (k + 1) * height > def.height) break;  // lines beyond the box's height
        line.text = cutToSize(lines[k], kLongestText);
        line.line = k;
        line.textWidth = glyphs ? measure_.width(font, line.text) : 0;
        line.area = {left, top + k * height, def.width, height};
        line.clip = boxArea;
        page_.items.push_back(line);
    }
}

ReportDocument produceDocument(const ReportLayout& layout, RowSource& rows,
                               const PrintHandlers& handlers) {
    ReportDocument document{layout.paperWidth, layout.paperHeight, {}, {}};
    DocumentSink sink(document);
    ReportProducer(layout, rows, handlers).run(sink);
    return document;
}

void ReportProducer::addRowToSums() {
    // Every expression box in every band sums each detail row, before that row prints.
    for (auto& [kind, band] : bands_) {
        for (BoxRun& box : band.boxes) {
            if (box.def->kind != BoxKind::Expression) continue;
            double product = 1;
            for (int factor : box.factors) product *= numberOf(rows_.value(factor));
            // The first row turns the empty sum into a number; a box with no factors adds 1 per
            // row, the empty product.
            box.sum = box.sum.value_or(0.0) + product;
        }
    }
}

}  // namespace report
