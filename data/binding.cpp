/*
 * Matches each declared field to a cursor column by name, ignoring case, and checks that the
 * column's type suits the field's kind, returning the column indexes in field order. Both checks
 * throw DataError at the first field that fails.
 */
#include "binding.h"

#include "data_messages.h"
#include "engine/column.h"
#include "errors.h"

namespace binding {

bool suits(const FieldDef& def, const engine::Column& column) {
    using engine::ColumnType;
    // Number and Money fields accept either numeric column type; a Text field needs a Char column
    // of exactly its size, so a size 20 field does not suit a Char column of size 30.
    switch (def.kind) {
    case FieldKind::AutoIncrement:
        return column.type == ColumnType::AutoIncrement || column.type == ColumnType::Integer;
    case FieldKind::Number:
    case FieldKind::Money:
        return column.type == ColumnType::Number || column.type == ColumnType::Money;
    case FieldKind::Text:
        return column.type == ColumnType::Char && column.size == def.size;
    }
    return false;
}

std::vector<int> bindFields(const QString& componentName, const std::vector<FieldDef>& defs,
                            const std::vector<engine::Column>& columns) {
    std::vector<int> indexes;
    indexes.reserve(defs.size());
    for (const FieldDef& def : defs) {
        int found = -1;
        // The loop stops at the first match, so if two columns differ only in case, the earlier
        // one wins.
        for (std::size_t i = 0; i < columns.size() && found < 0; ++i) {
            if (QString::fromStdString(columns[i].name).compare(def.name, Qt::CaseInsensitive) == 0)
                found = int(i);
        }
        if (found < 0) throw DataError(datamsg::fieldNotFound(componentName, def.name));
        if (!suits(def, columns[std::size_t(found)])) throw DataError(datamsg::notExpectedType(def.name));
        indexes.push_back(found);
    }
    return indexes;
}

}  // namespace binding
