#include "page_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <cmath>
#include <utility>
#include <vector>

namespace report {

namespace {

using Span = PagePainter::Span;

// Later boxes of a band looked at to find what covers a text: every band this program lays out
// has far fewer; past them (a damaged or crafted page) a text counts as showing, so painting
// stays linear in the page's items.
constexpr std::size_t kCoversLookedAt = 256;

QRectF rectOf(const Area& area) { return QRectF(area.left, area.top, area.width, area.height); }

// `spans` less the stretch from `left` to `right`.
std::vector<Span> without(const std::vector<Span>& spans, double left, double right) {
    std::vector<Span> kept;
    for (const Span& span : spans) {
        if (span.left < left) kept.push_back({span.left, std::min(span.right, left)});
        if (span.right > right) kept.push_back({std::max(span.left, right), span.right});
    }
    return kept;
}

// Where a reader can see the text of `page.items[index]`, `height` high: inside its clip, less
// every opaque fill of its band painted after it that covers the whole height of its line.
std::vector<Span> visibleSpans(const Page& page, std::size_t index, Length height) {
    const Primitive& text = page.items[index];
    const Length top = std::max(text.area.top, text.clip.top);
    const Length bottom = std::min({text.area.top + height, text.area.bottom(), text.clip.bottom()});
    if (bottom <= top || text.clip.width <= 0) return {};
    std::vector<Span> spans{{double(text.clip.left), double(text.clip.right())}};
    const std::size_t end = std::min(page.items.size(), index + 1 + kCoversLookedAt);
    for (std::size_t k = index + 1; k < end && !spans.empty(); ++k) {
        const Primitive& cover = page.items[k];
        if (cover.band != text.band) break;
        if (cover.kind != Primitive::Kind::Text && cover.area.top <= top && cover.area.bottom() >= bottom)
            spans = without(spans, cover.area.left, cover.area.right());
    }
    return spans;
}

// The first piece of a partly hidden text that is laid out, in characters.
constexpr int kFirstPiece = 256;

bool inside(const Area& inner, const Area& outer) {
    return inner.left >= outer.left && inner.right() <= outer.right() && inner.top >= outer.top &&
           inner.bottom() <= outer.bottom();
}

}  // namespace

// One line of text laid out on a device, without wrapping.
struct PagePainter::LaidOutLine {
    LaidOutLine(const QString& text, const QFont& font, QPaintDevice* device) : layout(text, font, device) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
    }
    QTextLayout layout;
    QTextLine line;
};

void PagePainter::paint(const Page& page, double scale) {
    painter_.save();
    painter_.scale(scale, scale);
    painter_.setPen(Qt::black);
    painter_.setClipping(false);
    font_ = nullptr;
    clipped_ = false;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        if (page.items[i].kind == Primitive::Kind::Text) text(page, i);
        else fill(page.items[i]);
    }
    painter_.restore();
}

void PagePainter::fill(const Primitive& item) {
    if (clipped_ && !inside(item.area, clip_)) useClip(nullptr);
    painter_.fillRect(rectOf(item.area), item.kind == Primitive::Kind::BlackFill ? Qt::black : Qt::white);
}

void PagePainter::useFont(const FontDef& font) {
    if (font_ && *font_ == font) return;
    painter_.setFont(measure_.font(font));
    font_ = &font;
}

void PagePainter::useClip(const Area* clip) {
    if (!clip) {
        if (clipped_) painter_.setClipping(false);
        clipped_ = false;
        return;
    }
    if (clipped_ && clip_ == *clip) return;
    painter_.setClipRect(rectOf(*clip));
    clip_ = *clip;
    clipped_ = true;
}

// Draws a text line, condensed to its area when marked so. Only the characters that show are
// written, so a PDF's text layer holds no text hidden under later boxes or outside the clip; a
// character partly hidden is written whole and clipped, so the page looks the same. A text
// that shows whole and lies inside its clip is drawn without one.
void PagePainter::text(const Page& page, std::size_t index) {
    const Primitive& item = page.items[index];
    if (item.text.isEmpty()) return;
    const QFontMetricsF& metrics = measure_.metrics(item.font);
    const Length height = measure_.lineHeight(item.font);
    const std::vector<Span> visible = visibleSpans(page, index, height);
    if (visible.empty()) return;

    // Where the text starts and how wide it is drawn; a condensed one is narrowed to its area.
    const double natural = item.textWidth;
    const double narrowing = item.condensed && natural > 0 ? item.area.width / natural : 1.0;
    const double start = item.textLeft();
    const double drawnRight = start + (item.condensed ? item.area.width : natural);
    const bool whole = std::any_of(visible.begin(), visible.end(), [&](const Span& span) {
        return span.left <= start && drawnRight <= span.right;
    });
    const Area drawn{static_cast<Length>(start), item.area.top,
                     static_cast<Length>(std::ceil(drawnRight - start)), height};

    useFont(item.font);
    // The clip is set before any narrowing; a text inside its clip keeps whatever clip holds it.
    if (!whole || !inside(drawn, item.clip)) useClip(&item.clip);
    else if (clipped_ && !inside(drawn, clip_)) useClip(nullptr);
    const QTransform base = painter_.worldTransform();
    if (item.condensed) {
        QTransform narrow;
        narrow.translate(item.area.left, 0).scale(narrowing, 1).translate(-item.area.left, 0);
        painter_.setWorldTransform(narrow * base);
    }
    const double baseline = item.area.top + metrics.ascent();
    if (whole) {
        painter_.drawText(QPointF(start, baseline), item.text);
    } else {
        drawShowingRuns(item, visible, narrowing, baseline);
    }
    if (item.condensed) painter_.setWorldTransform(base);
}

// Lays out only as much of the text as reaches the stretches that show (from its aligned end,
// doubling), finds the characters each stretch touches by position, and draws those runs. So a
// long text costs in proportion to what shows, not one look-up per character.
void PagePainter::drawShowingRuns(const Primitive& item, const std::vector<Span>& visible,
                                  double narrowing, double baseline) {
    const QString& text = item.text;
    const int length = static_cast<int>(text.size());
    const double leftmost = visible.front().left;
    const double rightmost = item.area.left + (visible.back().right - item.area.left) / narrowing;
    const bool fromLeft = item.condensed || item.alignment == BoxAlignment::Left;
    const bool fromRight = !item.condensed && item.alignment == BoxAlignment::Right;

    std::unique_ptr<LaidOutLine> piece;
    int offset = 0;
    double from = item.area.left;  // where the piece starts on the page, before any narrowing
    for (int count = std::min(length, kFirstPiece);; count = std::min(length, count * 2)) {
        if (fromLeft && count < length && text[count - 1].isHighSurrogate()) ++count;
        if (fromRight && count < length && text[length - count].isLowSurrogate()) ++count;
        offset = fromRight ? length - count : 0;
        piece = std::make_unique<LaidOutLine>(text.mid(offset, fromLeft || fromRight ? count : length),
                                              measure_.font(item.font), painter_.device());
        const double width = piece->line.naturalTextWidth();
        if (fromRight) from = item.area.right() - width;
        if (!fromLeft && !fromRight) from = item.area.left + (item.area.width - width) / 2;
        if (count >= length || (fromLeft && from + width >= rightmost) || (fromRight && from <= leftmost) ||
            (!fromLeft && !fromRight))
            break;
    }

    const QTextLine& line = piece->line;
    const int pieceLength = static_cast<int>(piece->layout.text().size());
    const double width = line.naturalTextWidth();
    const auto onLine = [&](double pageX) { return item.area.left + (pageX - item.area.left) / narrowing - from; };
    std::vector<std::pair<int, int>> runs;  // [first, end) of the piece's characters that show
    for (const Span& span : visible) {
        const double left = onLine(span.left), right = onLine(span.right);
        if (right <= 0 || left >= width) continue;
        const int first = left <= 0 ? 0 : line.xToCursor(left, QTextLine::CursorOnCharacter);
        int end = right >= width ? pieceLength : line.xToCursor(right, QTextLine::CursorOnCharacter);
        if (end < pieceLength && line.cursorToX(end) < right) end = piece->layout.nextCursorPosition(end);
        if (first >= end) continue;
        if (!runs.empty() && runs.back().second >= first) runs.back().second = std::max(runs.back().second, end);
        else runs.push_back({first, end});
    }
    for (const auto& [first, end] : runs)
        painter_.drawText(QPointF(from + line.cursorToX(first), baseline), text.mid(offset + first, end - first));
}

void paintPage(QPainter& painter, const Page& page, double scale) {
    PagePainter(painter).paint(page, scale);
}

double pagedDeviceScale(const QPagedPaintDevice& device) {
    return deviceScale(device.logicalDpiX());
}

}  // namespace report
