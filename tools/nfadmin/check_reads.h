#pragma once
// Reading rows as a screen reads them on opening and moving to the ends.

#include <optional>

#include "engine/row_cursor.h"

namespace nfadmin::check {

// The first row, read again by its rowid as an edit does, and the last row; the first row.
inline std::optional<engine::Row> readEnds(engine::RowCursor& rows) {
    std::optional<engine::Row> first = rows.first();
    if (first) rows.fetch(first->rowid);
    rows.last();
    return first;
}

}  // namespace nfadmin::check
