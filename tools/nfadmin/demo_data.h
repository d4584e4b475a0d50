#pragma once
// The demo data set, described once and written through either storage's row writer.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/value.h"

struct TableDef;

namespace nfadmin {

// Writes one row into a table of an open transaction, by declared column name, so the demo does
// not depend on column order; gives back the row's autoincrement value.
class RowWriter {
public:
    using Values = std::vector<std::pair<std::string, engine::Value>>;
    virtual ~RowWriter() = default;
    virtual std::int64_t insert(const TableDef& table, const Values& values) = 0;
};

// A few customers with addresses, products and two invoices with items (one of them invoice
// number 1, totalling R$ 20,00).
void writeDemoData(RowWriter& writer);

}  // namespace nfadmin
