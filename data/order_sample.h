#pragma once
// A sparse sample of a data set's order, so a scroll bar can tell where a record stands and
// reach any place without counting or reading the whole order: every `step`-th record from
// the first (its anchors) and, once the walk has passed the end, how many records there are.
//
// The walk goes a query at a time, each passing over one step of rows without reading them,
// so it can be taken between paints. The step starts small and doubles whenever the anchors
// grow past their limit (every other one is dropped), so a short order is sampled finely and a
// long one in a few hundred queries. Writes made since only shift places by as many rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "record.h"

class OrderSample {
public:
    // The record `distance` (1 or more) places after `from`; nullopt past the end.
    using Skip = std::function<std::optional<Record>(const Record& from, std::int64_t distance)>;

    void reset();
    bool started() const { return started_; }
    bool complete() const { return count_.has_value(); }
    std::optional<std::int64_t> count() const { return count_; }

    // Starts the walk at the order's first record (none: an empty order).
    void start(std::optional<Record> first);
    // One more query of the walk; does nothing once complete.
    void advance(const Skip& skip);
    // The count after a record of this data set was added (+1) or removed (-1).
    void adjustCount(int change);

    // The record at `place` (0 is the first), passing over at most a step of rows from the
    // nearest anchor before it. Requires a complete sample and 0 < place < count.
    std::optional<Record> recordAt(std::int64_t place, const Skip& skip) const;

private:
    void thin();

    std::vector<Record> anchors_;  // the records at places 0, step, 2 * step ...
    std::int64_t step_ = 0;
    bool started_ = false;
    // The end, sought between the last anchor and a step beyond it: a record exists this far
    // past the last anchor, and none that far.
    std::int64_t foundPast_ = 0;
    std::int64_t missingPast_ = 0;
    std::optional<std::int64_t> count_;
};
