/*
 * Turns the total box's shown sum into the invoice's printed amount, and leaves text that does not
 * parse as a number untouched.
 */
#include "invoice_total.h"

#include "decimal_digits.h"
#include "field_kind.h"
#include "record.h"
#include "locale_settings.h"

namespace report {

QString invoiceTotalText(double sum) {
    const DecimalDigits digits = DecimalDigits::of(sum);
    const DecimalDigits::Fixed fixed = digits.toFixed(2);
    QString amount = QString::fromStdString(fixed.integerPart) + QLatin1Char(',') +
                     QString::fromStdString(fixed.fraction);
    // A sum that rounds to zero loses its sign: -0.001 prints as "R$ 0,00".
    if (digits.negative && !fixed.isZero()) amount.prepend(QLatin1Char('-'));
    return kTotalPrefix + amount;
}

void writeInvoiceTotal(QString& value) {
    // Parses with the current locale's number rules. When parsing throws a std::exception or gives
    // no double, `value` keeps its text.
    try {
        const FieldValue number =
            fieldtext::parse(FieldDef{QString(), FieldKind::Number}, value, LocaleSettings::current());
        if (const auto* d = std::get_if<double>(&number)) value = invoiceTotalText(*d);
    } catch (const std::exception&) {
        // not a number: printed as it stands
    }
}

}  // namespace report
