// The indexes a new database gets, as data for the SQLite and the server creators.
#include "created_indexes.h"

#include "schema.h"

namespace schema {

const std::vector<CreatedIndex>& createdIndexes() {
    static const std::vector<CreatedIndex> indexes = [] {
        std::vector<CreatedIndex> list;
        for (const TableDef* table : schema::all())
            if (!table->indexName.isEmpty())
                list.push_back({table->indexName, table, table->indexName});
        list.push_back({"produto_Produto", &schema::produto(), "Produto"});
        return list;
    }();
    return indexes;
}

}  // namespace schema
