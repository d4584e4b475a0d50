#pragma once
// The indexes a new database gets on either storage: the two the screens name, each on the
// column of its own name (the detail's first key field), and produto_Produto for the product
// list, which is ordered by name.

#include <QString>
#include <vector>

struct TableDef;

namespace schema {

struct CreatedIndex {
    QString name;  // declared spelling
    const TableDef* table;
    QString column;  // declared spelling
};

const std::vector<CreatedIndex>& createdIndexes();

}  // namespace schema
