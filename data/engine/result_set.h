#pragma once
// The read-only result of one query, read whole by its storage before it is handed out, so a
// result kept open holds no read transaction. Its rows are kept packed, about the size of their
// values.
//
// Column names: a plain column takes its own name ("numero_nf"); a computed column takes its
// expression text with the table prefixes removed ("pr.valor * it.quantidade" becomes
// "valor * quantidade"). Declared types give the column type; computed columns are Number.

#include <cstddef>
#include <vector>

#include "packed_rows.h"
#include "numbered_rows.h"

namespace engine {

class ResultSet : public NumberedRows {
public:
    ResultSet(std::vector<Column> columns, PackedRows rows);
    ~ResultSet() override;

    const std::vector<Column>& columns() const override { return columns_; }
    std::size_t size() const { return rows_.size(); }
    std::vector<Value> row(std::size_t index) const { return rows_.row(index); }

    std::optional<Row> first() override;
    std::optional<Row> last() override;
    std::optional<Row> fetch(std::int64_t rowid) override;
    std::optional<Row> skip(const Row& from, std::int64_t distance) override;

private:
    std::vector<Column> columns_;
    PackedRows rows_;
};

}  // namespace engine
