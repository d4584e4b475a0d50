/*
 * Turns laid-out pages into plain text: each text item is placed at a character column, 2 mm of
 * paper per column, counted from the bands' left edge, and lines are grouped by band and by line
 * within a box; page footers are left out. documentText joins pages with form feeds, and TextFile
 * writes each page as it arrives, the file completed by commit().
 */
#include "text_export.h"

#include <algorithm>
#include <vector>

#include "report_error.h"
#include "report_texts.h"

namespace report {

namespace {

constexpr Length kColumnWidth = mm(2.0);
constexpr int kWidestStart = 1000;  // columns: 2 m of paper

// Rounds to the nearest column: one and a half columns give column 2, a quarter column gives 0.
qint64 column(qint64 x) { return (x + kColumnWidth / 2) / kColumnWidth; }

// The column a text starts in, from the side its box aligns it to, counted from `origin`.
int startColumn(const Primitive& text, Length origin) {
    const qint64 length = text.text.size();
    const qint64 left = qint64(text.area.left) - origin;
    qint64 start = column(left);
    // Centered texts put their middle on the box's middle; right-aligned ones end at its right
    // edge, so 6 characters in a box ending at column 40 start at 34.
    if (text.alignment == BoxAlignment::Center) start = column(left + text.area.width / 2) - length / 2;
    if (text.alignment == BoxAlignment::Right) start = column(left + text.area.width) - length;
    // A text left of the origin starts at column 0, and none starts past column 1000.
    return static_cast<int>(std::clamp<qint64>(start, 0, kWidestStart));
}

// The bands' left edge: where the leftmost fill starts (each band paints its area first).
Length origin(const Page& page) {
    Length left = 0;
    bool found = false;
    for (const Primitive& item : page.items) {
        // Texts are skipped, and so is any fill not further left than the one found; the first
        // non-text item is always taken.
        if (item.kind == Primitive::Kind::Text || (found && item.area.left >= left)) continue;
        left = item.area.left;
        found = true;
    }
    return left;
}

struct Placed {
    int band;
    int line;
    int start;
    const QString* text;  // none: the mark that a band takes its first line even without text
};

}  // namespace

QString pageText(const Page& page) {
    const Length left = origin(page);
    const auto bands = static_cast<int>(page.bands.size());
    const auto shown = [&](int band) {
        return band >= 0 && band < bands && page.bands[band].kind != BandKind::PageFooter;
    };
    std::vector<Placed> placed;
    placed.reserve(page.items.size() + page.bands.size());
    for (const Primitive& item : page.items)
        if (item.kind == Primitive::Kind::Text && shown(item.band))
            placed.push_back({item.band, item.line, startColumn(item, left), &item.text});
    for (int band = 0; band < bands; ++band)
        if (shown(band)) placed.push_back({band, 0, 0, nullptr});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.band != b.band) return a.band < b.band;
        return a.line != b.line ? a.line < b.line : a.start < b.start;
    });

    QString text;
    text.reserve(static_cast<qsizetype>(placed.size()) * 16);
    qsizetype lineStart = 0;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const Placed& each = placed[k];
        if (each.text) {
            const qsizetype used = text.size() - lineStart;
            // A text starts at least one blank after what its line already holds: with 10
            // characters used and a start of 8, it starts at 11.
            const qsizetype start = used > 0 ? std::max<qsizetype>(each.start, used + 1) : each.start;
            text.resize(lineStart + start, QLatin1Char(' '));
            text += *each.text;
        }
        const bool lineEnds = k + 1 == placed.size() || placed[k + 1].band != each.band ||
                              placed[k + 1].line != each.line;
        if (lineEnds) {
            text += QLatin1Char('\n');
            lineStart = text.size();
        }
    }
    return text;
}

QString documentText(const ReportDocument& document) {
    QString text;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        // Form feeds separate pages; none follows the last.
        if (p > 0) text += QLatin1Char('\f');
        text += pageText(document.pages[p]);
    }
    return text;
}

TextFile::TextFile(const QString& path) : path_(path), output_(path), file_(path) {
    if (!file_.open(QIODevice::WriteOnly)) failed();
}

void TextFile::failed() { throw ReportError(texts::fileUnwritable.arg(path_, file_.errorString())); }

void TextFile::pageFinished(Page&& page) {
    QString text = pageText(page);
    if (pages_++ > 0) text.prepend(QLatin1Char('\f'));
    if (file_.write(text.toUtf8()) < 0) failed();
}

void TextFile::commit() {
    if (!file_.commit()) failed();
    output_.keep();
}

void saveTextFile(const ReportDocument& document, const QString& path) {
    TextFile file(path);
    // pageFinished takes the page as an rvalue, so each one is copied first.
    for (const Page& page : document.pages) file.pageFinished(Page(page));
    file.commit();
}

}  // namespace report
