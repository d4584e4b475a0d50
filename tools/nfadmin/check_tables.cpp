// nfadmin check: each table read as its screen reads it.
#include <optional>

#include "binding.h"
#include "check_reads.h"
#include "check_steps.h"
#include "engine/storage.h"
#include "engine/table_cursor.h"
#include "schema.h"

namespace nfadmin::check {

void readTable(engine::Storage& database, const TableDef& table, Problems& problems) {
    const std::string name = table.fileName.toStdString();
    attempt(problems, name, [&] {
        const auto cursor = database.openTable(name, table.indexName.toStdString());
        binding::bindFields(table.fileName, table.fields, cursor->columns());
        const std::optional<engine::Row> first = readEnds(*cursor);
        if (cursor->keyColumn() < 0) return;
        // A detail shows the rows of its master's value: here the first row's key, or any.
        engine::Value key = first ? first->values[cursor->keyColumn()] : engine::Value{};
        if (engine::isNull(key)) key = std::int64_t{1};
        cursor->setRange(key);
        readEnds(*cursor);
    });
}

}  // namespace nfadmin::check
