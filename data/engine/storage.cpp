/*
 * Every storage's public calls pass through here. The SQL text is checked against the engine's
 * rule first, and only then does the storage's own virtual method run.
 */
#include "storage.h"

#include "names.h"
#include "ordered_query.h"
#include "result_set.h"
#include "row_stream.h"
#include "sql_text.h"
#include "streamed_result.h"
#include "table_cursor.h"

namespace engine {

std::unique_ptr<TableCursor> Storage::openTable(const std::string& fileName,
                                                const std::string& indexName) {
    // On a read-only database the cursor is made read-only too.
    return std::make_unique<TableCursor>(openAccess(tableOfFileName(fileName), indexName),
                                         readOnly());
}

std::unique_ptr<ResultSet> Storage::select(const std::string& sql) {
    checkQuery(sql);
    return readQuery(sql);
}

std::unique_ptr<RowCursor> Storage::openQuery(const std::string& sql) {
    std::unique_ptr<RowCursor> rows = streamQuery(sql);
    // The cursor is released at once, so a streamed result is read whole before the caller gets
    // it.
    rows->release();
    return rows;
}

std::unique_ptr<RowCursor> Storage::streamQuery(const std::string& sql) {
    checkQuery(sql);
    // Keyset reading needs both the ordered-table shape of the text and an access from the
    // storage; a nullptr access falls through to a streamed result.
    if (const auto ordered = orderedTableQuery(sql)) {
        std::unique_ptr<TableAccess> access = openOrderedAccess(ordered->table, ordered->column);
        if (access) return std::make_unique<TableCursor>(std::move(access), /*readOnly=*/true);
    }
    return std::make_unique<StreamedResult>(streamRows(sql));
}

void Storage::execute(const std::string& sql) {
    // Only the count of statements and the markers are checked; the kind of statement is left to
    // the storage.
    checkOneStatementWithoutMarkers(sql);
    run(sql);
}

}  // namespace engine
