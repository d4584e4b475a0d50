/*
 * Rows come one at a time from a RowStream, and each one is appended to kept_. Moves read only as
 * far as the wanted row, and the stream is dropped at its end or at its first failure. That
 * failure is kept and thrown again by any move that needs a row past the kept ones.
 */
#include "streamed_result.h"

namespace engine {

StreamedResult::StreamedResult(std::unique_ptr<RowStream> stream)
    : columns_(stream->columns()), stream_(std::move(stream)) {}

StreamedResult::~StreamedResult() = default;

void StreamedResult::readOne() {
    try {
        lastAtHand_ = false;
        // reading_ keeps the row just read, so fetch can hand it out without reading it back from
        // kept_.
        if (stream_->next(reading_)) {
            kept_.append(reading_);
            lastAtHand_ = true;
            return;
        }
    } catch (...) {
        failure_ = std::current_exception();
        // Dropping the stream lets go of its statement; failure_ keeps the error for later moves.
        stream_.reset();
        throw;
    }
    stream_.reset();  // the last row was read: the statement goes now
}

bool StreamedResult::reach(std::int64_t rowid) {
    if (rowid < 0) return false;
    const auto wanted = static_cast<std::uint64_t>(rowid);
    while (wanted >= kept_.size() && stream_) readOne();
    if (wanted < kept_.size()) return true;
    if (failure_) std::rethrow_exception(failure_);
    return false;
}

void StreamedResult::release() {
    while (stream_) readOne();
}

std::optional<Row> StreamedResult::first() { return fetch(0); }

std::optional<Row> StreamedResult::last() {
    release();
    if (failure_) std::rethrow_exception(failure_);
    // With no rows kept this fetches -1, which gives nullopt.
    return fetch(static_cast<std::int64_t>(kept_.size()) - 1);
}

std::optional<Row> StreamedResult::fetch(std::int64_t rowid) {
    if (!reach(rowid)) return std::nullopt;
    const auto index = static_cast<std::size_t>(rowid);
    // The row just read is still at hand: a walk forward reads nothing back.
    if (lastAtHand_ && index + 1 == kept_.size()) return Row{rowid, reading_};
    return Row{rowid, kept_.row(index)};
}

}  // namespace engine
