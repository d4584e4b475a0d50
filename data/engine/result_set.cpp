/*
 * Serves rows straight from the packed copy, using each row's index as its rowid.
 */
#include "result_set.h"

#include <limits>

namespace engine {

ResultSet::ResultSet(std::vector<Column> columns, PackedRows rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

ResultSet::~ResultSet() = default;

std::optional<Row> ResultSet::first() { return fetch(0); }

std::optional<Row> ResultSet::last() { return fetch(static_cast<std::int64_t>(rows_.size()) - 1); }

std::optional<Row> ResultSet::fetch(std::int64_t rowid) {
    // Negative rowids are rejected first, so the unsigned comparison never sees one.
    if (rowid < 0 || static_cast<std::uint64_t>(rowid) >= rows_.size()) return std::nullopt;
    return Row{rowid, rows_.row(static_cast<std::size_t>(rowid))};
}

std::optional<Row> ResultSet::skip(const Row& from, std::int64_t distance) {
    // Keeps from.rowid + distance from overflowing; the target is then fetched directly, without
    // reading the rows in between.
    if (distance < 1 || from.rowid > std::numeric_limits<std::int64_t>::max() - distance)
        return std::nullopt;
    return fetch(from.rowid + distance);
}

}  // namespace engine
