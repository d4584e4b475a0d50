#pragma once
// What the data layer hands to the screens and the report: a field's value and a stored
// record, in the data layer's own terms, whatever engine lies beneath.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A field's value: empty, a whole number, a float or text (UTF-8). The engine's values have the
// same form, so they pass between the two without a copy.
using FieldValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// A stored record: its identity within its data set and its values, one per column.
struct Record {
    std::int64_t id = 0;
    std::vector<FieldValue> values;
};
