#pragma once
// Measuring report text: fonts are sized in hundredths of a millimetre, so widths measured
// once at production hold on every device the page is later painted on.

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <deque>

#include "report_layout.h"

namespace report {

// The font for painting and measuring in report units (pixel size = height in 1/100 mm).
QFont reportFont(const FontDef& def);

// Fonts and their metrics made once per font definition; a run or a painter keeps one.
class TextMeasure {
public:
    const QFont& font(const FontDef& def);
    const QFontMetricsF& metrics(const FontDef& def);

    Length width(const FontDef& font, const QString& text);
    Length lineHeight(const FontDef& font);
    // Breaks `text` at blanks into lines no wider than `width`; a word wider than that keeps a
    // line of its own. Line breaks in the text start new lines. A text without blanks or line
    // breaks is not measured.
    QStringList wrapAtBlanks(const FontDef& font, const QString& text, Length width);

private:
    struct Entry {
        FontDef def;
        QFont font;
        QFontMetricsF metrics;
        Length lineHeight;
    };
    Entry& entry(const FontDef& def);

    struct Wrapped {
        FontDef font;
        QString text;
        Length width;
        QStringList lines;
    };

    std::deque<Entry> entries_;  // references stay valid as fonts are added
    std::deque<Wrapped> wrapped_;  // the last few texts wrapped: a heading wraps on every page
};

// One-off measurements (tests, a single text).
Length textWidth(const FontDef& font, const QString& text);
Length lineHeight(const FontDef& font);
QStringList wrapAtBlanks(const FontDef& font, const QString& text, Length width);

// The text on one line: line breaks and tabs become blanks.
QString singleLine(const QString& text);

}  // namespace report
