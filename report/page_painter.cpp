#include "page_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "text_metrics.h"

namespace report {

namespace {

QRectF rectOf(const Area& area) { return QRectF(area.left, area.top, area.width, area.height); }

int textFlags(BoxAlignment alignment) {
    const int vertical = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    switch (alignment) {
    case BoxAlignment::Center: return vertical | Qt::AlignHCenter;
    case BoxAlignment::Right: return vertical | Qt::AlignRight;
    case BoxAlignment::Left: break;
    }
    return vertical | Qt::AlignLeft;
}

struct Span {
    double left, right;
};

// `spans` less the stretch from `left` to `right`.
std::vector<Span> without(const std::vector<Span>& spans, double left, double right) {
    std::vector<Span> kept;
    for (const Span& span : spans) {
        if (span.left < left) kept.push_back({span.left, std::min(span.right, left)});
        if (span.right > right) kept.push_back({std::max(span.left, right), span.right});
    }
    return kept;
}

// Where a reader can see the text of `page.items[index]`: inside its clip, less every opaque
// fill painted after it that covers the whole height of its line.
std::vector<Span> visibleSpans(const Page& page, std::size_t index) {
    const Primitive& text = page.items[index];
    const Length top = std::max(text.area.top, text.clip.top);
    const Length bottom = std::min(
        {text.area.top + lineHeight(text.font), text.area.bottom(), text.clip.bottom()});
    if (bottom <= top || text.clip.width <= 0) return {};
    std::vector<Span> spans{{double(text.clip.left), double(text.clip.right())}};
    for (std::size_t k = index + 1; k < page.items.size() && !spans.empty(); ++k) {
        const Primitive& cover = page.items[k];
        if (cover.kind != Primitive::Kind::Text && cover.area.top <= top && cover.area.bottom() >= bottom)
            spans = without(spans, cover.area.left, cover.area.right());
    }
    return spans;
}

// Draws a text line, condensed to its area when marked so. Only the characters that show within
// `visible` are written, so a PDF's text layer holds no text hidden under later boxes or outside
// the clip; a character partly hidden is written whole and clipped, so the page looks the same.
void paintText(QPainter& painter, const Primitive& item, const std::vector<Span>& visible) {
    if (visible.empty() || item.text.isEmpty()) return;
    const QFont font = reportFont(item.font);
    QTextLayout layout(item.text, font, painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();

    // The text is laid out from `start`; a condensed one is then narrowed towards the area's left.
    const QRectF area = rectOf(item.area);
    const double natural = line.naturalTextWidth();
    const double narrowing = item.condensed && natural > 0 ? area.width() / natural : 1.0;
    double start = area.left();
    if (!item.condensed && item.alignment == BoxAlignment::Right) start = area.right() - natural;
    if (!item.condensed && item.alignment == BoxAlignment::Center)
        start = area.left() + (area.width() - natural) / 2;
    const auto onPage = [&](double x) { return area.left() + (x - area.left()) * narrowing; };
    const auto shows = [&](double left, double right) {
        return std::any_of(visible.begin(), visible.end(),
                           [&](const Span& span) { return left < span.right && right > span.left; });
    };

    std::vector<std::pair<int, int>> runs;  // [from, to) of characters that show
    for (int k = 0; k < item.text.size();) {
        const int next = layout.nextCursorPosition(k);
        if (shows(onPage(start + line.cursorToX(k)), onPage(start + line.cursorToX(next)))) {
            if (!runs.empty() && runs.back().second == k) runs.back().second = next;
            else runs.push_back({k, next});
        }
        k = next;
    }
    if (runs.empty()) return;

    painter.save();
    painter.setClipRect(rectOf(item.clip));
    painter.setFont(font);
    if (item.condensed) {
        painter.translate(area.left(), 0);
        painter.scale(narrowing, 1);
        painter.translate(-area.left(), 0);
    }
    const bool whole = runs.size() == 1 && runs[0].first == 0 && runs[0].second == item.text.size();
    if (whole && !item.condensed) {
        painter.drawText(area, textFlags(item.alignment), item.text);
    } else {
        for (const auto& [from, to] : runs) {
            const QRectF at(start + line.cursorToX(from), area.top(), natural, area.height());
            painter.drawText(at, textFlags(BoxAlignment::Left), item.text.mid(from, to - from));
        }
    }
    painter.restore();
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double scale) {
    painter.save();
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const Primitive& item = page.items[i];
        switch (item.kind) {
        case Primitive::Kind::WhiteFill:
            painter.fillRect(rectOf(item.area), Qt::white);
            break;
        case Primitive::Kind::BlackFill:
            painter.fillRect(rectOf(item.area), Qt::black);
            break;
        case Primitive::Kind::Text:
            paintText(painter, item, visibleSpans(page, i));
            break;
        }
    }
    painter.restore();
}

double pagedDeviceScale(const QPagedPaintDevice& device) {
    return deviceScale(device.logicalDpiX());
}

}  // namespace report
