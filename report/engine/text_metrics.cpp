/*
 * Builds report fonts sized in hundredths of a millimetre, and measures and wraps text with them.
 * TextMeasure keeps one entry per font definition, holding the font, its metrics and its line
 * height rounded up. width, lineHeight and wrapAtBlanks all reach their font through entry().
 * wrapAtBlanks also keeps a short cache of recent results. The free functions build a fresh
 * TextMeasure on each call, so nothing is cached between them.
 */
#include "text_metrics.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Greedy wrap: CR LF and lone CR first become LF, so each paragraph starts a new line. Runs of
// blanks collapse to one blank. The first word of a line is always taken. An empty paragraph gives
// one empty line, so "a\n\nb" gives three lines.
QStringList wrapLines(const QFontMetricsF& fontMetrics, const QString& text, Length width) {
    QStringList lines;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    for (const QString& paragraph : normalized.split('\n')) {
        QString line;
        for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + ' ' + word;
            if (line.isEmpty() || fontMetrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines;
}

}  // namespace

QFont reportFont(const FontDef& def) {
    QFont font(def.family);
    // The point size becomes hundredths of a millimetre, rounded and at least 1: 10 pt is 10 *
    // 2540 / 72 = 352.78, so the pixel size is 353.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointsToLength(def.pointSize)))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

TextMeasure::Entry& TextMeasure::entry(const FontDef& def) {
    // Linear search by FontDef equality. A new entry's line height is the metrics height rounded
    // up to whole hundredths.
    for (Entry& e : entries_)
        if (e.def == def) return e;
    const QFont font = reportFont(def);
    const QFontMetricsF metrics(font);
    entries_.push_back({def, font, metrics, static_cast<Length>(std::ceil(metrics.height()))});
    return entries_.back();
}

const QFont& TextMeasure::font(const FontDef& def) { return entry(def).font; }

const QFontMetricsF& TextMeasure::metrics(const FontDef& def) { return entry(def).metrics; }

Length TextMeasure::width(const FontDef& font, const QString& text) {
    if (text.isEmpty()) return 0;
    return static_cast<Length>(std::ceil(metrics(font).horizontalAdvance(text)));
}

Length TextMeasure::lineHeight(const FontDef& font) { return entry(font).lineHeight; }

QStringList TextMeasure::wrapAtBlanks(const FontDef& font, const QString& text, Length width) {
    const auto breaks = [](QChar c) { return c == ' ' || c == '\n' || c == '\r'; };
    // Text with nothing to break at comes back as one line without being measured, even when it is
    // wider than `width`.
    if (std::none_of(text.begin(), text.end(), breaks)) return {text};
    for (const Wrapped& each : wrapped_)
        if (each.width == width && each.font == font && each.text == text) return each.lines;
    // Only the 8 most recent wraps are kept, and the oldest is dropped first. A hit must match
    // width, font and text exactly.
    constexpr std::size_t kWrappedKept = 8;
    if (wrapped_.size() == kWrappedKept) wrapped_.pop_front();
    wrapped_.push_back({font, text, width, wrapLines(metrics(font), text, width)});
    return wrapped_.back().lines;
}

// Each call makes its font and metrics anew.
Length textWidth(const FontDef& font, const QString& text) { return TextMeasure().width(font, text); }

Length lineHeight(const FontDef& font) { return TextMeasure().lineHeight(font); }

QStringList wrapAtBlanks(const FontDef& font, const QString& text, Length width) {
    return TextMeasure().wrapAtBlanks(font, text, width);
}

// Text without a break is returned unchanged. Otherwise each LF, CR or tab becomes one blank, so
// CR LF becomes two blanks and the length stays the same.
QString singleLine(const QString& text) {
    const auto breaksLine = [](QChar c) { return c == '\n' || c == '\r' || c == '\t'; };
    if (std::none_of(text.begin(), text.end(), breaksLine)) return text;
    QString line = text;
    for (QChar& c : line)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return line;
}

}  // namespace report
