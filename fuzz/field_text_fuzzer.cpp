// Text to field value, for every kind under a point and a comma locale: a refusal is a
// DataError, and an accepted text gives a value the kind can hold (a whole number within 32
// bits, a finite number, text of at most the field's size in valid UTF-8), whose display and
// edit texts can be made.
#include <QString>
#include <QUtf8StringView>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "errors.h"
#include "field_kind.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

LocaleSettings localeOf(std::uint8_t selector) {
    LocaleSettings locale;
    const bool comma = selector & 1;
    locale.decimalSeparator = comma ? u',' : u'.';
    locale.thousandSeparator = comma ? u'.' : u',';
    locale.currencySymbol = comma ? QStringLiteral("R$") : QStringLiteral("$");
    locale.currencyFormat = (selector >> 1) & 3;
    locale.currencyDecimals = (selector >> 3) & 3;
    return locale;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t selector = data[0];
    const FieldDef fields[] = {{"Id", FieldKind::AutoIncrement, 0, false},
                               {"Status", FieldKind::Number, 0, false},
                               {"Valor", FieldKind::Money, 0, false},
                               {"UF", FieldKind::Text, 2, false},
                               {"Obs", FieldKind::Text, 100, false}};
    const FieldDef& field = fields[(selector >> 5) % 5];
    const LocaleSettings locale = localeOf(selector);
    // What a paste gives: the bytes read as UTF-8 (invalid sequences replaced) or as UTF-16.
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const QString text = (selector & 0x80) && length % 2 == 0
                             ? QString(reinterpret_cast<const QChar*>(bytes), length / 2)
                             : QString::fromUtf8(bytes, length);
    FieldValue value;
    try {
        value = fieldtext::parse(field, text, locale);
    } catch (const DataError&) {
        return 0;
    }
    if (auto whole = std::get_if<std::int64_t>(&value)) {
        check(field.kind == FieldKind::AutoIncrement && *whole == std::int32_t(*whole));
    } else if (auto real = std::get_if<double>(&value)) {
        check((field.kind == FieldKind::Number || field.kind == FieldKind::Money) &&
              std::isfinite(*real));
    } else if (auto stored = std::get_if<std::string>(&value)) {
        check(field.kind == FieldKind::Text && QUtf8StringView(*stored).isValidUtf8());
        check(QString::fromStdString(*stored).size() <= field.size);
    } else {
        check(text.isEmpty());
    }
    fieldtext::displayText(field.kind, value, locale);
    fieldtext::editText(field.kind, value, locale);
    return 0;
}
