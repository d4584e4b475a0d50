/*
 * Helpers for the reliability programs: opening a Table named Table1 on the database nota_fiscal
 * with a given definition, setting fields by name, reading every field's value, and catching an
 * action's exception message.
 */
#include "data_layer.h"

#include <exception>

namespace reliability {

std::unique_ptr<Table> openTable(const TableDef& def) {
    auto table = std::make_unique<Table>("Table1");
    table->setDatabaseName("nota_fiscal");
    table->setDefinition(def);
    table->open();
    return table;
}

void setValues(Table& table, const FieldValues& values) {
    for (const auto& [name, value] : values) table.fieldByName(name).setValue(value);
}

std::vector<FieldValue> currentValues(const Table& table) {
    std::vector<FieldValue> values;
    for (int i = 0; i < table.fieldCount(); ++i) values.push_back(table.field(i).value());
    return values;
}

QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        // A placeholder replaces an empty message, so an empty result always means the action
        // returned.
        return message.isEmpty() ? QStringLiteral("(a failure without a message)") : message;
    }
    return {};
}

}  // namespace reliability
