#include "row_cursor.h"

#include "names.h"

namespace engine {

int RowCursor::columnIndex(const std::string& name) const {
    const std::vector<Column>& all = columns();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (sameName(all[i].name, name)) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
