/*
 * next and prior step by one place from the given row's rowid, calling fetch for each place.
 */
#include "numbered_rows.h"

namespace engine {

std::vector<Row> NumberedRows::next(const Row& from, int count) {
    return walk(from.rowid + 1, 1, count);
}

std::vector<Row> NumberedRows::prior(const Row& from, int count) {
    return walk(from.rowid - 1, -1, count);
}

std::vector<Row> NumberedRows::walk(std::int64_t start, std::int64_t step, int count) {
    std::vector<Row> rows;
    for (std::int64_t i = start; static_cast<int>(rows.size()) < count; i += step) {
        std::optional<Row> row = fetch(i);
        // The first place without a row ends the walk, so a short list means fetch found nothing
        // further that way.
        if (!row) break;
        rows.push_back(std::move(*row));
    }
    return rows;
}

}  // namespace engine
