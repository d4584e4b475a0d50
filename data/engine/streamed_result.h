#pragma once
// A query's result read as the moves reach its rows, rather than whole before the first. Each
// row read is kept in a temporary file (SpilledRows), so going back, re-reading and starting
// again from the first row read nothing from the database, and every walk sees the rows the
// first one saw. Memory stays flat whatever the number of rows.
//
// Until its last row is read the result holds its storage's statement (on a server, the
// connection). release() reads the rest at once and lets go: whoever lets the event loop run
// while rows remain unread calls it first, so a reader never holds up a writer.

#include <exception>
#include <memory>

#include "numbered_rows.h"
#include "row_stream.h"
#include "spilled_rows.h"

namespace engine {

class StreamedResult : public NumberedRows {
public:
    explicit StreamedResult(std::unique_ptr<RowStream> stream);
    ~StreamedResult() override;

    const std::vector<Column>& columns() const override { return columns_; }

    std::optional<Row> first() override;
    std::optional<Row> last() override;
    std::optional<Row> fetch(std::int64_t rowid) override;

    // Reads the remaining rows into the kept ones and ends the stream. A failure on the way
    // ends it too, and passes on; so does every later move that needs a row it did not reach.
    void release() override;
    bool streaming() const { return stream_ != nullptr; }

private:
    bool reach(std::int64_t rowid);  // reads on until `rowid` is kept; false past the end
    void readOne();                  // one row from the stream, or its end

    std::vector<Column> columns_;
    std::unique_ptr<RowStream> stream_;
    SpilledRows kept_;
    std::vector<Value> reading_;
    bool lastAtHand_ = false;  // reading_ holds the last kept row
    std::exception_ptr failure_;  // the stream's failure, met again past the kept rows
};

}  // namespace engine
