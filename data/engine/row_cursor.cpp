/*
 * The default skip reads its way to the target through next.
 */
#include "row_cursor.h"

#include <limits>

#include "names.h"

namespace engine {

int RowCursor::columnIndex(const std::string& name) const {
    const std::vector<Column>& all = columns();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (sameName(all[i].name, name)) return static_cast<int>(i);
    return -1;
}

std::optional<Row> RowCursor::skip(const Row& from, std::int64_t distance) {
    // next takes an int count, so a larger distance is refused rather than truncated.
    if (distance < 1 || distance > std::numeric_limits<int>::max()) return std::nullopt;
    std::vector<Row> rows = next(from, static_cast<int>(distance));
    // Fewer rows than asked means the end came first.
    if (static_cast<std::int64_t>(rows.size()) < distance) return std::nullopt;
    return std::move(rows.back());
}

}  // namespace engine
