#pragma once
// A cursor whose rows are numbered by their place, counted from 0, so a row's rowid is its place
// and the rows beside it are the places beside it: next() and prior() are walks of fetch().

#include "row_cursor.h"

namespace engine {

class NumberedRows : public RowCursor {
public:
    std::vector<Row> next(const Row& from, int count) override;
    std::vector<Row> prior(const Row& from, int count) override;

private:
    std::vector<Row> walk(std::int64_t start, std::int64_t step, int count);
};

}  // namespace engine
