/*
 * Keeps no value of its own: value() reads the data set's current record, and each write, typed
 * text parsed by the kind's rules or a raw value, goes to the data set's setFieldValue.
 * Conversions use fieldtext with the current locale settings.
 */
#include "field.h"

#include <variant>

#include "data_set.h"

Field::Field(DataSet* dataSet, FieldDef def) : dataSet_(dataSet), def_(std::move(def)) {}

bool Field::acceptsChar(QChar c) const {
    return fieldtext::acceptsChar(def_.kind, c, LocaleSettings::current());
}

const FieldValue& Field::value() const { return dataSet_->currentValue(*this); }

bool Field::isNull() const { return std::holds_alternative<std::monostate>(value()); }

QString Field::displayText() const {
    return fieldtext::displayText(def_.kind, value(), LocaleSettings::current());
}

QString Field::editText() const {
    return fieldtext::editText(def_.kind, value(), LocaleSettings::current());
}

double Field::asFloat() const {
    const FieldValue& v = value();
    if (auto i = std::get_if<std::int64_t>(&v)) return double(*i);
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto s = std::get_if<std::string>(&v)) {
        // Stored text is parsed as Number input in the current locale; empty text gives 0, and
        // text that is no number throws the parser's DataError.
        const FieldDef asNumber{def_.name, FieldKind::Number, 0, false};
        const FieldValue parsed =
            fieldtext::parse(asNumber, QString::fromStdString(*s), LocaleSettings::current());
        if (auto d = std::get_if<double>(&parsed)) return *d;
    }
    return 0;
}

QString Field::asString() const {
    const FieldValue& v = value();
    // Money held as a number shows in the general number format, without the currency symbol.
    if (def_.kind == FieldKind::Money && !std::holds_alternative<std::string>(v))
        return fieldtext::displayText(FieldKind::Number, v, LocaleSettings::current());
    return displayText();
}

void Field::setText(const QString& text) {
    dataSet_->setFieldValue(*this, fieldtext::parse(def_, text, LocaleSettings::current()));
}

void Field::setValue(const FieldValue& value) { dataSet_->setFieldValue(*this, value); }

void Field::clear() { setValue(FieldValue{}); }
