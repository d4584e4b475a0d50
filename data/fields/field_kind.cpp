/*
 * Converts between stored values and the text users see, edit and type, by field kind and locale.
 * displayText shows empty as nothing, stored text as is and numbers by kind; editText differs only
 * for money numbers. parse turns typed text back: empty to empty, AutoIncrement to a 32-bit
 * integer, Number and Money to a finite double, Text cut to the field size, refusing bad text with
 * a DataError that quotes it. acceptsChar filters keystrokes by kind.
 */
#include "field_kind.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "errors.h"
#include "field_messages.h"

namespace fieldtext {
namespace {

// A stored value as a number, if it is one.
bool numberOf(const FieldValue& value, double& out) {
    if (auto i = std::get_if<std::int64_t>(&value)) {
        out = double(*i);
        return true;
    }
    if (auto d = std::get_if<double>(&value)) {
        out = *d;
        return true;
    }
    return false;
}

QString storedText(const FieldValue& value) {
    const auto& s = std::get<std::string>(value);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString wholeNumber(const FieldValue& value, const LocaleSettings& locale) {
    if (auto i = std::get_if<std::int64_t>(&value)) return QString::number(*i);
    double d = std::get<double>(value);
    // A float with no fraction below 9.2e18, inside the int64 range, shows without decimals: 42.0
    // as 42.
    if (std::trunc(d) == d && std::fabs(d) < 9.2e18) return QString::number(std::int64_t(d));
    return formatGeneral(d, locale);
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The text as a message quotes it. Messages travel as C strings, where a NUL character would
// end the message, so it shows as the symbol for null.
QString quoted(const QString& text) {
    QString shown = text;
    return shown.replace(QChar(0), QChar(0x2400));
}

// The first `size` characters, without splitting a surrogate pair.
QString cut(const QString& text, int size) {
    if (size <= 0 || text.size() <= size) return text;
    QString kept = text.left(size);
    // A high surrogate at the cut would leave half a pair, so it goes too and the result is one
    // unit short of size.
    if (kept.back().isHighSurrogate()) kept.chop(1);
    return kept;
}

FieldValue parseInteger(const FieldDef& def, const QString& text, const LocaleSettings& locale) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    if (i == t.size()) throw DataError(fieldmsg::notValidInteger(quoted(text), def.name));
    for (qsizetype j = i; j < t.size(); ++j)
        if (!isAsciiDigit(t[j])) throw DataError(fieldmsg::notValidInteger(quoted(text), def.name));

    QString digits = t.mid(i);
    while (digits.size() > 1 && digits[0] == u'0') digits.remove(0, 1);
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Ten digits never overflow int64, so toLongLong is exact and the int32 bounds are checked
    // after the sign: -2147483648 passes, 2147483648 does not.
    if (digits.size() <= 10) {
        const std::int64_t magnitude = digits.toLongLong();
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value >= lowest && value <= highest) return value;
    }

    // An out-of-range value is quoted in the message as a general-format number; from_chars leaves
    // asDouble at 0 for text too long for a double, so the trimmed text shows instead.
    const QByteArray ascii = (negative ? QStringLiteral("-") : QString()).append(digits).toLatin1();
    double asDouble = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), asDouble);
    const QString shown = std::isfinite(asDouble) && asDouble != 0 ? formatGeneral(asDouble, locale)
                                                                    : quoted(t);
    throw DataError(fieldmsg::outOfRange(shown, def.name, formatGeneral(double(lowest), locale),
                                        formatGeneral(double(highest), locale)));
}

// Where the first significant digit of a plain decimal text stands (its decimal exponent).
int leadingExponent(const QString& integerDigits, const QString& fractionDigits) {
    // e.g. integer digits 0120 give 2, fraction digits 003 with a zero integer part give -3, all
    // zeros give 0.
    for (qsizetype k = 0; k < integerDigits.size(); ++k)
        if (integerDigits[k] != u'0') return int(integerDigits.size() - k - 1);
    for (qsizetype k = 0; k < fractionDigits.size(); ++k)
        if (fractionDigits[k] != u'0') return int(-k - 1);
    return 0;
}

FieldValue parseFloat(const FieldDef& def, const QString& text, const LocaleSettings& locale) {
    const QString t = text.trimmed();
    auto refuse = [&] { return DataError(fieldmsg::notValidFloat(quoted(text), def.name)); };

    qsizetype i = 0;
    QChar sign;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) sign = t[i++];
    QString integerDigits, fractionDigits;
    while (i < t.size() && isAsciiDigit(t[i])) integerDigits += t[i++];
    // Only the locale's decimal separator splits integer from fraction; any other mark stops the
    // scan and fails the end check.
    if (i < t.size() && t[i] == locale.decimalSeparator) {
        ++i;
        while (i < t.size() && isAsciiDigit(t[i])) fractionDigits += t[i++];
    }
    if (integerDigits.isEmpty() && fractionDigits.isEmpty()) throw refuse();

    QChar exponentSign;
    QString exponentDigits;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) exponentSign = t[i++];
        while (i < t.size() && isAsciiDigit(t[i])) exponentDigits += t[i++];
        if (exponentDigits.isEmpty()) throw refuse();
    }
    if (i != t.size()) throw refuse();

    // The parts are rebuilt as C-form text such as -12.5e-3 so from_chars reads it whatever the
    // locale; empty parts become 0, so '5.' reads 5.0e0.
    const QString normal = (sign == u'-' ? QStringLiteral("-") : QString()) +
                           (integerDigits.isEmpty() ? QStringLiteral("0") : integerDigits) + u'.' +
                           (fractionDigits.isEmpty() ? QStringLiteral("0") : fractionDigits) +
                           u'e' + (exponentSign == u'-' ? QStringLiteral("-") : QString()) +
                           (exponentDigits.isEmpty() ? QStringLiteral("0") : exponentDigits);
    const QByteArray ascii = normal.toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // from_chars reports overflow and underflow alike; the decimal exponent of the first
    // significant digit tells them apart: 1e-400 gives -400 and reads 0, 1e400 gives 400 and is
    // refused.
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large has no value at all.
        const int exponent = exponentDigits.size() > 6 ? 1000000 : exponentDigits.toInt();
        const int magnitude = leadingExponent(integerDigits, fractionDigits) +
                              (exponentSign == u'-' ? -exponent : exponent);
        if (magnitude > 0) throw refuse();
        return 0.0;
    }
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        throw refuse();
    return value == 0 ? 0.0 : value;  // no negative zero
}

}  // namespace

QString displayText(FieldKind kind, const FieldValue& value, const LocaleSettings& locale) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (std::holds_alternative<std::string>(value)) return storedText(value);
    double number = 0;
    numberOf(value, number);
    switch (kind) {
    case FieldKind::AutoIncrement: return wholeNumber(value, locale);
    case FieldKind::Money: return formatCurrency(number, locale);
    case FieldKind::Number: return formatGeneral(number, locale);
    case FieldKind::Text: break;
    }
    return wholeNumber(value, locale);  // a number kept in a text column
}

QString editText(FieldKind kind, const FieldValue& value, const LocaleSettings& locale) {
    double number = 0;
    // Money numbers edit in the fixed format rather than the currency format displayText uses.
    if (kind == FieldKind::Money && numberOf(value, number)) return formatFixed(number, locale);
    return displayText(kind, value, locale);
}

FieldValue parse(const FieldDef& def, const QString& text, const LocaleSettings& locale) {
    // Empty text is an empty value for every kind; text of spaces only is not empty and reaches
    // the kind's rules.
    if (text.isEmpty()) return {};
    switch (def.kind) {
    case FieldKind::AutoIncrement: return parseInteger(def, text, locale);
    case FieldKind::Number:
    case FieldKind::Money: return parseFloat(def, text, locale);
    case FieldKind::Text: break;
    }
    return cut(text, def.size).toStdString();
}

bool acceptsChar(FieldKind kind, QChar c, const LocaleSettings& locale) {
    const bool integerChar = isAsciiDigit(c) || c == u'+' || c == u'-';
    switch (kind) {
    case FieldKind::AutoIncrement: return integerChar;
    case FieldKind::Number:
    // A keystroke filter only: accepted characters can still form text parse refuses, such as 1-2.
    case FieldKind::Money: return integerChar || c == u'E' || c == u'e' || c == locale.decimalSeparator;
    case FieldKind::Text: break;
    }
    return true;
}

Qt::Alignment alignment(FieldKind kind) {
    return kind == FieldKind::Text ? Qt::AlignLeft : Qt::AlignRight;
}

int displayWidth(const FieldDef& def) { return def.kind == FieldKind::Text ? def.size : 10; }

}  // namespace fieldtext
