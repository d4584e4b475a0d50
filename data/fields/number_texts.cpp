// The general, currency and fixed number texts. Each is built in one buffer on the stack and
// becomes a QString once: the report writes tens of thousands of them.
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <string_view>

#include "decimal_digits.h"
#include "field_kind.h"

namespace fieldtext {
namespace {

constexpr int kGeneralExponentLimit = 15;   // 1E15 and above are written with an exponent
constexpr int kGeneralSmallestPlain = -5;   // below 1E-5 too

// Collects characters in 64 QChars held inline, so a typical number text allocates only when
// text() copies it into the QString.
class TextBuilder {
public:
    void add(QChar c) { chars_.append(c); }
    void add(const QString& text) { chars_.append(text.constData(), text.size()); }
    void add(std::string_view latin) {
        for (const char c : latin) chars_.append(QLatin1Char(c));
    }
    void addRepeated(QChar c, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) chars_.append(c);
    }
    QString text() const { return QString(chars_.constData(), chars_.size()); }

private:
    QVarLengthArray<QChar, 64> chars_;
};

QString nonFinite(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// A separator goes before each digit that leaves a multiple of three digits to its right, so
// "1234567" becomes "1,234,567". A null separator, for a locale without grouping, writes the
// digits unchanged.
void addGrouped(TextBuilder& out, std::string_view integerPart, QChar separator) {
    const std::size_t n = integerPart.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && !separator.isNull() && (n - i) % 3 == 0) out.add(separator);
        out.add(QLatin1Char(integerPart[i]));
    }
}

}  // namespace

QString formatGeneral(double value, const LocaleSettings& locale) {
    if (!std::isfinite(value)) return nonFinite(value);
    // The digits read as 0.digits times ten to the power pointPosition, which the three plain
    // branches below lay out.
    const DecimalDigits d = DecimalDigits::of(value);
    if (d.isZero()) return QStringLiteral("0");

    const std::string_view digits = d.digits;
    const auto count = static_cast<int>(digits.size());
    TextBuilder out;
    if (d.negative) out.add(u'-');
    const int exponent = d.exponent();
    // The E form writes the first digit, then the rest after the separator, then the exponent with
    // '-' only when it is negative: digits "125" with exponent 20 give "1.25E20".
    if (exponent >= kGeneralExponentLimit || exponent < kGeneralSmallestPlain) {
        out.add(digits.substr(0, 1));
        if (count > 1) {
            out.add(locale.decimalSeparator);
            out.add(digits.substr(1));
        }
        out.add(u'E');
        if (exponent < 0) out.add(u'-');
        char written[8];
        const char* end = std::to_chars(written, written + sizeof written, std::abs(exponent)).ptr;
        out.add(std::string_view(written, static_cast<std::size_t>(end - written)));
    } else if (d.pointPosition <= 0) {
        out.add(u'0');
        out.add(locale.decimalSeparator);
        out.addRepeated(u'0', -d.pointPosition);
        out.add(digits);
    } else if (count <= d.pointPosition) {
        out.add(digits);
        out.addRepeated(u'0', d.pointPosition - count);
    } else {
        out.add(digits.substr(0, static_cast<std::size_t>(d.pointPosition)));
        out.add(locale.decimalSeparator);
        out.add(digits.substr(static_cast<std::size_t>(d.pointPosition)));
    }
    return out.text();
}

QString formatCurrency(double value, const LocaleSettings& locale) {
    if (!std::isfinite(value)) return nonFinite(value);
    // The amount is rounded to the currency decimals before anything is written, so the sign test
    // below sees the rounded amount.
    const auto fixed = DecimalDigits::of(value).toFixed(locale.currencyDecimals);
    // Placement of the symbol: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    const bool symbolFirst = locale.currencyFormat != 1 && locale.currencyFormat != 3;
    const bool blank = locale.currencyFormat == 2 || locale.currencyFormat == 3;

    TextBuilder out;
    // The sign goes before the symbol and is left out when rounding gives zero, so a tiny negative
    // amount shows no '-'.
    if (value < 0 && !fixed.isZero()) out.add(u'-');
    if (symbolFirst) {
        out.add(locale.currencySymbol);
        if (blank) out.add(u' ');
    }
    addGrouped(out, fixed.integerPart, locale.thousandSeparator);
    // With zero currency decimals, no separator or fraction is written.
    if (locale.currencyDecimals > 0) {
        out.add(locale.decimalSeparator);
        out.add(fixed.fraction);
    }
    if (!symbolFirst) {
        if (blank) out.add(u' ');
        out.add(locale.currencySymbol);
    }
    return out.text();
}

QString formatFixed(double value, const LocaleSettings& locale) {
    if (!std::isfinite(value)) return nonFinite(value);
    const auto fixed = DecimalDigits::of(value).toFixed(locale.currencyDecimals);
    TextBuilder out;
    // Same sign rule as formatCurrency, but the integer part is written ungrouped and without a
    // symbol.
    if (value < 0 && !fixed.isZero()) out.add(u'-');
    out.add(fixed.integerPart);
    if (locale.currencyDecimals > 0) {
        out.add(locale.decimalSeparator);
        out.add(fixed.fraction);
    }
    return out.text();
}

}  // namespace fieldtext
