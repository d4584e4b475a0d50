#pragma once
// The reliability programs' way into the data layer: one of the system's tables opened on the
// alias nota_fiscal, values written into its pending record by field name, and the message of a
// failed action.

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "record.h"
#include "schema.h"
#include "table.h"

namespace reliability {

using FieldValues = std::vector<std::pair<QString, FieldValue>>;

std::unique_ptr<Table> openTable(const TableDef& def);
void setValues(Table& table, const FieldValues& values);
// Every field's value of the current (or pending) record, in field order.
std::vector<FieldValue> currentValues(const Table& table);
// The message of what `action` threw; empty when it returned.
QString messageOf(const std::function<void()>& action);

}  // namespace reliability
